/*
 * Drives the mouse look of a spawned player through drags, a hiding place, a scripted move, a
 * capture and a kart ride, then checks the angles and transforms it leaves behind. The fixture
 * spawns the player before it reads the static instance and calls Initialize on it. Tests steer
 * the look by writing desiredX and desiredY or by calling its entry points. Angles read from
 * transforms pass through CheckAngle and so compare as signed degrees. Tests of the eased camera
 * step frames first, while the pose tests read positions straight after the call.
 */
#include "game/player/SimpleSmoothMouseLook.h"

#include <gtest/gtest.h>

#include "../ui/HudFixture.h"
#include "engine/physics/CharacterController.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/player/HiddingPlaceBehaviour.h"

namespace velorin::test {
namespace {

class SimpleSmoothMouseLookTest : public HudFixture {
 protected:
  // Must leave both desired angles at zero and canLook on: NoLookingWhileCanLookIsOff compares
  // with 0 without setting the angles first.
  void SetUp() override {
    HudFixture::SetUp();
    player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    look = SimpleSmoothMouseLook::instance;
    ASSERT_NE(look, nullptr);
    look->Initialize();
  }
  // The wrap lets a reading be compared with signed expectations: a yaw of 270 comes out as -90.
  float Yaw(engine::Transform* t) const { return SimpleSmoothMouseLook::CheckAngle(t->eulerAngles().y); }
  float Pitch(engine::Transform* t) const { return SimpleSmoothMouseLook::CheckAngle(t->eulerAngles().x); }

  PlayerController* player = nullptr;
  SimpleSmoothMouseLook* look = nullptr;
};

TEST_F(SimpleSmoothMouseLookTest, PitchStaysWithin88DegreesWhateverTheDrag) {
  struct Case {
    float dragY;  // pixels per event, up positive
    bool invert;
    float limit;  // where the pitch ends
  } cases[] = {
      {5000, false, -88},  // up looks up (a negative pitch)
      {-5000, false, 88},
      {5000, true, 88},
      {-5000, true, -88},
  };
  for (const Case& c : cases) {
    // Only the target is reset, not the camera. The second case therefore has to swing from -88 to
    // 88 within its 30 frames, half a second.
    look->desiredY = 0;
    look->invertY = c.invert;
    for (int i = 0; i < 30; ++i) {
      look->DoOrbit({0, c.dragY}, false);
      Frames(1);
      // Checked after each drag, so an overshoot that a later frame pulls back still fails.
      ASSERT_LE(std::abs(look->desiredY), SimpleSmoothMouseLook::kPitchLimit);
    }
    EXPECT_FLOAT_EQ(look->desiredY, c.limit) << c.dragY << (c.invert ? " inverted" : "");
    EXPECT_NEAR(Pitch(look->camTransform.get()), c.limit, 0.5f) << "the camera follows";
  }
}

TEST_F(SimpleSmoothMouseLookTest, TheCameraEasesTowardsTheYawAndTheBodyTurnsWithIt) {
  // One frame separates the two motions: the camera must have started but not arrived, while the
  // body is already within 0.01 degrees of 90. The camera then gets a full second to settle.
  look->desiredX = 90;
  Frames(1);
  float afterOne = Yaw(look->camTransform.get());
  EXPECT_GT(afterOne, 1.0f);
  EXPECT_LT(afterOne, 89.0f) << "eased, not snapped";
  EXPECT_NEAR(Yaw(player->transform()), 90, 0.01f) << "the body takes the yaw at once";
  Run(1);
  EXPECT_NEAR(Yaw(look->camTransform.get()), 90, 0.1f);
  EXPECT_NEAR(Pitch(player->transform()), 0, 0.01f) << "the body never pitches";
}

TEST_F(SimpleSmoothMouseLookTest, NoLookingWhileCanLookIsOff) {
  look->canLook = false;
  // The drag moves on both axes, so blocking only one of them would fail.
  look->DoOrbit({500, 500}, false);
  EXPECT_EQ(look->desiredX, 0);
  EXPECT_EQ(look->desiredY, 0);
}

TEST_F(SimpleSmoothMouseLookTest, LeavingAHidingPlaceKeepsItsYawAndLevelsThePitch) {
  engine::GameObject* wardrobe = engine->CreateObject("Wardrobe");
  auto* place = wardrobe->AddComponent<HiddingPlaceBehaviour>();
  engine::GameObject* view = engine->CreateObject("View", wardrobe->transform());
  view->transform()->SetPosition({3, 1.5f, 3});
  view->transform()->SetRotation(engine::math::Euler(20, 120, 0));
  engine::GameObject* exit = engine->CreateObject("Exit", wardrobe->transform());
  exit->transform()->SetPosition({3, 0.65f, 1.5f});
  place->camPosition = view->transform();
  place->enemiePositionToDiscover = exit->transform();
  // A pitch of 30 here and 20 on the view make the final 0 telling: neither keeping the old pitch
  // nor copying the view's would pass.
  look->desiredY = 30;

  look->OnEnterHiddingPlace(place);
  EXPECT_FALSE(look->canLook);
  EXPECT_NEAR(glm::distance(look->transform()->position(), view->transform()->position()), 0, 1e-4f);
  EXPECT_NEAR(Yaw(look->transform()), 120, 0.01f);

  // Leaving moves two things to different places: the body goes to the exit point and the rig goes
  // back to the player's eyes, not to the exit itself.
  look->OnExitHiddingPlace(place);
  EXPECT_TRUE(look->canLook);
  EXPECT_NEAR(glm::distance(player->transform()->position(), exit->transform()->position()), 0, 1e-4f);
  EXPECT_NEAR(look->desiredX, 120, 0.01f);
  EXPECT_EQ(look->desiredY, 0);
  EXPECT_NEAR(glm::distance(look->transform()->position(), player->eyes->position()), 0, 1e-4f);
}

TEST_F(SimpleSmoothMouseLookTest, AfterAScriptedMoveTheLookStartsFromItsEndPose) {
  engine::GameObject* end = engine->CreateObject("WindowEnd");
  end->transform()->SetPosition({1, 2, 3});
  // A yaw of 270 must be stored as -90 and the pitch must stay -10, so the desired angles hold
  // signed values. A raw 270 would miss the expected yaw by a full turn.
  end->transform()->SetRotation(engine::math::Euler(-10, 270, 0));
  look->OnEndAnimationAction(end->transform());
  EXPECT_NEAR(look->desiredX, -90, 0.01f);
  EXPECT_NEAR(look->desiredY, -10, 0.01f);
  EXPECT_NEAR(glm::distance(look->transform()->position(), engine::Vec3(1, 2, 3)), 0, 1e-4f);
}

TEST_F(SimpleSmoothMouseLookTest, AtTheCaptureTheViewLocksOnRodsEyes) {
  engine::GameObject* rodObject = engine->CreateObject("Rod");
  // Equal x and z offsets from a player standing at the origin give the expected body yaw of 45
  // degrees. The eyes' height may tilt the view but not the body.
  rodObject->transform()->SetPosition({3, 0, 3});
  auto* rod = rodObject->AddComponent<RodBehaviour>();
  engine::GameObject* eyes = engine->CreateObject("RodEyes", rodObject->transform());
  eyes->transform()->SetLocalPosition({0, 1.7f, 0});
  rod->eyesTrans = eyes->transform();

  look->LookRod();
  EXPECT_FALSE(look->canLook);
  engine::Vec3 toEyes = eyes->transform()->position() - look->transform()->position();
  EXPECT_LT(engine::math::Angle(look->transform()->forward(), toEyes), 0.5f);
  EXPECT_NEAR(Yaw(player->transform()), 45, 0.5f) << "the body turns with the yaw only";
  EXPECT_NEAR(Pitch(player->transform()), 0, 0.01f);
}

TEST_F(SimpleSmoothMouseLookTest, TheRigRidesTheKartAndComesBackOffIt) {
  engine::GameObject* kart = engine->CreateObject("Kart");
  kart->transform()->SetPosition({5, 0, 0});
  kart->transform()->SetRotation(engine::math::Euler(0, 90, 0));
  engine::GameObject* seat = engine->CreateObject("Seat", kart->transform());
  seat->transform()->SetLocalPosition({0, 0.3f, 0});
  engine::GameObject* mount = engine->CreateObject("CamMount", kart->transform());
  mount->transform()->SetLocalPosition({0, 1.2f, -0.3f});

  // Set by hand, since StartKart is called directly; LeaveKart is what has to clear it.
  player->onCar = true;
  look->StartKart(kart->transform(), seat->transform(), mount->transform());
  EXPECT_FALSE(look->canLook);
  EXPECT_EQ(player->transform()->parent(), kart->transform());
  EXPECT_FALSE(player->controller->enabled()) << "no capsule while driving";
  EXPECT_NEAR(glm::distance(player->transform()->position(), seat->transform()->position() + engine::Vec3(0, 1, 0)), 0,
              1e-4f);
  EXPECT_EQ(look->transform()->parent(), mount->transform());
  // No frame runs after the move, so parenting alone must carry the rig. With the kart turned 90
  // degrees, the mount goes from about (4.7, 1.2, 0) to (7.7, 1.2, 0).
  kart->transform()->SetPosition({8, 0, 0});
  EXPECT_NEAR(glm::distance(look->transform()->position(), mount->transform()->position()), 0, 1e-4f)
      << "the rig rides along";

  look->LeaveKart(kart->transform(), seat->transform());
  EXPECT_TRUE(look->canLook);
  EXPECT_FALSE(player->onCar);
  EXPECT_EQ(player->transform()->parent(), nullptr);
  EXPECT_EQ(look->transform()->parent(), nullptr);
  EXPECT_TRUE(player->controller->enabled());
  const int persistent = engine->scenes().persistentHandle();
  EXPECT_EQ(player->gameObject()->sceneHandle(), persistent) << "the body survives the next load again";
  EXPECT_EQ(look->gameObject()->sceneHandle(), persistent);
  EXPECT_NEAR(look->desiredX, 90, 0.01f) << "looking along the kart";
  EXPECT_EQ(look->desiredY, 0);
}

TEST(CheckAngle, AnglesAbove180LoseAFullTurn) {
  struct Case {
    // 180 itself stays and 180.5 becomes -179.5, so inputs from 0 to 360 land above -180 and up to
    // 180.
    float in, out;
  } cases[] = {{0, 0}, {180, 180}, {180.5f, -179.5f}, {270, -90}, {359, -1}, {90, 90}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SimpleSmoothMouseLook::CheckAngle(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace velorin::test
