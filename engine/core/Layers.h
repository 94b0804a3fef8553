#pragma once
// The 32 object layers, by name. Layer 0 is "Default". The game's layer names
// are assigned once at start (from data); physics, cameras and rays take
// masks of layers.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class Layers {
 public:
  static constexpr int kCount = 32;
  // -1 when no layer has this name.
  static int NameToLayer(const std::string& name);
  // "" for an unnamed layer.
  static std::string LayerToName(int layer);
  // Names a layer (0..31). Returns false for an index out of range.
  static bool SetName(int layer, const std::string& name);
  // The mask of the named layers; unknown names are ignored.
  static LayerMask GetMask(std::initializer_list<std::string> names);
  static LayerMask MaskOf(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
  // Back to the built-in names only ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI").
  static void Reset();
};

}  // namespace engine
