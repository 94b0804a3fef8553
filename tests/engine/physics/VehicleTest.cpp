/*
 * Drives a four-wheeled kart through its controller and checks that it rests, accelerates, steers,
 * brakes and reverses within given limits. Kart builds the floor, chassis and body and lets the
 * springs settle; Drive then repeats one set of inputs before each physics step and returns the
 * final speed. The inputs have to be given again at every step of a run. The last test leaves out
 * the body and expects a warning.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/VehicleController.h"

namespace engine::testing {
namespace {

class VehicleTest : public PhysicsTest {
 protected:
  VehicleController* Kart() {
    Floor(0, 400);
    GameObject* kart = Object("kart", {0, 0.1f, 0});
    auto* chassis = kart->AddComponent<BoxCollider>();
    chassis->size = {0.9f, 0.25f, 1.4f};
    // The underside is at 0.35 - 0.125 = 0.225 m above the kart's origin, which leaves the wheels
    // room to carry it and keeps the box off the floor.
    chassis->center = {0, 0.35f, 0};
    kart->AddComponent<Rigidbody>()->mass = 150;
    auto* v = kart->AddComponent<VehicleController>();
    Steps(50);  // settles on its springs
    return v;
  }
  // Seconds of driving with the given inputs; returns the speed reached.
  float Drive(VehicleController* v, float seconds, float steer, float throttle, float brake, float hand = 0) {
    for (int i = 0; i < int(seconds / engine->clock().fixedDeltaTime); ++i) {
      v->Move(steer, throttle, brake, hand);
      Steps(1);
    }
    return v->currentSpeed();
  }
};

TEST_F(VehicleTest, RestsOnItsWheels) {
  VehicleController* v = Kart();
  ASSERT_TRUE(v->active());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(v->WheelOnGround(i)) << "wheel " << i;
  EXPECT_LT(v->currentSpeed(), 0.5f) << "km/h: far below any speed the game reacts to";
  EXPECT_NEAR(v->transform()->position().y, 0, 0.03f) << "the default wheels put the origin at ground level";
  Vec3 lo, hi;
  ASSERT_TRUE(v->GetComponent<BoxCollider>()->GetWorldBounds(lo, hi));
  EXPECT_GT(lo.y, 0.1f) << "the chassis clears the floor";
}

TEST_F(VehicleTest, AcceleratesToItsTopSpeedInAFewSeconds) {
  VehicleController* v = Kart();
  // Stays at -1 if 24 is not reached within 300 steps, about 6 s. The lower bound below then fails
  // too, so a kart that is too slow cannot pass as a quick one.
  float reached = -1;
  for (int i = 1; i <= 300 && reached < 0; ++i) {
    v->Move(0, 1, 1, 0);  // the player's mapping: throttle and foot brake from one axis
    Steps(1);
    if (v->currentSpeed() >= 24.0f) reached = float(i) * engine->clock().fixedDeltaTime;
  }
  EXPECT_GT(reached, 1.5f);
  EXPECT_LT(reached, 4.5f);
  EXPECT_LE(Drive(v, 3, 0, 1, 1), 25.0f + 1e-3f) << "never past the top speed";
  EXPECT_GT(v->forwardSpeed(), 24.0f);
  EXPECT_GT(v->transform()->position().z, 10.0f) << "drove forwards";
}

TEST_F(VehicleTest, PositiveSteeringTurnsRightAndNegativeLeft) {
  for (const float steer : {1.0f, -1.0f}) {
    TearDown();
    SetUp();
    VehicleController* v = Kart();
    Drive(v, 1.5f, 0, 1, 0);
    Drive(v, 1.5f, steer, 0.5f, 0);
    const Vec3 forward = v->transform()->forward();
    // Multiplying by the steer sign lets one bound serve both turns: for -1 the forward X must be
    // below -0.3.
    EXPECT_GT(forward.x * steer, 0.3f) << "steer " << steer;
    EXPECT_GT(v->transform()->position().x * steer, 0.5f) << "steer " << steer;
  }
}

TEST_F(VehicleTest, FootBrakeStopsThenReversesAndHandBrakeStops) {
  VehicleController* v = Kart();
  ASSERT_GT(Drive(v, 4, 0, 1, 1), 24.0f);
  const float dt = engine->clock().fixedDeltaTime;
  // Counts steps until the forward speed is under 0.5. After 200 steps it gives up with a huge
  // time, which fails the caller's upper bound.
  auto secondsToStop = [&](float throttle, float footBrake, float hand) {
    for (int i = 1; i <= 200; ++i) {
      v->Move(0, throttle, footBrake, hand);
      Steps(1);
      if (v->forwardSpeed() < 0.5f) return float(i) * dt;
    }
    return 1e9f;
  };
  EXPECT_LT(secondsToStop(-1, -1, 0), 1.0f) << "foot brake";
  // The same inputs that braked the kart are held after it has stopped, and now they drive it
  // backwards.
  Drive(v, 3, 0, -1, -1);
  EXPECT_LT(v->forwardSpeed(), -7.0f) << "held, it reverses";
  EXPECT_GE(v->forwardSpeed(), -8.0f - 1e-3f) << "at most the reverse top speed";

  ASSERT_GT(Drive(v, 5, 0, 1, 1), 24.0f);
  EXPECT_LT(secondsToStop(0, 0, 1), 1.5f) << "hand brake";
  EXPECT_LT(Drive(v, 0.5f, 0, 0, 0), 1.0f) << "and it stays stopped";
}

TEST_F(VehicleTest, WithoutARigidbodyItWarnsAndDoesNothing) {
  auto* v = Object("cart", {0, 1, 0})->AddComponent<VehicleController>();
  Steps(2);
  EXPECT_FALSE(v->active());
  // Exactly one warning after two steps: it is not repeated at every step.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("'cart'"), std::string::npos);
  EXPECT_NE(warnings[0].find("Rigidbody"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
