/*
 * Collects frame times and draw counts and reduces them to percentiles, medians and a one-line
 * report. Nothing is dropped until Clear, so memory and the cost of a percentile grow with the
 * run.
 */
#include "engine/render/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameStats::Add(float seconds) {
  all_.push_back(seconds);
}
void FrameStats::Clear() {
  all_.clear();
  draws_.clear();
  triangles_.clear();
}

float FrameStats::Percentile(float percent) const {
  if (all_.empty()) return 0.0f;
  // Selection reorders its input, and Recent needs the frames in time order, so it works on a
  // copy.
  std::vector<float> sorted = all_;
  // Ten frames at 50 percent give rank 5, index 4; zero percent gives rank 0 and is held at index
  // 0.
  auto rank = std::size_t(std::ceil(std::clamp(percent, 0.0f, 100.0f) / 100.0f * float(sorted.size())));
  std::size_t k = rank == 0 ? 0 : rank - 1;
  std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(k), sorted.end());
  return sorted[k];
}

std::vector<float> FrameStats::Recent() const {
  std::size_t n = std::min(all_.size(), kRecent);
  return {all_.end() - std::ptrdiff_t(n), all_.end()};
}

void FrameStats::AddCounts(int drawCalls, int triangles) {
  draws_.push_back(drawCalls);
  triangles_.push_back(triangles);
}

namespace {
int MedianOf(std::vector<int> v) {
  if (v.empty()) return 0;
  // An even count takes the upper middle value: index 2 of four.
  auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}
}  // namespace

std::string FrameStats::Report() const {
  float median = Median() * 1000.0f, p99 = Percentile(99.0f) * 1000.0f;
  char text[160];
  std::snprintf(text, sizeof text, "frame time: median %.2f ms (%.0f fps), 99th percentile %.2f ms, %zu frames", median,
                median > 0 ? 1000.0f / median : 0.0f, p99, all_.size());
  std::string report = text;
  if (!draws_.empty())
    report += "; draws median " + std::to_string(MedianOf(draws_)) + ", triangles median " +
              std::to_string(MedianOf(triangles_));
  return report;
}

}  // namespace engine
