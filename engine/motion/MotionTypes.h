#pragma once
// Registers the motion module's authored components (TweenAnimation,
// Animator, LegacyAnimation, TimelinePlayer), the records they hold
// (controllers, clips, timeline tracks) and their enums, so scene files can
// author them.

#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterMotionTypes(TypeRegistry& types);

}  // namespace engine
