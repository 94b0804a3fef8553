#pragma once
// The seedable sources of every random draw in the game: one stream per
// consumer, so a consumer that draws more or less (particles at another
// graphics quality, sounds with audio off) never moves another's draws.

#include <array>
#include <cstdint>
#include <random>

namespace engine {

enum class RandomStream : int {
  Gameplay = 0,  // item placement, puzzles' draws, music choices that shape play
  Antagonist,    // Rod's choices
  Audio,         // clip picks, pitch variation, playlist order
  Visual,        // particles, shakes and anything only drawn
};
inline constexpr int kRandomStreamCount = 4;

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // A float in [min, max], both ends included.
  float Range(float min, float max);
  // An integer in [min, max): max excluded; returns min when max <= min.
  int Range(int min, int max);
  // A float in [0, 1], both ends included.
  float Value();

 private:
  std::mt19937_64 gen_;
};

// One generator per stream, each seeded from the run's one seed. The
// gameplay stream takes the seed as it is, so a seed places items as it
// always has.
class RandomStreams {
 public:
  explicit RandomStreams(std::uint64_t seed = 0x5eed) { Seed(seed); }
  void Seed(std::uint64_t seed);
  Random& operator[](RandomStream stream) { return streams_[std::size_t(stream)]; }

  // The seed of a stream for a run's seed.
  static std::uint64_t StreamSeed(std::uint64_t seed, RandomStream stream);

 private:
  std::array<Random, kRandomStreamCount> streams_;
};

}  // namespace engine
