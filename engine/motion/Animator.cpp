/*
 * Runs an animator's state machine: each Advance enters the default state if none is set, follows
 * at most one transition, moves the clip time on, writes the sampled or blended pose and then
 * sends the events passed. current_ is the state being played or faded into, and previous_ is the
 * one faded out of, or -1 outside a fade; each has its own clip time. Parameters are copied from
 * the controller on first use, so later edits to its defaults have no effect. Clips are resolved
 * and the component registered on enabling.
 */
#include "engine/motion/Animator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/motion/AnimationEventReceiver.h"

namespace engine {

namespace {
const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}
const std::string kNoState;
}  // namespace

void Animator::OnEnable() {
  ResolveClips();
  AnimationSystem::Of(engine()).Register(this, this);
}

void Animator::ResolveClips() {
  const AnimationSystem& system = AnimationSystem::Of(engine());
  for (AnimatorState& s : controller.states) system.ResolveClip(s.clip, gameObject()->name() + " Animator");
}

// With speed 1.5 and a parameter of -2 the rate is 3. A missing parameter reads as 0, which holds
// the state still.
double Animator::StateRate(int state) const {
  const AnimatorState& s = controller.states[std::size_t(state)];
  if (s.speedParameter.empty()) return s.speed;
  // Its size only: a head bob walking backwards still bobs forwards.
  return double(s.speed) * std::fabs(double(GetFloat(s.speedParameter)));
}

void Animator::OnDisable() {
  // GetSystem rather than Of, so that disabling does not create the system.
  if (auto* s = engine().GetSystem<AnimationSystem>()) s->Unregister(this);
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
  if (warned_.insert(key).second) LogWarning(message);
}

void Animator::EnsureParams() const {
  if (paramsReady_) return;
  paramsReady_ = true;
  for (const AnimatorParameter& p : controller.parameters)
    params_[p.name] = Value{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
}

int Animator::DefaultState() const {
  if (controller.states.empty()) return -1;
  if (controller.defaultState.empty()) return 0;
  int i = controller.StateIndex(controller.defaultState);
  if (i < 0)
    WarnOnce("default:" + controller.defaultState,
             "default state '" + controller.defaultState + "' does not exist; using the first");
  return i < 0 ? 0 : i;
}

void Animator::EnsureState() {
  if (current_ < 0 && !controller.states.empty()) Enter(DefaultState(), 0);
}

void Animator::Enter(int state, float normalizedTime) {
  current_ = state;
  const float length = controller.states[std::size_t(state)].clip.Length();
  // Entering at 0.5 in a clip of 2 seconds starts at 1 second; negative values start at 0.
  time_ = std::max(0.0f, normalizedTime) * length;
  fresh_ = true;
}

bool Animator::Play(const std::string& state, float normalizedTime) {
  int i = controller.StateIndex(state);
  if (i < 0) {
    LogWarning("Animator has no state '" + state + "'");
    return false;
  }
  // Drops a running fade, so the next step shows the new state unblended.
  previous_ = -1;
  Enter(i, normalizedTime);
  return true;
}

bool Animator::CrossFade(const std::string& state, float duration, float normalizedTime) {
  int i = controller.StateIndex(state);
  if (i < 0) {
    LogWarning("Animator has no state '" + state + "'");
    return false;
  }
  // Without this, a fade asked for before the first step would have no state to fade from and
  // would start at once.
  EnsureState();
  if (i == current_ && previous_ < 0) return true;
  if (duration <= 0 || current_ < 0) return Play(state, normalizedTime);
  // A fade interrupted by another fades out of the state it was going to.
  previous_ = current_;
  previousTime_ = time_;
  fadeDuration_ = duration;
  fadeElapsed_ = 0;
  Enter(i, normalizedTime);
  return true;
}

const std::string& Animator::currentStateName() const {
  int i = current_ >= 0 ? current_ : DefaultState();
  return i >= 0 ? controller.states[std::size_t(i)].name : kNoState;
}

float Animator::currentStateLength() const {
  int i = current_ >= 0 ? current_ : DefaultState();
  if (i < 0) return 0;
  const AnimatorState& s = controller.states[std::size_t(i)];
  const float speedAbs = float(std::fabs(StateRate(i)));
  // A clip of 2 seconds at rate 0.5 lasts 4. A rate of 0 gives the plain clip length instead of
  // dividing by zero. The animator's own speed is left out.
  return speedAbs > 0 ? s.clip.Length() / speedAbs : s.clip.Length();
}

float Animator::currentNormalizedTime() const {
  if (current_ < 0) return 0;
  const float length = controller.states[std::size_t(current_)].clip.Length();
  // A clip without length reads as finished, so an exit time of 1 is reached at once.
  return length > 0 ? float(time_ / length) : 1.0f;
}

// Parameters.

const Animator::Value* Animator::Find(const std::string& name, AnimatorParameterType type, const char* what) const {
  EnsureParams();
  auto it = params_.find(name);
  if (it == params_.end()) {
    WarnOnce("param:" + name, "parameter '" + name + "' does not exist");
    return nullptr;
  }
  // A wrong type is treated like a missing parameter: setters do nothing and getters return zero
  // or false, with one warning per name.
  if (it->second.type != type) {
    WarnOnce("type:" + name, Str("parameter '", name, "' is a ", TypeName(it->second.type), ", used as a ", what));
    return nullptr;
  }
  return &it->second;
}

Animator::Value* Animator::Find(const std::string& name, AnimatorParameterType type, const char* what) {
  return const_cast<Value*>(static_cast<const Animator*>(this)->Find(name, type, what));
}

void Animator::SetFloat(const std::string& name, float value) {
  if (Value* v = Find(name, AnimatorParameterType::Float, "float")) v->f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (Value* v = Find(name, AnimatorParameterType::Int, "int")) v->i = value;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (Value* v = Find(name, AnimatorParameterType::Bool, "bool")) v->b = value;
}
void Animator::SetTrigger(const std::string& name) {
  if (Value* v = Find(name, AnimatorParameterType::Trigger, "trigger")) v->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Value* v = Find(name, AnimatorParameterType::Trigger, "trigger")) v->b = false;
}
float Animator::GetFloat(const std::string& name) const {
  const Value* v = Find(name, AnimatorParameterType::Float, "float");
  return v ? v->f : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
  const Value* v = Find(name, AnimatorParameterType::Int, "int");
  return v ? v->i : 0;
}
bool Animator::GetBool(const std::string& name) const {
  EnsureParams();
  auto it = params_.find(name);
  // Triggers are read here first, since Find would warn about the type.
  if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger) return it->second.b;
  const Value* v = Find(name, AnimatorParameterType::Bool, "bool");
  return v && v->b;
}
bool Animator::HasParameter(const std::string& name) const {
  EnsureParams();
  return params_.count(name) > 0;
}

// Transitions.

bool Animator::Holds(const AnimatorCondition& c) const {
  EnsureParams();
  auto it = params_.find(c.parameter);
  if (it == params_.end()) {
    WarnOnce("param:" + c.parameter, "a transition tests parameter '" + c.parameter + "', which does not exist");
    return false;
  }
  const Value& v = it->second;
  // A mode that does not suit the parameter's kind fails, so IfNot on a number is false too.
  const bool isFlag = v.type == AnimatorParameterType::Bool || v.type == AnimatorParameterType::Trigger;
  const float number = v.type == AnimatorParameterType::Int ? float(v.i) : v.f;
  switch (c.mode) {
    case ConditionMode::If: return isFlag && v.b;
    case ConditionMode::IfNot: return isFlag && !v.b;
    case ConditionMode::Greater: return !isFlag && number > c.threshold;
    case ConditionMode::Less: return !isFlag && number < c.threshold;
    case ConditionMode::Equals: return !isFlag && number == c.threshold;
    case ConditionMode::NotEqual: return !isFlag && number != c.threshold;
  }
  return false;
}

void Animator::FollowTransitions() {
  // Transitions wait until a fade ends; a trigger set meanwhile stays set and can still be taken
  // then.
  if (current_ < 0 || previous_ >= 0) return;
  const std::string& here = controller.states[std::size_t(current_)].name;
  // Transitions from any state come first, as they interrupt the others.
  for (int anyState = 1; anyState >= 0; --anyState)
    for (const AnimatorTransition& t : controller.transitions) {
      if (t.from.empty() != bool(anyState)) continue;
      // An any-state transition already at its target is skipped; taking it would change nothing
      // but use up its triggers and keep later ones from being tried.
      if (t.from.empty() ? t.to == here : t.from != here) continue;
      if (t.conditions.empty() && !t.hasExitTime) continue;
      // Time has not yet advanced in this step, so this is where the last step ended.
      if (t.hasExitTime && currentNormalizedTime() < t.exitTime) continue;
      bool all = true;
      for (const AnimatorCondition& c : t.conditions) all = all && Holds(c);
      if (!all) continue;
      // Triggers are cleared only for the transition taken, so one that fails on another condition
      // leaves them set.
      for (const AnimatorCondition& c : t.conditions)
        if (auto it = params_.find(c.parameter);
            it != params_.end() && it->second.type == AnimatorParameterType::Trigger)
          it->second.b = false;
      CrossFade(t.to, t.duration);
      return;
    }
}

// Stepping.

void Animator::Sample(int state, double time, BonePoses& out) {
  // Rebind empties the bindings; the size then differs, and fresh ones are bound as their states
  // are next sampled.
  if (bindings_.size() != controller.states.size()) bindings_.assign(controller.states.size(), ClipBinding());
  const AnimationClip& clip = controller.states[std::size_t(state)].clip;
  ClipBinding& binding = bindings_[std::size_t(state)];
  if (!binding.BoundTo(clip, transform())) binding.Bind(clip, transform(), logCategory());
  binding.Sample(clip, ClipTime(clip, time), out);
}

void Animator::Advance(float dt) {
  EnsureState();
  if (current_ < 0 || current_ >= int(controller.states.size())) return;
  FollowTransitions();
  // Scaled before the fade too: at speed 2 a fade takes half as long, and at 0 it stands still.
  dt *= speed;

  const AnimatorState& state = controller.states[std::size_t(current_)];
  const double before = time_;
  time_ = std::max(0.0, time_ + double(dt) * StateRate(current_));
  BonePoses pose;
  Sample(current_, time_, pose);
  if (previous_ >= 0 && previous_ < int(controller.states.size())) {
    previousTime_ = std::max(0.0, previousTime_ + double(dt) * StateRate(previous_));
    // The size of the step, so that playing backwards still finishes the fade. With a duration of
    // 0.25 and a step of 0.05 the first weight is 0.2.
    fadeElapsed_ += std::fabs(dt);
    if (fadeElapsed_ < fadeDuration_) {
      BonePoses from;
      Sample(previous_, previousTime_, from);
      ApplyBlend(from, pose, fadeElapsed_ / fadeDuration_);
    } else {
      previous_ = -1;
      ApplyPose(pose);
    }
  } else {
    previous_ = -1;
    ApplyPose(pose);
  }

  // Copies: a handler may change states or the controller.
  std::vector<const AnimationEvent*> passed;
  // fresh_ lets an event exactly at the entry time fire in the first step; later steps leave out
  // their start, which the step before already covered.
  CollectEvents(state.clip, before, time_, fresh_, passed);
  fresh_ = false;
  if (passed.empty()) return;
  const std::string clipName = state.clip.name;
  std::vector<AnimationEvent> events;
  for (const AnimationEvent* e : passed) events.push_back(*e);
  for (const AnimationEvent& e : events)
    if (SendAnimationEvent(*gameObject(), e) == 0)
      WarnOnce("event:" + e.function, "animation event '" + e.function + "' of clip '" + clipName +
                                          "' has no receiver on '" + gameObject()->name() + "'");
}

}  // namespace engine
