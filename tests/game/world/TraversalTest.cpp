// Traversal with the shipped player: the jump between two end points, the
// ladder to drag into place and its trigger, hiding and stepping out, and
// the edge of a location.

#include <gtest/gtest.h>

#include "../player/PlayerFixture.h"
#include "engine/physics/CharacterController.h"
#include "game/core/GameEvents.h"
#include "game/player/HiddingPlaceBehaviour.h"
#include "game/player/JumpAction.h"
#include "game/player/SimpleSmoothMouseLook.h"
#include "game/world/MoveStairsAction.h"
#include "game/world/TraversalTriggers.h"

namespace velorin {
namespace {

using test::kStep;

// Drives the traversal components on a spawned player by calling Interact, OnHide, OnExitHide and
// the trigger callbacks directly, then steps the engine where an effect takes time. The helpers
// make bare objects whose transforms serve as end points, join two of them with a JumpAction, and
// measure how long a jump lasts and how far off it lands.
class Traversal : public test::PlayerFixture {
 protected:
  engine::Transform* Point(const char* name, engine::Vec3 at) {
    engine::Transform* t = engine->CreateObject(name)->transform();
    t->SetPosition(at);
    return t;
  }
  JumpAction* Gap(engine::Vec3 a, engine::Vec3 b) {
    engine::GameObject* o = engine->CreateObject("Gap");
    auto* jump = o->AddComponent<JumpAction>();
    jump->p1 = Point("P1", a);
    jump->p2 = Point("P2", b);
    return jump;
  }
  // Steps until the jump ends; the seconds it took.
  double JumpTime(JumpAction* jump) {
    // Measured on the engine's clock from this call, not from Interact. The 5 second cap ends the
    // loop when interacting never clears.
    double start = engine->clock().time;
    while (jump->interacting && engine->clock().time - start < 5) engine->Step(kStep);
    return engine->clock().time - start;
  }
  // Leaves height out; the jump test checks y on its own with a wider tolerance, 0.05 against
  // 0.01.
  static float Flat(engine::Vec3 a, engine::Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }
};

TEST_F(Traversal, TheJumpLandsOnTheFarPointWhicheverEndThePlayerStartsFrom) {
  Floor("HardSurface");
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  const engine::Vec3 a{0, 0.65f, 2}, b{3, 0.65f, 2};
  JumpAction* jump = Gap(a, b);
  struct Case {
    const char* from;
    engine::Vec3 at;
    engine::Vec3 lands;
    bool approach;
  };
  // The take-off end is the nearer one: from x 3.3 p2 is about 0.32 away and p1 about 3.3, so the
  // player lands on p1. At x 1.5 both are 1.5 away and p1 must win the tie, landing on p2. Starts
  // 0.2 and 0.32 away need no walk; those 1 and 1.5 away do.
  for (const Case& c : {Case{"beside p1", {0.2f, 0.65f, 2}, b, false}, Case{"beside p2", {3.3f, 0.65f, 2.1f}, a, false},
                        Case{"a metre short of p1", {-1, 0.65f, 2}, b, true},
                        Case{"halfway: p2 both ways", {1.5f, 0.65f, 2}, b, true}}) {
    SCOPED_TRACE(c.from);
    // The cases share one player and one jump, so each first moves him from where the last jump
    // ended, with the controller off while the position is set.
    player->controller->SetEnabled(false);
    player->transform()->SetPosition(c.at);
    player->controller->SetEnabled(true);
    jump->Interact();
    EXPECT_TRUE(jump->interacting);
    EXPECT_TRUE(player->jumping);
    jump->Interact();  // during its own jump: ignored
    Run(0.2);
    // At 0.2 s the two approach cases are still inside their 0.25 s walk, so the controller has to
    // be off during that too.
    EXPECT_FALSE(player->controller->enabled()) << "nothing touches the player in the air";
    // Counting starts after the 0.2 s already run, which is why the duration check adds 0.2 back.
    double took = JumpTime(jump);
    EXPECT_LT(Flat(player->transform()->position(), c.lands), 0.01f);
    EXPECT_NEAR(player->transform()->position().y, c.lands.y, 0.05f);
    EXPECT_TRUE(player->controller->enabled());
    EXPECT_FALSE(player->jumping);
    EXPECT_EQ(player->controller->height, player->height_standup);
    // 0.1 s take-off and the 1 s jump, plus 0.25 s walking up to the take-off point when far from it.
    EXPECT_NEAR(took + 0.2, c.approach ? 1.35 : 1.1, 0.05);
  }
}

TEST_F(Traversal, AJumpFixedToThePlayersHeightKeepsItsPointsThereAfterwards) {
  Floor("HardSurface");
  PlayerController* player = SpawnPlayer({0.2f, 0.65f, 2});
  ASSERT_NE(player, nullptr);
  // The ends start at different heights, 1.5 and 0.2, so both have to be rewritten to the player's
  // y, while the x of p2 must stay at 3.
  JumpAction* jump = Gap({0, 1.5f, 2}, {3, 0.2f, 2});
  jump->fixHeightToPlayer = true;
  const float y = player->transform()->position().y;
  jump->Interact();
  // Lets the jump finish, since the heights must still hold once it is over; the duration is not
  // used.
  JumpTime(jump);
  EXPECT_NEAR(jump->p1->position().y, y, 0.01f);
  EXPECT_NEAR(jump->p2->position().y, y, 0.01f);
  EXPECT_EQ(jump->p2->position().x, 3.0f);
}

TEST_F(Traversal, TheLadderSlidesIntoPlaceOnceAndThenItsTriggerMakesThePlayerClimb) {
  Floor("HardSurface");
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  engine::GameObject* climbable = engine->CreateObject("Ladder");
  // Starts inactive, so finding it active later shows that Interact switched it on.
  climbable->SetActive(false);
  auto* trigger = climbable->AddComponent<LadderTriggerBehaviour>();
  engine::GameObject* o = engine->CreateObject("LadderLying");
  o->transform()->SetPosition({2, 0, 0});
  auto* stairs = o->AddComponent<MoveStairsAction>();
  stairs->ladder = climbable;
  stairs->finalPosition = Point("LadderPlace", {2, 0, 3});

  stairs->Interact();
  EXPECT_FALSE(stairs->interactionAvailable) << "used once";
  EXPECT_TRUE(climbable->activeSelf());
  // The slide covers z 0 to 3. At 1.5 s it must be clearly under way, between 0.5 and 2.5, and at
  // 3.1 s it must equal the final position exactly, not just come close.
  Run(1.5);
  EXPECT_GT(o->transform()->position().z, 0.5f);
  EXPECT_LT(o->transform()->position().z, 2.5f);
  Run(1.6);
  EXPECT_EQ(o->transform()->position(), engine::Vec3(2, 0, 3));
  EXPECT_EQ(SoundCount("drag_wood"), 1);
  // A second use must not start another drag, so the sound count stays at 1.
  stairs->Interact();
  EXPECT_EQ(SoundCount("drag_wood"), 1);

  auto* capsule = player->GetComponent<engine::Collider>();
  ASSERT_NE(capsule, nullptr);
  trigger->OnTriggerStay(*capsule);
  EXPECT_TRUE(player->onLadder);
  trigger->OnTriggerExit(*capsule);
  EXPECT_FALSE(player->onLadder);

  std::vector<LadderEvent> heard;
  // Added after the player's own enter and exit, so the two events expected below come from Rod's
  // collider alone.
  GameEvents::Of(*engine).rodLadder.AddListener([&](const LadderEvent& e) { heard.push_back(e); });
  test::RodDouble* rod = SpawnRod({2, 0, 3});
  auto* rodBody = rod->gameObject()->AddComponent<engine::BoxCollider>();
  trigger->OnTriggerStay(*rodBody);
  trigger->OnTriggerExit(*rodBody);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_TRUE(heard[0].on);
  EXPECT_FALSE(heard[1].on);
  EXPECT_EQ(heard[0].ladder.get(), climbable->transform()) << "Rod turns to the ladder's yaw";
  EXPECT_FALSE(player->onLadder) << "Rod's ladder is his own";
}

TEST_F(Traversal, HidingStopsTheBodyAndSteppingOutPutsThePlayerAtTheExitLookingLevel) {
  Floor("HardSurface");
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(SimpleSmoothMouseLook::instance, nullptr);
  engine::GameObject* o = engine->CreateObject("Wardrobe");
  o->transform()->SetPosition({3, 1, 0});
  auto* place = o->AddComponent<HiddingPlaceBehaviour>();
  place->camPosition = Point("CamPoint", {3, 1.05f, 0.2f});
  place->enemiePositionToDiscover = Point("ExitPoint", {3, 0.65f, 1.2f});
  // A pitch other than zero, so that reading 0 after stepping out proves it was reset.
  SimpleSmoothMouseLook::instance->desiredY = 35;  // looking down as he hides

  place->OnHide();
  EXPECT_FALSE(player->controller->enabled());
  EXPECT_FALSE(player->canMove);
  // Without input held, an unchanged position would prove nothing about hiding.
  player->SetScriptedInput({0, 1});
  const engine::Vec3 before = player->transform()->position();
  Run(0.5);
  EXPECT_EQ(player->transform()->position(), before) << "the stick moves nobody in a wardrobe";
  EXPECT_EQ(SimpleSmoothMouseLook::instance->transform()->position(), engine::Vec3(3, 1.05f, 0.2f));
  player->ClearScriptedInput();

  // No step runs after this call, so the checks see what it does by itself, with the position
  // matching the exit point exactly.
  place->OnExitHide();
  EXPECT_EQ(player->transform()->position(), engine::Vec3(3, 0.65f, 1.2f));
  EXPECT_EQ(SimpleSmoothMouseLook::instance->desiredY, 0.0f);
  EXPECT_TRUE(player->controller->enabled());
  EXPECT_TRUE(player->canMove);
}

TEST_F(Traversal, TheEdgeOfTheLocationSaysSoToThePlayerOnly) {
  std::vector<MessageRequest> said;
  GameEvents::Of(*engine).messageRequested.AddListener([&](const MessageRequest& m) { said.push_back(m); });
  auto* edge = engine->CreateObject("Edge")->AddComponent<TriggerOutsideScene>();
  // The crate goes first, so a message raised for it would make the count 2 and fail the size
  // check.
  edge->OnTriggerEnter(*Box("Crate", {0, 0, 0}, {1, 1, 1}));
  edge->OnTriggerEnter(*Box("Body", {0, 0, 0}, {1, 1, 1}, "Player"));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].key, "message_locationlimits_info");
  EXPECT_EQ(said[0].seconds, 10.0f);
}

}  // namespace
}  // namespace velorin
