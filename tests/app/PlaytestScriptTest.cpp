/*
 * Checks how playtest scripts are read, from text in memory and from files, without running any of
 * their commands. Three tests hand text straight to ParsePlaytest, and the last one writes small
 * files and goes through LoadPlaytest. Both functions return something that tests false when the
 * script is refused, and put their messages into a vector the caller passes in. Each parse
 * therefore gets a fresh vector, and the tests look at the result before they touch the commands
 * or the messages.
 */
#include "app/PlaytestScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velorin::app {
namespace {

TEST(PlaytestScript, ReadsEveryCommandWithItsArgumentsAndWithinLimit) {
  const std::string text =
      "# a comment line\n"
      "\n"
      "wait 0.5\n"
      "event mapselection_clickitem MapItemPark   # object named\n"
      "key Escape down\n"
      "setting LANGUAGE 2\n"
      "travel PARQUE\n"
      "catch\n"
      "mark\n"
      "screenshot \"out/menu shot.png\"\n"
      "expect logcount \"Loaded scene is Menu\" 2 within 0.6\n"
      "expect state Playing\n";
  std::vector<std::string> errors;
  auto script = ParsePlaytest("t.txt", text, errors);
  // The streamed message is evaluated only when the assertion fails, so errors may be empty on
  // success.
  ASSERT_TRUE(script) << errors.front();
  const auto& c = script->commands;
  // Twelve lines give ten commands, as the comment and the blank line yield none. The assertion is
  // fatal because the checks below index up to c[9].
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[0].verb, PlaytestVerb::Wait);
  EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[1].args, (std::vector<std::string>{"mapselection_clickitem", "MapItemPark"}));
  EXPECT_EQ(c[1].text, "event mapselection_clickitem MapItemPark") << "quoted in failures without its comment";
  EXPECT_EQ(c[2].args, (std::vector<std::string>{"Escape", "down"}));
  EXPECT_EQ(c[3].verb, PlaytestVerb::Setting);
  EXPECT_EQ(c[4].verb, PlaytestVerb::Travel);
  EXPECT_EQ(c[5].verb, PlaytestVerb::Catch);
  // The quotes keep the space inside a single argument and are themselves dropped.
  EXPECT_EQ(c[7].args, std::vector<std::string>{"out/menu shot.png"});
  EXPECT_EQ(c[8].what, "logcount");
  // The expectation's name goes to `what` and the trailing `within 0.6` to its own field, which
  // leaves two arguments, both still text.
  EXPECT_EQ(c[8].args, (std::vector<std::string>{"Loaded scene is Menu", "2"}));
  ASSERT_TRUE(c[8].within);
  EXPECT_DOUBLE_EQ(*c[8].within, 0.6);
  // Without a `within` clause the field stays empty rather than holding zero.
  EXPECT_FALSE(c[9].within);
}

TEST(PlaytestScript, EveryFaultyLineIsReportedWithItsNumberAndNothingRuns) {
  struct Case {
    const char* line;
    const char* says;
  };
  // Each `says` is a part of the expected message, not the whole of it. The table also pins down
  // that place names are case-sensitive: `travel Parque` is refused here while the test above
  // accepts `travel PARQUE`.
  const Case cases[] = {
      {"wait", "usage: wait SECONDS"},
      {"wait -1", "usage: wait SECONDS"},
      {"event", "usage: event KEY [OBJECT]"},
      {"click", "usage: click OBJECT"},
      {"key Escape sideways", "usage: key NAME [down|up]"},
      {"setting VOLUME 1", "usage: setting NAME VALUE"},
      {"setting MUSIC loud", "usage: setting NAME VALUE"},
      {"travel MENU", "usage: travel PLACE"},
      {"travel Parque", "usage: travel PLACE"},
      {"catch now", "usage: catch"},
      {"expect", "expect what? one of: scene, state"},
      {"expect weather sunny", "unknown expectation 'weather'"},
      {"expect scene", "usage: expect scene BUILDINDEX"},
      {"expect scene three", "'three' is not a whole number"},
      {"expect state Running", "'Running' is not a gameplay state"},
      {"expect loading maybe", "'maybe' is not true or false"},
      {"expect scene 3 within soon", "within: 'soon' is not a number of seconds"},
      {"event \"unclosed", "a quote is not closed"},
      {"jump", "unknown command 'jump'"},
      {"move 0 1", "usage: move X Y SECONDS"},
      {"move 0 2 1", "move: '2' is outside -1..1"},
      {"move 0 1 -3", "move: the seconds must not be negative"},
      {"walkto", "usage: walkto OBJECT"},
      {"expect carrying", "usage: expect carrying ITEM|none [within SECONDS]"},
      {"expect carrying SWORD", "carrying: 'SWORD' is not a puzzle item"},
      {"expect near Door far", "near: 'far' is not a number"},
      {"expect standing yes", "standing: 'yes' is not true or false"},
      {"screenshot ../../../x.png", "must be a path inside the data folder"},
      {"screenshot shots/../../x.png", "must be a path inside the data folder"},
      {"screenshot /tmp/x.png", "must be a path inside the data folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> errors;
    auto script = ParsePlaytest("t.txt", std::string("wait 1\n") + c.line + "\n", errors);
    EXPECT_FALSE(script);
    // One faulty line gives exactly one message, with no follow-on errors. This is fatal because
    // errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(errors[0].rfind("t.txt:2: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
  }
}

TEST(PlaytestScript, ThePlayersVerbsAreActionsAndItsChecksExpectations) {
  std::vector<std::string> errors;
  auto script = ParsePlaytest("t.txt",
                              "move -0.5 1 2.5\nwalkto StartRoomWindow\nexpect carrying ROPE within 1\n"
                              "expect carrying none\nexpect near Door 1.5\nexpect hidden false\n",
                              errors);
  ASSERT_TRUE(script) << errors.front();
  const auto& c = script->commands;
  ASSERT_EQ(c.size(), 6u);
  // `move` and `walkto` share the verb Action and are told apart by `what`, unlike `wait` or
  // `travel`, which have verbs of their own.
  EXPECT_EQ(c[0].verb, PlaytestVerb::Action);
  EXPECT_EQ(c[0].what, "move");
  EXPECT_EQ(c[0].args, (std::vector<std::string>{"-0.5", "1", "2.5"}));
  EXPECT_EQ(c[1].verb, PlaytestVerb::Action);
  EXPECT_EQ(c[1].what, "walkto");
  EXPECT_EQ(c[2].verb, PlaytestVerb::Expect);
  EXPECT_EQ(c[2].what, "carrying");
  ASSERT_TRUE(c[2].within);
  EXPECT_DOUBLE_EQ(*c[2].within, 1.0);
  // A second number without the word `within` remains a plain argument: 1.5 belongs to `near` and
  // is no time limit.
  EXPECT_EQ(c[4].args, (std::vector<std::string>{"Door", "1.5"}));
}

TEST(PlaytestScript, AFileThatCannotBeReadOrHoldsNoCommandsIsNamedAndRefused) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "velorin-playtest-files";
  std::filesystem::create_directories(dir);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before LoadPlaytest opens it.
  std::ofstream(dir / "empty.txt") << "";
  std::ofstream(dir / "comments.txt") << "# nothing but a comment\n\n";
  struct Case {
    std::string path;
    std::string says;
  };
  // These messages start with the path alone, with no line number, since no single line is at
  // fault. A file of comments is refused in the same words as an empty one.
  const Case cases[] = {
      {"/nonexistent/x.txt", "/nonexistent/x.txt: cannot be read"},
      {dir.string(), dir.string() + ": is a folder, not a playtest file"},
      {(dir / "empty.txt").string(), (dir / "empty.txt").string() + ": no commands"},
      {(dir / "comments.txt").string(), (dir / "comments.txt").string() + ": no commands"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    EXPECT_FALSE(LoadPlaytest(c.path, errors)) << c.path;
    ASSERT_EQ(errors.size(), 1u) << c.path;
    EXPECT_EQ(errors[0].rfind(c.says, 0), 0u) << errors[0];
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velorin::app
