#include "engine/core/Random.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
  gen_.seed(seed);
}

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

std::uint64_t RandomStreams::StreamSeed(std::uint64_t seed, RandomStream stream) {
  if (stream == RandomStream::Gameplay) return seed;
  // splitmix64 of the seed moved along by the stream's number: nearby seeds
  // and nearby streams give unrelated generators.
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ull * std::uint64_t(int(stream));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

void RandomStreams::Seed(std::uint64_t seed) {
  for (int i = 0; i < kRandomStreamCount; ++i) streams_[std::size_t(i)].Seed(StreamSeed(seed, RandomStream(i)));
}

}  // namespace engine
