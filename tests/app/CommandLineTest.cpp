/*
 * Passes argument lists straight to ParseCommandLine, without starting the program, and looks at
 * the options or the error text that comes back. An empty error means the list was accepted. One
 * test covers accepted options, one the refusals and one the quality levels.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace velorin::app {
namespace {

TEST(CommandLine, UnderstandsEveryOption) {
  auto r = ParseCommandLine({"--headless", "--seconds", "5", "--seed=42", "--data-dir", "/tmp/v", "--log-level",
                             "warning", "--physics-debug"});
  // ASSERT, because seconds and seed are dereferenced below and must hold a value. The list mixes
  // both spellings, "--seed 42" as one argument with "=" and the others as two.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(*r.options.seconds, 5.0);
  EXPECT_EQ(*r.options.seed, 42u);
  EXPECT_EQ(r.options.dataDir, "/tmp/v");
  EXPECT_EQ(r.options.logLevel, engine::LogLevel::Warning);

  auto check = ParseCommandLine({"--assets", "/tmp/a", "--check-assets"});
  ASSERT_EQ(check.error, "");
  EXPECT_EQ(check.options.assetsDir, "/tmp/a");
  EXPECT_TRUE(check.options.checkAssets);
  // Looks at the first parse again, r, not at check.
  EXPECT_TRUE(r.options.physicsDebug);

  auto view = ParseCommandLine(
      {"--screenshot", "/tmp/s.png", "--at", "2.5", "--fps-report", "--size", "640x360", "--scene", "GreyboxYard"});
  ASSERT_EQ(view.error, "");
  EXPECT_EQ(view.options.screenshot, "/tmp/s.png");
  EXPECT_EQ(view.options.screenshotAt, 2.5);
  EXPECT_TRUE(view.options.fpsReport);
  EXPECT_EQ(view.options.width, 640);
  EXPECT_EQ(view.options.height, 360);
  EXPECT_EQ(view.options.scene, "GreyboxYard");
}

// The seeds with a space, a sign or a hex prefix are there because lenient number parsing would
// let several of them through. 18446744073709551616 is 2^64, one more than 64 bits can hold.
TEST(CommandLine, RefusesWhatItDoesNotUnderstand) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--seconds"},
      {"--seconds", "soon"},
      {"--seconds", "-1"},
      {"--seed", "-3"},
      {"--seed", " -5"},
      {"--seed", " 5"},
      {"--seed", "5 "},
      {"--seed", "+5"},
      {"--seed", "0x10"},
      {"--seed", ""},
      {"--seed", "18446744073709551616"},
      {"--log-level", "loud"},
      {"--data-dir"},
      {"stray"},
      {"--assets"},
      {"--at", "1"},  // a time without a screenshot
      {"--screenshot"},
      {"--screenshot", "a.png", "--at", "later"},
      {"--screenshot", "a.png", "--at", "-2"},
      {"--size", "big"},
      {"--size", "1280x"},
      {"--size", "8x8"},
      {"--size", "1280x720x3"},
      {"--scene"},
      {"--quality"},
      {"--quality", "ultra"},
      {"--quality", ""},
      {"--quality", "2"},
      {"--quality", "low "},
  };
  for (auto& args : bad)
    EXPECT_NE(ParseCommandLine(args).error, "") << args[0] << (args.size() > 1 ? " '" + args[1] + "'" : "");
  // The largest seed, 2^64 - 1, must still be accepted, which pins the limit from the other side.
  EXPECT_EQ(*ParseCommandLine({"--seed", "18446744073709551615"}).options.seed, 18446744073709551615u);
}

TEST(CommandLine, QualityLevelsByName) {
  // A level is its place in low, medium, high, counted from 0. "Medium" with a capital gives 1 as
  // well, so case does not matter.
  const std::vector<std::pair<std::vector<std::string>, int>> good = {
      {{"--quality", "low"}, 0}, {{"--quality", "medium"}, 1}, {{"--quality=high"}, 2}, {{"--quality", "Medium"}, 1}};
  for (auto& [args, level] : good) {
    auto r = ParseCommandLine(args);
    ASSERT_EQ(r.error, "") << args.back();
    EXPECT_EQ(r.options.quality, level) << args.back();
  }
  // Without the option the level is unset, which is different from low, whose value is 0.
  EXPECT_FALSE(ParseCommandLine({"--headless"}).options.quality);
  // The error names the option and every level there is.
  EXPECT_EQ(ParseCommandLine({"--quality", "ultra"}).error, "--quality: 'ultra' is not one of low, medium, high");
}

}  // namespace
}  // namespace velorin::app
