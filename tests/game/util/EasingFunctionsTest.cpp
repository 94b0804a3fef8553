/*
 * Checks the easing curves against a table of values worked out beforehand, then the things built
 * on them. Each table row pairs a curve's name with its function and its results at five shared
 * times, and the table is reused to test scaling, clamping, lookup by enum value and the names.
 * Row order must therefore equal the order of EasingTypes. The remaining tests cover the exact end
 * cases, curves supplied by the caller, and the defaults and parsing of the tween settings.
 * Nothing here needs an engine or a frame loop.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "game/util/EasingFunctions.h"

namespace velorin {
namespace {

using Curve = float (*)(float, float, float);

// One row of the table. The results are for a tween from 0 to 1, so the other tests can derive any
// range as from + (to - from) * expected.
struct CurveCase {
  const char* name;
  Curve curve;
  std::array<float, 5> expected;  // f(t) at kPoints, worked out from the formulas in double precision
};

// Times on both sides of the middle plus the middle itself, since the InOut curves change formula
// at 0.5. The end points are left out and have a test of their own.
constexpr std::array<float, 5> kPoints = {0.13f, 0.3f, 0.5f, 0.62f, 0.87f};

// In EasingTypes order, so the table also checks Function's lookup.
const CurveCase kCurves[] = {
    {"Linear", &EasingFunctions::Linear, {0.13f, 0.3f, 0.5f, 0.62f, 0.87f}},
    {"QuadraticIn", &EasingFunctions::QuadraticIn, {0.0169f, 0.09f, 0.25f, 0.3844f, 0.7569f}},
    {"QuadraticOut", &EasingFunctions::QuadraticOut, {0.2431f, 0.51f, 0.75f, 0.8556f, 0.9831f}},
    {"QuadraticInOut", &EasingFunctions::QuadraticInOut, {0.0338f, 0.18f, 0.5f, 0.7112f, 0.9662f}},
    {"QuarticIn", &EasingFunctions::QuarticIn, {0.00028561f, 0.0081f, 0.0625f, 0.14776336f, 0.57289761f}},
    {"QuarticOut", &EasingFunctions::QuarticOut, {0.42710239f, 0.7599f, 0.9375f, 0.97914864f, 0.99971439f}},
    {"QuarticInOut", &EasingFunctions::QuarticInOut, {0.00228488f, 0.0648f, 0.5f, 0.83318912f, 0.99771512f}},
    {"QuinticIn", &EasingFunctions::QuinticIn, {3.71293e-05f, 0.00243f, 0.03125f, 0.091613283f, 0.49842092f}},
    {"QuinticOut", &EasingFunctions::QuinticOut, {0.50157908f, 0.83193f, 0.96875f, 0.99207648f, 0.99996287f}},
    {"QuinticInOut", &EasingFunctions::QuinticInOut, {0.0005940688f, 0.03888f, 0.5f, 0.87322373f, 0.99940593f}},
    {"CubicIn", &EasingFunctions::CubicIn, {0.002197f, 0.027f, 0.125f, 0.238328f, 0.658503f}},
    {"CubicOut", &EasingFunctions::CubicOut, {0.341497f, 0.657f, 0.875f, 0.945128f, 0.997803f}},
    {"CubicInOut", &EasingFunctions::CubicInOut, {0.008788f, 0.108f, 0.5f, 0.780512f, 0.991212f}},
    {"ExponentialIn", &EasingFunctions::ExponentialIn, {0.0024045789f, 0.0078125f, 0.03125f, 0.071793647f, 0.4061262f}},
    {"ExponentialOut", &EasingFunctions::ExponentialOut, {0.5938738f, 0.875f, 0.96875f, 0.98639765f, 0.99759542f}},
    {"ExponentialInOut", &EasingFunctions::ExponentialInOut, {0.0029603839f, 0.03125f, 0.5f, 0.90526771f, 0.99703962f}},
    {"CircularIn", &EasingFunctions::CircularIn, {0.0084860062f, 0.046060799f, 0.1339746f, 0.21539819f, 0.50694828f}},
    {"CircularOut", &EasingFunctions::CircularOut, {0.49305172f, 0.71414284f, 0.8660254f, 0.92498649f, 0.99151399f}},
    {"CircularInOut", &EasingFunctions::CircularInOut, {0.017195692f, 0.1f, 0.5f, 0.82496154f, 0.98280431f}},
    {"SinusoidalIn", &EasingFunctions::SinusoidalIn, {0.020777189f, 0.10899348f, 0.29289322f, 0.43791662f, 0.7972127f}},
    {"SinusoidalOut", &EasingFunctions::SinusoidalOut, {0.2027873f, 0.4539905f, 0.70710678f, 0.82708057f, 0.97922281f}},
    {"SinusoidalInOut", &EasingFunctions::SinusoidalInOut, {0.041122687f, 0.20610737f, 0.5f, 0.68406228f, 0.95887731f}},
    {"ElasticIn",
     &EasingFunctions::ElasticIn,
     {0.001091656f, -3.8270212e-18f, 1.1481064e-17f, 0.068279816f, -0.18437744f}},
    {"ElasticOut", &EasingFunctions::ElasticOut, {1.1843774f, 1.0f, 1.0f, 1.0129366f, 0.99890834f}},
    {"ElasticInOut", &EasingFunctions::ElasticInOut, {0.00174007f, 0.03125f, 0.5f, 1.07664f, 0.99825993f}},
    {"BounceIn", &EasingFunctions::BounceIn, {0.04219375f, 0.069375f, 0.234375f, 0.042975f, 0.87219375f}},
    {"BounceOut", &EasingFunctions::BounceOut, {0.12780625f, 0.680625f, 0.765625f, 0.792025f, 0.95780625f}},
    {"BounceInOut", &EasingFunctions::BounceInOut, {0.0081375f, 0.045f, 0.5f, 0.7178f, 0.9918625f}},
    {"BackIn", &EasingFunctions::BackIn, {-0.022821331f, -0.08019954f, -0.0876975f, -0.010225194f, 0.49107263f}},
    {"BackOut", &EasingFunctions::BackOut, {0.50892737f, 0.90713226f, 1.0876975f, 1.0974671f, 1.0228213f}},
    {"BackInOut", &EasingFunctions::BackInOut, {-0.056115874f, -0.078833477f, 0.5f, 0.96037036f, 1.0561159f}},
};

// Runs from 0 to 1, so the raw curve value is compared. The small tolerance covers float
// arithmetic against results computed in double precision.
TEST(EasingFunctions, EveryCurveMatchesItsFormulaAtATableOfPoints) {
  for (const CurveCase& c : kCurves)
    for (std::size_t i = 0; i < kPoints.size(); ++i)
      EXPECT_NEAR(c.curve(0, 1, kPoints[i]), c.expected[i], 2e-6f) << c.name << " at t=" << kPoints[i];
}

// The tolerance is wider than in the table test because the rounding error grows with the range.
TEST(EasingFunctions, EveryCurveScalesBetweenFromAndToAndRunsDownwardsWhenFromIsLarger) {
  for (const CurveCase& c : kCurves)
    for (std::size_t i = 0; i < kPoints.size(); ++i) {
      // For example Linear at 0.3 gives 2 + 4 * 0.3 = 3.2, while BackIn at 0.5 gives 2 + 4 *
      // -0.0877, about 1.65, so a result may lie outside the range.
      EXPECT_NEAR(c.curve(2, 6, kPoints[i]), 2 + 4 * c.expected[i], 1e-5f) << c.name;
      // QuadraticOut at 0.3 gives 10 - 10 * 0.51 = 4.9; a larger start simply makes the difference
      // negative.
      EXPECT_NEAR(c.curve(10, 0, kPoints[i]), 10 - 10 * c.expected[i], 1e-5f) << c.name << " downwards";
    }
}

// Times before 0 and after 1 must give the start and end values, also for curves such as Back and
// Elastic that leave the range in between.
TEST(EasingFunctions, EveryCurveClampsTimeToItsEnds) {
  for (const CurveCase& c : kCurves)
    for (float t : {-5.0f, -0.01f, 0.0f}) EXPECT_NEAR(c.curve(3, 7, t), 3, 1e-6f) << c.name << " at t=" << t;
  // Neighbouring floats near 7 are about 4.8e-7 apart, so this allows roughly four steps of
  // rounding.
  for (const CurveCase& c : kCurves)
    for (float t : {1.0f, 1.01f, 40.0f}) EXPECT_NEAR(c.curve(3, 7, t), 7, 2e-6f) << c.name << " at t=" << t;
}

// The bound 31 is the number of rows in the table. A new member needs a row at the same position
// and a higher bound here, in the names test and in the test of refused values.
TEST(EasingFunctions, FunctionReturnsTheCurveOfEachMember) {
  for (int i = 0; i < 31; ++i) {
    EasingFunction f = EasingFunctions::Function(EasingTypes(i));
    // Stops before an empty function could be called.
    ASSERT_TRUE(f) << i;
    // Compared exactly, since both sides should run the same function; the range from -1 to 4 adds
    // a negative start.
    for (float t : kPoints) EXPECT_EQ(f(-1, 4, t), kCurves[i].curve(-1, 4, t)) << kCurves[i].name;
  }
}

// The last member, BackInOut, is 30, so 31 is the first value past the end and -1 the first before
// the start.
TEST(EasingFunctions, FunctionRefusesValuesOutsideTheMembers) {
  EXPECT_THROW(EasingFunctions::Function(EasingTypes(31)), std::out_of_range);
  EXPECT_THROW(EasingFunctions::Function(EasingTypes(-1)), std::out_of_range);
}

TEST(EasingFunctions, ListedEdgeCases) {
  // u = 1, v = 0: the angle is -pi/2 and the second branch gives 0.5.
  EXPECT_NEAR(EasingFunctions::ElasticInOut(0, 10, 0.5f), 5.0f, 1e-5f);
  // With the usual overshoot constant 1.70158 this is 0.25 * (2.70158 * 0.5 - 1.70158) =
  // -0.0876975: the curve first draws back below its start.
  EXPECT_NEAR(EasingFunctions::BackIn(0, 1, 0.5f), -0.0876975f, 1e-6f);
  EXPECT_LT(EasingFunctions::BackIn(0, 1, 0.5f), 0.0f);
  // Linear clamps through the engine's interpolation.
  EXPECT_EQ(EasingFunctions::Linear(2, 4, 1.5f), 4.0f);
}

// The exponential and elastic formulas do not land exactly on their ends, so the ends are separate
// cases. This test pins down how close the time must be for them to apply.
TEST(EasingFunctions, EndCasesCompareTimeApproximatelyOnlyNearOne) {
  const float nearOne = 1.0f - 5e-7f;
  // The formula alone would give 1 - 2^-10, about 0.99902, so an exact 1 shows that the end case
  // was taken.
  EXPECT_EQ(EasingFunctions::ExponentialOut(0, 1, nearOne), 1.0f);
  // Here the formula would stop at 2 + 7 * (1 - 2^-11), about 8.9966, instead of 9.
  EXPECT_EQ(EasingFunctions::ExponentialInOut(2, 9, nearOne), 9.0f);
  EXPECT_EQ(EasingFunctions::ElasticIn(2, 9, nearOne), 9.0f);
  EXPECT_EQ(EasingFunctions::ElasticOut(2, 9, nearOne), 9.0f);
  // Near zero only zero itself counts: a tiny t takes the formula.
  const float nearZero = 1e-7f;
  // The formula starts from 2^-10, about 0.000977, which is just above the bound; the zero case
  // would give 0.
  EXPECT_GT(EasingFunctions::ExponentialIn(0, 1, nearZero), 9e-4f);
  EXPECT_EQ(EasingFunctions::ExponentialIn(0, 1, 0), 0.0f);
  EXPECT_NE(EasingFunctions::ElasticOut(0, 1, nearZero), 0.0f);
}

// The supplied curve is read at the clamped time and its value is scaled between from and to, just
// as with the built-in curves.
TEST(EasingFunctions, CustomCurvesReadTheCurveAtClampedTime) {
  const engine::AnimationCurve easeInOut = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  // Hermite with flat ends: 3s^2 - 2s^3.
  EXPECT_NEAR(EasingFunctions::CustomCurve(0, 8, 0.25f, easeInOut), 8 * 0.15625f, 1e-5f);
  // Time 2 is cut to 1, where the curve ends at 1, so the result is the full 8.
  EXPECT_NEAR(EasingFunctions::CustomCurve(0, 8, 2.0f, easeInOut), 8, 1e-6f);
  EXPECT_NEAR(EasingFunctions::CustomCurve(5, 1, 0.5f, easeInOut), 3, 1e-6f);

  engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 2);
  // This curve rises to 2, so at 0.5 it reads 1. Had the function followed the later key, it would
  // return 100 there.
  EasingFunction f = EasingFunctions::AnimationCurveFunction(curve);
  curve.AddKey(0.5f, 100);  // the function keeps the curve it was given
  EXPECT_NEAR(f(0, 1, 0.5f), 1.0f, 1e-6f);
  EXPECT_NEAR(f(0, 1, -1.0f), 0.0f, 1e-6f);
}

TEST(EasingFunctions, DifferenceIsBMinusA) {
  EXPECT_EQ(EasingFunctions::Difference(1, 3), 2.0f);
  EXPECT_EQ(EasingFunctions::Difference(3, 1), -2.0f);
  EXPECT_EQ(EasingFunctions::Difference(-2, -2), 0.0f);
}

// Pins the defaults that a tween gets when nothing is configured, then checks that names and enum
// values convert both ways and agree with the table.
TEST(EasingFunctions, SettingsDefaultsAndNames) {
  TweenSettings s;
  EXPECT_TRUE(s.eased);
  EXPECT_FALSE(s.useCustomCurve);
  EXPECT_EQ(s.easing, EasingTypes::QuadraticOut);
  EXPECT_EQ(s.animationLength, 1.0f);
  EXPECT_FALSE(s.unscaledTime);
  EXPECT_EQ(s.animationRepeat, TweenRepeat::Once);
  EXPECT_NEAR(s.animationCurve.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_EQ(s.animationCurve.Evaluate(1.0f), 1.0f);

  for (int i = 0; i < 31; ++i) {
    EasingTypes parsed{};
    ASSERT_TRUE(TryParse(ToString(EasingTypes(i)), parsed));
    EXPECT_EQ(parsed, EasingTypes(i));
    EXPECT_STREQ(ToString(EasingTypes(i)), kCurves[i].name);
  }
  // Starts from a recognisable value, so that a failed parse which still wrote its output would
  // show.
  EasingTypes untouched = EasingTypes::BackIn;
  EXPECT_FALSE(TryParse("QuadInOut", untouched));
  EXPECT_EQ(untouched, EasingTypes::BackIn);
  TweenRepeat repeat{};
  EXPECT_TRUE(TryParse("PingPong", repeat));
  EXPECT_EQ(repeat, TweenRepeat::PingPong);
}

}  // namespace
}  // namespace velorin
