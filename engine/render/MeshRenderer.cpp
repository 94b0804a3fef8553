/*
 * Hands out a material this renderer owns, copying the shared one whenever it is not already that
 * copy.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::material() {
  if (!sharedMaterial || owned_.lock() != sharedMaterial) {
    sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    owned_ = sharedMaterial;
  }
  return *sharedMaterial;
}

}  // namespace engine
