#pragma once
// Decides what the sun's shadow map must redraw. Casters that have not
// moved for a while are drawn once into a static layer, kept until the
// light's projection or the set of still casters changes; casters that
// move (Rod, the kart, a thrown stone, a swinging door) and skinned ones
// go on top of a copy of it every frame. A still caster that starts moving
// leaves the static layer at once, so no shadow is left where it stood.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class ShadowCasterCache {
 public:
  struct Caster {
    const void* owner;  // identifies the caster from frame to frame
    const void* mesh;
    Mat4 model;
    bool skinned;
  };
  // Frames a caster must keep still before it joins the static layer.
  static constexpr int kSettleFrames = 30;

  // Call once a frame with every shadow caster of the scene, before Split.
  void Track(const std::vector<Caster>& all);
  // Splits the casters the map covers (indices into `inMap`). True when the
  // static layer must be drawn again from `statics`.
  bool Split(const Mat4& lightViewProj, int mapSize, const std::vector<Caster>& inMap, std::vector<int>& statics,
             std::vector<int>& movers);
  // The static layer is gone (the map was remade).
  void Invalidate() { valid_ = false; }
  bool Moving(const void* owner) const;

 private:
  struct Motion {
    Mat4 model;
    int stillFrames;
    std::uint64_t seen;
  };
  std::unordered_map<const void*, Motion> motion_;
  std::uint64_t frame_ = 0;
  bool valid_ = false;
  Mat4 viewProj_{1.0f};
  int size_ = 0;
  std::vector<std::pair<const void*, Mat4>> drawn_;  // the static layer's casters: mesh and pose
};

}  // namespace engine
