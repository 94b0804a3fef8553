/*
 * Finds states by name in a linear scan, so the first of several with the same name is the one
 * returned.
 */
#include "engine/motion/AnimatorController.h"

namespace engine {

int AnimatorController::StateIndex(const std::string& name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  int i = StateIndex(name);
  return i < 0 ? nullptr : &states[std::size_t(i)];
}

}  // namespace engine
