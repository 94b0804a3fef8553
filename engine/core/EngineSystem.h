#pragma once
// A subsystem stepped by the engine each frame (physics, tweens, audio,
// rendering). Systems are owned by the engine and outlive every object.

namespace engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual const char* systemName() const = 0;
  // At the very start of a frame, after the clock advanced (input is read here).
  virtual void BeginFrame() {}
  // After the FixedUpdate callbacks of each fixed step.
  virtual void FixedStep(float /*dt*/) {}
  // After the Update callbacks, before delayed calls and routines.
  virtual void Update() {}
  // After the LateUpdate callbacks.
  virtual void LateUpdate() {}
  virtual void Render() {}
  // After destroyed objects are gone and a pending scene load is done.
  virtual void EndFrame() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // The process ends right after this engine (Engine::LeaveDataToExit), once
  // every object is destroyed: data that only holds memory may go to
  // KeepUntilExit instead of being freed. Anything that must reach a file
  // or a device still happens in the destructor.
  virtual void LeaveDataToExit() {}
};

}  // namespace engine
