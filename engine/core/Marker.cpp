/*
 * Registers Marker's fields by name; the color and radius values repeat the class's initialisers,
 * so change both together.
 */
#include "engine/core/Marker.h"

namespace engine {

void Marker::Reflect(TypeBuilder<Marker>& t) {
  t.Field("label", &Marker::label)
      .Field("color", &Marker::color, Color(1.0f, 0.8f, 0.0f))
      .Field("radius", &Marker::radius, 0.25f);
}

}  // namespace engine
