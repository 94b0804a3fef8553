/*
 * Checks AnimationCurve by sampling ready-made curves and by editing the keys of one. A table
 * pairs curves and times with the expected values, covering times outside the keys, unsorted input
 * and curves with one key or none.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/motion/AnimationCurve.h"

namespace engine {
namespace {

struct CurveCase {
  const char* what;
  AnimationCurve curve;
  float time;
  float expected;
};

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsItsEnds) {
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // Leaves with slope 2, arrives flat: h01 + h10 * 2 at s = 0.5.
  const AnimationCurve tangents({Keyframe{0, 0, 0, 2}, Keyframe{1, 1, 0, 0}});
  const AnimationCurve unsorted({Keyframe{2, 4, 0, 0}, Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}});
  const AnimationCurve step({Keyframe{0, 1, 0, kInf}, Keyframe{1, 5, 0, 0}});
  // With flat tangents the segment is 3s^2 - 2s^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625. The
  // unsorted keys must be sorted first, and then 1.5 lies half way from 1 to 4, giving 2.5.
  const CurveCase cases[] = {
      {"line before its first key", line, -1, 0},
      {"line at a key", line, 0, 0},
      {"line between keys", line, 1, 2},
      {"line after its last key", line, 3, 4},
      {"ease at a quarter", ease, 0.25f, 0.15625f},
      {"ease half way", ease, 0.5f, 0.5f},
      {"authored tangents", tangents, 0.5f, 0.75f},
      {"keys given out of order", unsorted, 1.5f, 2.5f},
      {"infinite tangent holds", step, 0.99f, 1},
      {"infinite tangent ends on the next key", step, 1, 5},
      {"empty curve", AnimationCurve(), 3, 0},
      {"one key", AnimationCurve({Keyframe{1, 7, 0, 0}}), -2, 7},
  };
  for (const CurveCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
  EXPECT_EQ(c.AddKey(0.5f, 3), 1);
  EXPECT_EQ(c.AddKey(-1, 0), 0);
  EXPECT_EQ(c.startTime(), -1);
  EXPECT_EQ(c.endTime(), 1);
  EXPECT_EQ(c.Evaluate(0.5f), 3);
  // The keys are now at -1, 0, 0.5 and 1. Index 1 removes the one at 0, and index 42 is out of
  // range and ignored, leaving three.
  c.RemoveKey(1);
  c.RemoveKey(42);
  EXPECT_EQ(c.length(), 3);
}

}  // namespace
}  // namespace engine
