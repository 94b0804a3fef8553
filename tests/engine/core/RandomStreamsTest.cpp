// Each consumer's random stream: the same seed gives the same draws, and how
// much one stream is drawn from never changes another's sequence.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

// Takes n integers from 0 up to but not including 2^30, a range wide enough that equal lists mean
// equal sequences and not chance. The generator is passed by reference, so each call moves it on.
std::vector<int> Draws(Random& r, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(r.Range(0, 1 << 30));
  return out;
}

TEST(RandomStreams, DrawingFromOneStreamLeavesTheOthersSequencesAsTheyWere) {
  // Both sets share a seed, and only busy has 2000 extra draws taken, from Visual and Audio.
  RandomStreams quiet(42), busy(42);
  for (int i = 0; i < 1000; ++i) {
    busy[RandomStream::Visual].Value();
    busy[RandomStream::Audio].Value();
  }
  EXPECT_EQ(Draws(quiet[RandomStream::Gameplay], 20), Draws(busy[RandomStream::Gameplay], 20));
  EXPECT_EQ(Draws(quiet[RandomStream::Antagonist], 20), Draws(busy[RandomStream::Antagonist], 20));
}

TEST(RandomStreams, StreamsOfOneSeedDifferAndTheGameplayStreamIsTheSeedsOwnGenerator) {
  RandomStreams streams(7);
  std::vector<std::vector<int>> seen;
  for (int s = 0; s < kRandomStreamCount; ++s) {
    std::vector<int> d = Draws(streams[RandomStream(s)], 8);
    // Comparing each stream with those before it covers every pair once.
    for (const auto& other : seen) EXPECT_NE(d, other) << "stream " << s;
    seen.push_back(d);
  }
  Random plain(7);
  EXPECT_EQ(seen[0], Draws(plain, 8)) << "a seed places items as it did with one stream";
}

TEST(RandomStreams, ReseedingStartsEveryStreamOver) {
  RandomStreams streams(3);
  // These draws move the stream on, so a match after Seed(3) means it went back to its start.
  std::vector<int> first = Draws(streams[RandomStream::Audio], 5);
  streams.Seed(3);
  EXPECT_EQ(Draws(streams[RandomStream::Audio], 5), first);
  streams.Seed(4);
  EXPECT_NE(Draws(streams[RandomStream::Audio], 5), first);
}

}  // namespace
}  // namespace engine
