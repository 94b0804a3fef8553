#include "engine/core/Random.h"

namespace engine {

void Random::Seed(std::uint64_t seed) { gen_.seed(seed); }

float Random::Value() {
  // 2^24 + 1 equally spaced steps so both 0 and 1 can come out.
  constexpr std::uint64_t kSteps = (1u << 24);
  std::uint64_t n = gen_() % (kSteps + 1);
  return float(double(n) / double(kSteps));
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
  return int(std::int64_t(min) + std::int64_t(gen_() % span));
}

}  // namespace engine
