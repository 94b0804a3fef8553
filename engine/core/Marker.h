#pragma once
// A named point in the world that other components and tools refer to: the
// player's start point, the antagonist's start points, spots for items. It
// does nothing at run time; debug views draw it as a small sphere.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Marker final : public Component {
 public:
  const char* typeName() const override { return "Marker"; }

  std::string label;                      // what the point is for, for people and tools
  Color color = Color(1.0f, 0.8f, 0.0f);  // colour in debug views
  float radius = 0.25f;                   // size in debug views, metres

  static void Reflect(TypeBuilder<Marker>& t);
};

}  // namespace engine
