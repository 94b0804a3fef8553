#pragma once
// Makes the physics components authorable in scene files.

#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace engine
