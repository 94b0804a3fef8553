#pragma once
// The greybox shapes, low-poly and faceted, centred on the origin:
//   Box       1 x 1 x 1
//   Plane     1 x 1 in X and Z, facing up (+Y), seen from above only
//   Cylinder  radius 0.5, height 2 along Y, 12 sides
//   Sphere    radius 0.5
//   Capsule   radius 0.5, height 2 along Y
//   Wedge     a 1 x 1 x 1 ramp: the floor and the back (+Z) are full faces,
//             the slope rises from the front bottom edge to the back top edge
// Scale them with their transform.

#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { None, Box, Plane, Cylinder, Sphere, Capsule, Wedge };

std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
// "box", "plane", ... (any case); false for an unknown name.
bool PrimitiveFromName(const std::string& name, PrimitiveType& out);
const char* PrimitiveName(PrimitiveType type);

}  // namespace engine
