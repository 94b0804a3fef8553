#pragma once
// Registers the text module's authored enums (the font style of labels).

#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterTextTypes(TypeRegistry& types);

}  // namespace engine
