/*
 * Keeps one table of 32 layer names for the whole process and turns names into indices and bit
 * masks by linear search. The table is built on first use and shared by every call without a lock.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
  // Unnamed slots hold "", so an empty name would otherwise match the first of them, layer 3 in
  // the built-in set.
  if (name.empty()) return -1;
  auto& n = Names();
  for (int i = 0; i < kCount; ++i)
    if (n[std::size_t(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[std::size_t(layer)];
}

bool Layers::SetName(int layer, const std::string& name) {
  if (layer < 0 || layer >= kCount) return false;
  Names()[std::size_t(layer)] = name;
  return true;
}

LayerMask Layers::GetMask(std::initializer_list<std::string> names) {
  LayerMask m = 0;
  // An unknown name gives -1, which MaskOf turns into 0; "Water" and "UI" give 16 | 32 = 48.
  for (auto& n : names) m |= MaskOf(NameToLayer(n));
  return m;
}

void Layers::Reset() {
  auto& n = Names();
  for (auto& s : n) s.clear();
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

}  // namespace engine
