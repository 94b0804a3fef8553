#pragma once
// Registers the navigation module's authored components (NavMeshSurface,
// NavMeshCut, NavMeshLink, NavGeometrySource, NavAgent), their records and
// enums, so scene files can author them.

#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterNavigationTypes(TypeRegistry& types);

}  // namespace engine
