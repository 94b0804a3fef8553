#pragma once
// Registers the world's containers and traversal pieces with the registry.

#include "engine/core/TypeRegistry.h"

namespace velorin {

void RegisterWorldObjectTypes(engine::TypeRegistry& types);

}  // namespace velorin
