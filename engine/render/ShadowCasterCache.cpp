/*
 * Sorts shadow casters into still and moving ones, and tells when the still layer is out of date.
 * Track counts, per owner, the frames since its model matrix last changed; Split reads those
 * counts and compares the still casters with the list last drawn.
 */
#include "engine/render/ShadowCasterCache.h"

namespace engine {

void ShadowCasterCache::Track(const std::vector<Caster>& all) {
  ++frame_;
  for (const Caster& c : all) {
    // A new caster starts out settled, so a freshly loaded scene goes straight into the static
    // layer.
    auto [it, added] = motion_.try_emplace(c.owner, Motion{c.model, kSettleFrames, frame_});
    Motion& m = it->second;
    if (!added) {
      // A caster seen again after a gap counts as new, not as moved.
      const bool moved = m.seen + 1 == frame_ && m.model != c.model;
      // A caster that last moved in frame 100 reaches 30 in frame 130 and is static again from
      // then on.
      m.stillFrames = moved ? 0 : std::min(m.stillFrames + 1, kSettleFrames);
      m.model = c.model;
      m.seen = frame_;
    }
  }
  // Casters gone this frame are forgotten; their address may be reused.
  std::erase_if(motion_, [&](const auto& entry) { return entry.second.seen != frame_; });
}

bool ShadowCasterCache::Moving(const void* owner) const {
  auto it = motion_.find(owner);
  return it != motion_.end() && it->second.stillFrames < kSettleFrames;
}

bool ShadowCasterCache::Split(const Mat4& lightViewProj, int mapSize, const std::vector<Caster>& inMap,
                              std::vector<int>& statics, std::vector<int>& movers) {
  statics.clear();
  movers.clear();
  for (std::size_t i = 0; i < inMap.size(); ++i)
    (inMap[i].skinned || Moving(inMap[i].owner) ? movers : statics).push_back(int(i));
  bool same = valid_ && size_ == mapSize && viewProj_ == lightViewProj && drawn_.size() == statics.size();
  // Compared position by position, so the same casters in another order also cause a redraw.
  for (std::size_t i = 0; same && i < statics.size(); ++i) {
    const Caster& c = inMap[std::size_t(statics[i])];
    same = drawn_[i].first == c.mesh && drawn_[i].second == c.model;
  }
  if (same) return false;
  drawn_.clear();
  for (int i : statics) drawn_.emplace_back(inMap[std::size_t(i)].mesh, inMap[std::size_t(i)].model);
  viewProj_ = lightViewProj;
  size_ = mapSize;
  valid_ = true;
  return true;
}

}  // namespace engine
