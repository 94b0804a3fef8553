#pragma once
// Registers the components that the engine core itself provides.

#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterCoreTypes(TypeRegistry& types);

}  // namespace engine
