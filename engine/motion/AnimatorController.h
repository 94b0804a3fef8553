#pragma once
// The authored data of an animator: states with their clips, parameters
// and the transitions between states that parameters trigger.

#include <string>
#include <vector>

#include "engine/motion/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If / IfNot test bools and triggers; the others compare numbers with the threshold.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

// Taken when every condition holds (and, with an exit time, once the
// source state's normalised time reached it). An empty `from` is any state
// but the target itself. Triggers a transition tests are used up by it.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.25f;  // cross-fade, seconds
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of the source state
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1;
  // A float parameter whose size the speed is multiplied by (empty: none),
  // so a walk cycle made for one pace keeps its feet on the ground at every
  // pace, and a head bob follows the forward input.
  std::string speedParameter;
};

struct AnimatorController {
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorTransition> transitions;

  const AnimatorState* FindState(const std::string& name) const;
  int StateIndex(const std::string& name) const;  // -1 when missing
};

}  // namespace engine
