#pragma once
// A small particle emitter: camera-facing soft discs that fly out of the
// object along its forward within a cone, fall with gravity, slow with drag,
// and fade and grow (or shrink) from start to end over their life. Enough
// for the capture's freeze burst and paint splashes.
//
// Simulated in Update on game time (paused with the time scale), in world
// space, drawing every random number from the engine's source.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
};

class ParticleEmitter final : public Component {
 public:
  const char* typeName() const override { return "ParticleEmitter"; }

  bool playOnAwake = true;
  bool looping = true;
  float duration = 1.0f;  // one cycle; a non-looping emitter stops emitting after it
  float rate = 20.0f;     // particles per second while playing
  float lifetimeMin = 0.6f, lifetimeMax = 1.2f;
  float speedMin = 1.0f, speedMax = 2.5f;
  float coneAngle = 25.0f;  // degrees around the forward; 180 sprays every way
  float radius = 0.0f;      // particles start this far from the centre at most
  float startSize = 0.15f, endSize = 0.05f;
  Color startColor = Color::White();
  Color endColor = Color(1, 1, 1, 0);
  Vec3 gravity{0, -9.81f, 0};
  float gravityScale = 0.0f;
  float drag = 0.0f;       // share of the speed lost per second
  int maxParticles = 256;  // the quality level's particle density lowers continuous emission
  BlendMode blend = BlendMode::Transparent;

  void Play();
  void Stop(bool clear = false);
  // A burst of `count` particles now, whether playing or not.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and colour of a particle at its age.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  void Awake() override;
  void Update() override;

 private:
  void Spawn();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float elapsed_ = 0;
  float carry_ = 0;  // fraction of a particle owed to the next frame
};

}  // namespace engine
