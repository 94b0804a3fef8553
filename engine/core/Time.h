#pragma once
// Engine time. Game code reads time here, never the wall clock.

#include <cstdint>

namespace engine {

// The engine's clock, advanced once a frame by Engine::Step.
struct Clock {
  double time = 0;               // game time, scaled
  double unscaledTime = 0;       // real time since start, unscaled
  float deltaTime = 0;           // scaled frame time (0 while time scale is 0)
  float unscaledDeltaTime = 0;   // real frame time
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;  // the fixed step of physics and FixedUpdate
  float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are clamped
  double fixedTime = 0;
  bool inFixedStep = false;
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;      // -1: as fast as the platform allows
};

// Read access for game code (the current engine's clock).
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
double time();
double unscaledTime();
double realtimeSinceStartup();
float timeScale();
void SetTimeScale(float scale);
std::int64_t frameCount();
int targetFrameRate();
void SetTargetFrameRate(int fps);
}  // namespace Time

}  // namespace engine
