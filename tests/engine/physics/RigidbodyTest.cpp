/*
 * Exercises rigid bodies in a stepped world: kinematic and dynamic motion, forces, sleep,
 * constraints, fast collision and repeatability. The tests build objects through the fixture's
 * helpers, change a body or its transform, advance with Steps and compare the result with a
 * computed value or a bound. Whether a Steps call stands between a change and its check matters,
 * because some answers must be right at once and others only after a step. Loops that need an
 * empty world call TearDown and SetUp themselves.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndFallsOnceMadeDynamic) {
  Floor();
  SphereCollider* ball = Ball("ball", {0, 3, 0}, 0.25f);
  Rigidbody* rb = ball->attachedRigidbody();
  ASSERT_NE(rb, nullptr) << "attached as soon as it is in the world";
  // Set before the first step, so gravity gets no chance to move the ball and its height can be
  // compared exactly.
  rb->isKinematic = true;
  Steps(20);
  EXPECT_FLOAT_EQ(ball->transform()->position().y, 3.0f);
  ball->transform()->SetPosition({1, 4, 0});
  Steps(1);
  EXPECT_FLOAT_EQ(rb->position().x, 1.0f);
  EXPECT_FLOAT_EQ(rb->position().y, 4.0f);

  rb->isKinematic = false;
  // Ten steps of 0.02 s are 0.2 s of free fall, about 0.2 m, so the ball is near 3.8 and under the
  // 3.9 limit. The next hundred leave ample time for the remaining fall.
  Steps(10);
  EXPECT_LT(ball->transform()->position().y, 3.9f);
  Steps(100);
  EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.02f) << "landed on the floor";
}

TEST_F(RigidbodyTest, AttachedBodyFollowsTheHierarchyAtOnceAndMovesStillReachQueries) {
  GameObject* cart = Object("cart", {0, 0, 0});
  auto* cartBody = cart->AddComponent<Rigidbody>();
  cartBody->isKinematic = true;
  BoxCollider* crate = Box("crate", {5, 0, 0}, {1, 1, 1});
  Steps(1);
  EXPECT_EQ(crate->attachedRigidbody(), nullptr);

  // No step between the changes and the answers.
  crate->transform()->SetParent(cart->transform());
  EXPECT_EQ(crate->attachedRigidbody(), cartBody);
  crate->transform()->SetParent(nullptr);
  EXPECT_EQ(crate->attachedRigidbody(), nullptr);
  // The sled has no body at first, so parenting alone must not yield one. Adding the body later
  // must change the answer for a child that is already attached.
  GameObject* sled = Object("sled", {5, 0, 0});
  crate->transform()->SetParent(sled->transform());
  EXPECT_EQ(crate->attachedRigidbody(), nullptr);
  auto* sledBody = sled->AddComponent<Rigidbody>();
  EXPECT_EQ(crate->attachedRigidbody(), sledBody);

  // Asking for the body pushes no pose into the world, but the next query sees the move.
  sledBody->isKinematic = true;
  Steps(1);
  sled->transform()->SetPosition({0, 0, 8});
  EXPECT_EQ(crate->attachedRigidbody(), sledBody);
  RaycastHit hit;
  // The crate kept its world position when parented, so it sits at the sled's origin and moves
  // with it to z = 8. Half its 1 m depth puts the near face at 7.5.
  ASSERT_TRUE(world->Raycast({0, 0, 4}, {0, 0, 1}, &hit, 10));
  EXPECT_EQ(hit.collider, crate);
  EXPECT_NEAR(hit.point.z, 7.5f, 1e-3f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step of 10 units on a 2 kg body
  };
  // With a step of 0.02 s, the 2 kg body and a push of 10, the expected speeds are 0.1 for Force,
  // 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange. Mass counts only for Force and
  // Impulse, and the step length only for Force and Acceleration.
  const float dt = engine->clock().fixedDeltaTime;
  const Case cases[] = {
      {ForceMode::Force, 10 / 2.0f * dt},
      {ForceMode::Acceleration, 10 * dt},
      {ForceMode::Impulse, 10 / 2.0f},
      {ForceMode::VelocityChange, 10},
  };
  float x = 0;
  for (const Case& c : cases) {
    // The balls stay in the world after their turn, so each new one starts 10 m further along X,
    // clear of the slowly drifting earlier ones.
    SphereCollider* s = Ball("ball", {x += 10, 0, 0}, 0.5f, 2);
    Rigidbody* rb = s->attachedRigidbody();
    rb->useGravity = false;
    rb->AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "mode " << int(c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "a force acts for one step only";
  }
}

TEST_F(RigidbodyTest, ForceAtAPointBesideTheCentreAlsoSpins) {
  BoxCollider* box = Box("crate", {0, 0, 0}, {1, 1, 1});
  Rigidbody* rb = box->gameObject()->AddComponent<Rigidbody>();
  rb->useGravity = false;
  // The turn is offset cross impulse: (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0), hence a negative Y
  // spin. No step follows, so an impulse must show in both velocities immediately.
  rb->AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);  // pushed forward at its right side
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
  EXPECT_LT(rb->angularVelocity().y, -0.1f) << "the right side goes forward: a turn to the left";
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBallThatDiscreteStepsLetThrough) {
  for (const auto mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::ContinuousDynamic}) {
    // A fresh world for each mode, or the second stone would meet the first run's pane and stone.
    TearDown();
    SetUp();
    Box("pane", {0, 0, 5}, {4, 4, 0.05f});
    SphereCollider* stone = Ball("stone", {0, 0, 0}, 0.05f, 0.05f);
    Rigidbody* rb = stone->attachedRigidbody();
    rb->useGravity = false;
    rb->collisionDetectionMode = mode;
    // Discrete steps put the stone at z = 2.4, 4.8 and 7.2. At 4.8 its front reaches 4.85, short
    // of the pane's near face at 4.975, and at 7.2 it is already past, so no step ever sees an
    // overlap.
    rb->SetVelocity({0, 0, 120});  // 2.4 m a step
    Steps(10);
    if (mode == CollisionDetectionMode::Discrete)
      EXPECT_GT(stone->transform()->position().z, 6.0f) << "tunnelled through";
    else
      EXPECT_LT(stone->transform()->position().z, 5.0f) << "stopped by the pane";
  }
}

// A body drifting slower than its own sleep speeds rests after two seconds; one
// faster than either stays awake.
TEST_F(RigidbodyTest, ABodySleepsOnlyBelowItsOwnSleepSpeeds) {
  struct Case {
    float sleepSpeed, sleepAngularSpeed;
    Vec3 velocity, spin;
    bool sleeps;
  };
  const Case cases[] = {
      {0.8f, 1.0f, {0.5f, 0, 0}, {0, 0.5f, 0}, true},  // the defaults
      {0.8f, 1.0f, {1.2f, 0, 0}, {0, 0, 0}, false},    // too fast for them
      {0.8f, 1.0f, {0, 0, 0}, {0, 2.0f, 0}, false},    // spins too fast for them
      {1.6f, 2.5f, {1.2f, 0, 0}, {0, 2.0f, 0}, true},  // raised: the same drift rests
      {1.6f, 2.5f, {0, 0, 0}, {0, 3.0f, 0}, false},    // raised, still above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "sleep speeds " << c.sleepSpeed << "/" << c.sleepAngularSpeed << ", moving "
                                      << glm::length(c.velocity) << " m/s, " << glm::length(c.spin) << " rad/s");
    Rigidbody* rb = Ball("drifter", {0, 5, 0}, 0.25f)->attachedRigidbody();
    rb->useGravity = false;
    // Without drag or gravity the velocities stay as set. A spin that decayed during the run could
    // drop below the limit and make a body rest that should stay awake.
    rb->angularDrag = 0;
    rb->sleepSpeed = c.sleepSpeed;
    rb->sleepAngularSpeed = c.sleepAngularSpeed;
    Steps(1);
    rb->SetVelocity(c.velocity);
    rb->SetAngularVelocity(c.spin);
    // Three seconds, about 150 steps, leave a margin over the two seconds a slow body needs before
    // it rests.
    Steps(int(3.0f / engine->clock().fixedDeltaTime));
    EXPECT_EQ(rb->IsSleeping(), c.sleeps);
    // The next case puts its ball at the same point, so this one has to be gone first.
    engine->Destroy(rb->gameObject());
    Steps(1);
  }
}

TEST_F(RigidbodyTest, ConstraintsFreezeTheChosenAxes) {
  BoxCollider* box = Box("crate", {0, 0, 0}, {1, 1, 1});
  Rigidbody* rb = box->gameObject()->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
  // The offset gives this impulse a turning effect of (0.5, -0.5, -0.5), so it would spin the box
  // about all three axes if rotation were free. Its X part tests the frozen position axis, while
  // the Z part must still move the box, about 0.2 m in ten steps.
  rb->AddForceAtPosition({1, 0, 1}, {0.5f, 0.5f, 0}, ForceMode::Impulse);
  Steps(10);
  EXPECT_FLOAT_EQ(box->transform()->position().x, 0.0f);
  EXPECT_GT(box->transform()->position().z, 0.1f);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-5f);
  EXPECT_NEAR(math::Angle(box->transform()->rotation(), Quat(1, 0, 0, 0)), 0, 1e-3f);
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsAndKeepsTheVelocity) {
  SphereCollider* ball = Ball("ball", {0, 0, 0}, 0.25f);
  Rigidbody* rb = ball->attachedRigidbody();
  rb->useGravity = false;
  rb->SetVelocity({1, 0, 0});
  Steps(5);
  ball->transform()->SetPosition({10, 5, 0});
  Steps(5);
  // Only the five steps after the move count: 10 + 5 * 0.02 * 1 = 10.1. The distance covered
  // before the teleport is dropped.
  EXPECT_NEAR(ball->transform()->position().x, 10 + 5 * engine->clock().fixedDeltaTime, 1e-3f);
  EXPECT_FLOAT_EQ(ball->transform()->position().y, 5.0f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicOne) {
  Floor();
  BoxCollider* pusher = Box("pusher", {-1, 0.5f, 0}, {0.5f, 1, 2});
  pusher->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
  SphereCollider* ball = Ball("ball", {0, 0.25f, 0}, 0.25f);
  for (int i = 0; i < 60; ++i) {
    pusher->transform()->Translate({0.05f, 0, 0}, true);
    Steps(1);
  }
  // The pusher travels 60 * 0.05 = 3 m, from -1 to 2, and its front face ends at 2.25. A ball of
  // radius 0.25 touching it would be at 2.5; the bound of 2.45 allows 0.05 m of overlap.
  EXPECT_GT(ball->transform()->position().x, pusher->transform()->position().x + 0.25f + 0.2f);
}

TEST_F(RigidbodyTest, CentreOfMassSitsAtTheCollidersCentre) {
  GameObject* o = Object("lamp", {0, 5, 0});
  auto* box = o->AddComponent<BoxCollider>();
  // The object is at y = 5 and the collider 1 m lower, which puts the centre of mass at 4. The
  // push below is aimed there and not at the object's origin, where it would have turned the body.
  box->center = {0, -1, 0};
  Rigidbody* rb = o->AddComponent<Rigidbody>();
  rb->useGravity = false;
  Steps(1);
  EXPECT_NEAR(rb->worldCenterOfMass().y, 4.0f, 1e-4f);
  // A push through the centre of mass moves it without turning it.
  rb->AddForceAtPosition({1, 0, 0}, {0, 4, 0}, ForceMode::Impulse);
  Steps(10);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-4f);
  EXPECT_NEAR(o->transform()->position().y, 5.0f, 1e-4f);
}

TEST_F(RigidbodyTest, InactiveBodyLeavesTheWorldAndComesBackWhereItWas) {
  SphereCollider* ball = Ball("ball", {0, 10, 0}, 0.25f);
  Steps(10);
  const float y = ball->transform()->position().y;
  ball->gameObject()->SetActive(false);
  // Accepts either outcome: no attached body, or one that is still attached but out of the world.
  EXPECT_FALSE(ball->attachedRigidbody() && ball->attachedRigidbody()->inWorld());
  Steps(20);
  EXPECT_FLOAT_EQ(ball->transform()->position().y, y);
  // The ray runs straight up through the ball's place near y = 10, so it would hit if the inactive
  // collider still took part in queries.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 20));
  ball->gameObject()->SetActive(true);
  Steps(5);
  EXPECT_LT(ball->transform()->position().y, y);
}

TEST_F(RigidbodyTest, SameSetupGivesTheSameRunEveryTime) {
  auto run = [this] {
    // The framework has already called SetUp, so the old world is closed before a new one opens.
    // The framework's own TearDown then closes the last one.
    TearDown();
    SetUp();
    Floor();
    std::vector<Transform*> crates;
    for (int i = 0; i < 24; ++i) {
      BoxCollider* b =
          Box("crate", {float(i % 3) * 0.45f, 1 + float(i) * 0.6f, float(i % 2) * 0.3f}, {0.5f, 0.5f, 0.5f});
      b->gameObject()->AddComponent<Rigidbody>()->mass = 1 + float(i % 4);
      crates.push_back(b->transform());
    }
    Steps(150);
    std::vector<float> out;
    for (Transform* t : crates) {
      const Vec3 p = t->position();
      const Quat q = t->rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
  };
  const std::vector<float> first = run();
  // Compared without tolerance: 24 crates with seven floats each, in creation order, must agree
  // exactly.
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace engine::testing
