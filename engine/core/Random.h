#pragma once
// The one seedable source of every random draw in the game.

#include <cstdint>
#include <random>

namespace engine {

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

}  // namespace engine
