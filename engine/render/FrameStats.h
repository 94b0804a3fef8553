#pragma once
// Frame times: the last few for the on-screen graph, every one for the
// report at exit (median and 99th percentile).

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
 public:
  static constexpr std::size_t kRecent = 120;

  void Add(float seconds);
  // What a drawn frame submitted, for the report's medians.
  void AddCounts(int drawCalls, int triangles);
  void Clear();
  std::size_t count() const { return all_.size(); }
  // Nearest-rank percentile of every frame so far, in seconds (0 when empty).
  float Percentile(float percent) const;
  float Median() const { return Percentile(50.0f); }
  // The last kRecent frames, oldest first.
  std::vector<float> Recent() const;
  // "frame time: median 4.12 ms (243 fps), 99th percentile 6.80 ms, 600 frames;
  // draws median 58, triangles median 21400" (the counts once frames were drawn)
  std::string Report() const;

 private:
  std::vector<float> all_;
  std::vector<int> draws_, triangles_;
};

}  // namespace engine
