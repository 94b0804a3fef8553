/*
 * Spawns particles, moves them and retires them on game time. Play and Stop only switch continuous
 * emission; Update moves the living particles either way, then works out how many new ones are due
 * and sends them through Emit to Spawn.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ParticleEmitter::Awake() {
  if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
  playing_ = true;
  elapsed_ = 0;
  carry_ = 0;
}

void ParticleEmitter::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::Spawn() {
  // At the limit the request is dropped, not saved for later.
  if (int(particles_.size()) >= maxParticles) return;
  Random& rng = engine().random(RandomStream::Visual);
  const Transform* t = transform();
  // A direction in the cone: a random angle off the forward, a random turn around it.
  float off = rng.Range(0.0f, math::Clamp(coneAngle, 0.0f, 180.0f)) * kDeg2Rad;
  float turn = rng.Range(0.0f, 2 * kPi);
  // Local z is the forward: an `off` of 0 gives (0, 0, 1).
  Vec3 local{std::sin(off) * std::cos(turn), std::sin(off) * std::sin(turn), std::cos(off)};
  Vec3 dir = t->TransformDirection(local);
  Particle p;
  p.position = t->position();
  if (radius > 0) {
    Vec3 r{rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)};
    p.position += math::Normalized(r) * rng.Range(0.0f, radius);
  }
  // Taking the larger bound keeps the range in order when the maximum is set below the minimum.
  p.velocity = dir * rng.Range(speedMin, std::max(speedMin, speedMax));
  // The floor of 0.01 keeps SizeOf and ColorOf from dividing by zero.
  p.lifetime = std::max(0.01f, rng.Range(lifetimeMin, std::max(lifetimeMin, lifetimeMax)));
  particles_.push_back(p);
}

void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  return math::LerpUnclamped(startSize, endSize, math::Clamp01(p.age / p.lifetime));
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
  return Color::Lerp(startColor, endColor, math::Clamp01(p.age / p.lifetime));
}

void ParticleEmitter::Update() {
  const float dt = engine().clock().deltaTime;
  if (dt <= 0) return;
  const Vec3 g = gravity * gravityScale;
  // With drag 2 and a step of 0.1 s, 0.8 of the velocity stays. The clamp stops a long step from
  // reversing it.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity * keep + g * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  elapsed_ += dt;
  float density = 1.0f;
  if (RenderSystem* rs = RenderSystem::Of(engine())) density = rs->quality().particleDensity;
  // At rate 20, density 1 and 60 frames a second, a third of a particle is due each frame, so
  // about every third frame spawns one.
  carry_ += rate * density * dt;
  auto n = int(carry_);
  carry_ -= float(n);
  Emit(n);
  // (A tolerance: sixty steps of 1/60 s add up to a little less than 1 s.)
  if (!looping && elapsed_ + 1e-4f >= duration) playing_ = false;
}

}  // namespace engine
