/*
 * Registers Marker under its own name in the registry passed in.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Marker.h"

namespace engine {

void RegisterCoreTypes(TypeRegistry& types) {
  types.RegisterComponent<Marker>("Marker");
}

}  // namespace engine
