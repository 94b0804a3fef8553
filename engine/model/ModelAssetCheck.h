#pragma once
// The model part of `--check-assets`: every model file under models/ read as
// the game reads it (a file that does not parse, a texture that cannot be
// read, a skin over the bone limit, an index out of range), and every model
// that a scene or template names (ModelRenderer.model, MeshCollider.model and
// its node, the clips of animators and legacy animations, whose take the
// file must have). Each fault is "FILE: OBJECT PATH: what is wrong".

#include <string>
#include <vector>

#include "engine/scene/Fault.h"

namespace engine {

void CheckModelAssets(const std::string& assetsDir, std::vector<Fault>& faults);

}  // namespace engine
