#pragma once
// The animation state machine of a character. It plays one state's clip on
// the transforms below its object, cross-fades to another state over a
// time in seconds, follows the controller's transitions as parameters
// change, and sends the clips' events to the components of its object (see
// AnimationEventReceiver): each event once per pass through its time, also
// when one long frame steps over it.
//
// Right after Play or CrossFade the new state is the current one: its name,
// length and normalised time are what the accessors report.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/motion/AnimationSystem.h"
#include "engine/motion/AnimatorController.h"
#include "engine/motion/ClipSampling.h"

namespace engine {

class Animator : public Component, public Animated {
 public:
  const char* typeName() const override { return "Animator"; }

  // Authored.
  AnimatorController controller;
  float speed = 1;
  bool unscaledTime = false;

  // Starts the state at once, at a normalised time. False (and a warning)
  // for an unknown state.
  bool Play(const std::string& state, float normalizedTime = 0);
  // Blends from the current pose to the state over `duration` seconds.
  // Asking for the current state, not in a transition, changes nothing.
  bool CrossFade(const std::string& state, float duration, float normalizedTime = 0);
  bool HasState(const std::string& state) const { return controller.StateIndex(state) >= 0; }

  // "" before any state exists.
  const std::string& currentStateName() const;
  bool IsInState(const std::string& state) const { return currentStateName() == state; }
  // The state's clip length over the state's speed, in seconds.
  float currentStateLength() const;
  // Time in the state over its length: the whole part counts the passes of
  // a looping clip; a finished clip that does not loop reads 1 or more.
  float currentNormalizedTime() const;
  bool IsInTransition() const { return previous_ >= 0; }

  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  void SetBool(const std::string& name, bool value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool GetBool(const std::string& name) const;  // triggers too: set and not yet used
  bool HasParameter(const std::string& name) const;

  // Finds the bones again (after the hierarchy below changed).
  void Rebind() { bindings_.clear(); }

  // One step of `dt` seconds (the animation system calls it each frame).
  void Advance(float dt);
  void AdvanceAnimation(float gameDt, float realDt) override { Advance(unscaledTime ? realDt : gameDt); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ResolveClips();
  // The state's speed times its speed parameter.
  double StateRate(int state) const;
  struct Value {
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };

  void EnsureParams() const;
  void EnsureState();
  int DefaultState() const;
  Value* Find(const std::string& name, AnimatorParameterType type, const char* what);
  const Value* Find(const std::string& name, AnimatorParameterType type, const char* what) const;
  void Enter(int state, float normalizedTime);
  void FollowTransitions();
  bool Holds(const AnimatorCondition& condition) const;
  void Sample(int state, double time, BonePoses& out);
  void WarnOnce(const std::string& key, const std::string& message) const;

  // Made on first use: the scene loader fills `controller` after the
  // component exists.
  mutable bool paramsReady_ = false;
  mutable std::unordered_map<std::string, Value> params_;
  int current_ = -1;
  double time_ = 0;    // seconds of clip played in the current state
  bool fresh_ = true;  // an event at the entry time still counts
  int previous_ = -1;  // the state faded out of, during a cross-fade
  double previousTime_ = 0;
  float fadeDuration_ = 0;
  float fadeElapsed_ = 0;
  std::vector<ClipBinding> bindings_;
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
