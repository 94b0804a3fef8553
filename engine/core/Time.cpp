/*
 * Forwards time reads and settings to the running engine's clock, or to a static one when there is
 * no engine.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine::Time {
namespace {
Clock& C() {
  static Clock fallback;  // only read when no engine runs
  return Engine::instance ? Engine::instance->clock() : fallback;
}
}  // namespace

// Inside a fixed step the step length is not scaled, only zeroed: with a step of 0.02, a time
// scale of 0.5 still gives 0.02 and a scale of 0 gives 0.
float deltaTime() { return C().inFixedStep ? C().fixedDeltaTime * (C().timeScale > 0 ? 1.0f : 0.0f) : C().deltaTime; }
float unscaledDeltaTime() { return C().unscaledDeltaTime; }
float fixedDeltaTime() { return C().fixedDeltaTime; }
double time() { return C().inFixedStep ? C().fixedTime : C().time; }
double unscaledTime() { return C().unscaledTime; }
double realtimeSinceStartup() { return C().unscaledTime; }
float timeScale() { return C().timeScale; }
void SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
std::int64_t frameCount() { return C().frameCount; }
int targetFrameRate() { return C().targetFrameRate; }
void SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }

}  // namespace engine::Time
