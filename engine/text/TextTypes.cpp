/*
 * Maps the names Regular and Bold to FontStyle values in the type registry.
 */
#include "engine/text/TextTypes.h"

#include "engine/text/FontLibrary.h"

namespace engine {

void RegisterTextTypes(TypeRegistry& types) {
  types.RegisterEnum<FontStyle>("FontStyle", {{"Regular", FontStyle::Regular}, {"Bold", FontStyle::Bold}});
}

}  // namespace engine
