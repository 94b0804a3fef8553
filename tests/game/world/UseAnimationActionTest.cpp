// Animation actions: which passage the player gets, and a passage played by
// the gameplay controller from the interaction to its end.

#include <gtest/gtest.h>

#include "../gameplay/GameplayFixture.h"
#include "engine/motion/LegacyAnimation.h"
#include "game/player/PlayerController.h"
#include "game/world/UseAnimationAction.h"

namespace velorin {
namespace {

// Builds a window passage that can be played from either end, then tests it at two levels. The
// first test only moves the player and asks which animation is current. The second loads a scene,
// interacts, and steps frames until the action is available again, comparing player and camera
// state during and after the passage.
class UseAnimationActionTest : public test::GameplayFixture {
 protected:
  engine::Transform* Point(const std::string& name, engine::Vec3 at) {
    engine::Transform* t = engine->CreateObject(name)->transform();
    t->SetPosition(at);
    return t;
  }
  PlayerController* Player(engine::Vec3 at) {
    engine::GameObject* o = engine->CreateObject("Player");
    o->transform()->SetPosition(at);
    return o->AddComponent<PlayerController>();
  }
  UseAnimationAction* Action(ActionAnimationName kind) {
    engine::GameObject* o = engine->CreateObject("Window");
    // Kept inactive until the kind and all four points are set, so code that runs on activation
    // finds them filled in.
    o->SetActive(false);
    auto* action = o->AddComponent<UseAnimationAction>();
    action->actionAnimationName = kind;
    action->forwardAnimation.startPoint = Point("Top", {0, 4, 0});
    action->forwardAnimation.endPoint = Point("Bottom", {0, 2, -2});
    // The reverse gets point objects of its own at the same places, so the two directions share
    // positions but no transforms.
    action->reverseAnimation.startPoint = Point("Bottom", {0, 2, -2});
    action->reverseAnimation.endPoint = Point("Top", {0, 4, 0});
    o->SetActive(true);
    return action;
  }
};

TEST_F(UseAnimationActionTest, ThePassageStartingNearerThePlayerIsChosenAndATieTakesTheReverse) {
  UseAnimationAction* action = Action(ActionAnimationName::WINDOW_JUMP);
  PlayerController* player = Player({0, 0, 0});
  struct Case {
    engine::Vec3 at;
    bool forward;
  };
  // The start points are (0, 4, 0) and (0, 2, -2); (0, 3, -1) is as far from both.
  for (const Case& c : {Case{{0, 4, 1}, true}, Case{{0, 1.5f, -3}, false}, Case{{0, 3, -1}, false}}) {
    SCOPED_TRACE(engine::Str(c.at.x, " ", c.at.y, " ", c.at.z));
    player->transform()->SetPosition(c.at);
    // Comparing addresses proves which member was returned; a comparison of contents could not.
    EXPECT_EQ(&action->GetCurrentAnimation(), c.forward ? &action->forwardAnimation : &action->reverseAnimation);
  }
  EXPECT_EQ(action->forwardAnimation.parent, action->forwardAnimation.startPoint)
      << "without an authored parent the camera hangs from the start point";
}

TEST_F(UseAnimationActionTest, APassageTakesThePlayerDownTheRopeAndLeavesTheActionAvailableAgain) {
  UseAnimationAction* action = nullptr;
  engine::Transform* camera = nullptr;
  PlayerController* player = nullptr;
  LoadScene(3, [&](test::RecordingController&) {
    // About 1.3 from the top and 3.2 from the bottom, so the forward animation, the one named
    // below, is chosen.
    player = Player({0, 3.2f, 1});
    camera = engine->CreateObject("PlayerCam")->transform();
    camera->gameObject()->AddComponent<engine::LegacyAnimation>();
    player->mainCam = camera;
    player->distanceBetweenEyesAndFeet = 1.1f;
    action = Action(ActionAnimationName::WINDOW_ROPE_TRANSITION);
    action->forwardAnimation.actionAnimation.name = "ClimbDown";
    action->forwardAnimation.actionAnimation.length = 1.0f;
  });
  ASSERT_EQ(GamePlayController::instance->controller.get(), player);
  // Both flags start true so that the false values expected after one frame show a change.
  player->canMove = true;
  player->onLadder = true;

  action->Interact();
  engine->Step(test::kFrame);
  EXPECT_FALSE(action->interactionAvailable) << "it cannot be started twice";
  EXPECT_FALSE(player->onLadder) << "the rope passage ends the ladder mode";
  EXPECT_FALSE(player->canMove);
  StepUntil([&] { return action->interactionAvailable; }, 3);
  EXPECT_TRUE(action->interactionAvailable) << "available again after the passage";
  EXPECT_TRUE(player->canMove);
  // End point height 2.0 less the eye height 1.1 puts the body at 0.9.
  EXPECT_NEAR(player->transform()->position().y, 2.0f - 1.1f, 1e-4) << "the body stands below the end point";
  EXPECT_EQ(camera->parent(), nullptr);
}

}  // namespace
}  // namespace velorin
