// The particle emitter's simulation on game time.

#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/Transform.h"

namespace engine::testing {
namespace {

class ParticleTest : public EngineTest {
 protected:
  ParticleEmitter* MakeEmitter() {
    GameObject* o = engine->CreateObject("splash");
    auto* e = o->AddComponent<ParticleEmitter>();
    // Stopped so that each test decides when particles appear, by Play or Emit. The fixed life of
    // 10 seconds outlasts the tests that keep it, so their counts change only through emission.
    e->Stop();  // it woke playing
    e->lifetimeMin = e->lifetimeMax = 10;
    return e;
  }
};

TEST_F(ParticleTest, EmitsAtItsRateAndStopsAfterOneCycleWhenNotLooping) {
  ParticleEmitter* e = MakeEmitter();
  e->rate = 30;
  e->looping = false;
  e->duration = 1;
  e->Play();
  Frames(60);
  EXPECT_NEAR(e->particleCount(), 30, 1);
  EXPECT_FALSE(e->isPlaying());
  Frames(60);
  // The same count after another 60 frames shows that emission ended with the cycle and that the
  // living particles were left alone.
  EXPECT_NEAR(e->particleCount(), 30, 1);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifeAndTheCapHolds) {
  ParticleEmitter* e = MakeEmitter();
  e->lifetimeMin = e->lifetimeMax = 0.5f;
  e->maxParticles = 10;
  e->Emit(25);
  EXPECT_EQ(e->particleCount(), 10);
  // One frame more than the half second of life, at 60 frames a second, so rounding in the summed
  // age cannot leave them alive.
  Frames(31);
  EXPECT_EQ(e->particleCount(), 0);
}

TEST_F(ParticleTest, ParticlesFlyAlongTheForwardWithinTheConeAndFall) {
  ParticleEmitter* e = MakeEmitter();
  e->transform()->SetPosition({0, 1, 0});
  e->transform()->SetEulerAngles({0, 90, 0});  // facing +X
  e->coneAngle = 10;
  e->speedMin = e->speedMax = 2;
  e->Emit(50);
  Frames(30);
  for (const Particle& p : e->particles()) {
    Vec3 d = glm::normalize(p.position - Vec3(0, 1, 0));
    // The cone angle is measured from the axis to the side, with half a degree of slack.
    EXPECT_GT(d.x, std::cos(glm::radians(10.5f)));
  }
  e->gravityScale = 1;
  float before = e->particles()[0].position.y;
  // At speed 2 within 10 degrees a particle rises or sinks by at most 0.17 in this half second, so
  // a drop of more than 0.5 must come from gravity.
  Frames(30);
  EXPECT_LT(e->particles()[0].position.y, before - 0.5f);
}

TEST_F(ParticleTest, SizeAndColourGoFromStartToEndOverTheLife) {
  ParticleEmitter* e = MakeEmitter();
  e->startSize = 1;
  e->endSize = 3;
  e->startColor = Color(1, 0, 0, 1);
  e->endColor = Color(0, 0, 1, 0);
  Particle p;
  p.lifetime = 2;
  p.age = 1;
  EXPECT_FLOAT_EQ(e->SizeOf(p), 2);
  EXPECT_FLOAT_EQ(e->ColorOf(p).a, 0.5f);
  // Unclamped, an age of 5 in a life of 2 would give 1 + 2 x 2.5 = 6.
  p.age = 5;  // past its life: the end values
  EXPECT_FLOAT_EQ(e->SizeOf(p), 3);
}

TEST_F(ParticleTest, PausedGameTimeFreezesThem) {
  ParticleEmitter* e = MakeEmitter();
  e->rate = 60;
  e->Play();
  Frames(10);
  int n = e->particleCount();
  // With no game time passing, particles are neither emitted nor aged, although the engine keeps
  // stepping.
  engine->clock().timeScale = 0;
  Frames(30);
  EXPECT_EQ(e->particleCount(), n);
}

}  // namespace
}  // namespace engine::testing
