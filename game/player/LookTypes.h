#pragma once
// Registration of the look rig, the drag look zone, the joystick and the
// interaction ray for scene files.

#include "engine/core/TypeRegistry.h"

namespace velorin {

void RegisterLookTypes(engine::TypeRegistry& types);

}  // namespace velorin
