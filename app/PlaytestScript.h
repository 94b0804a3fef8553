#pragma once
// Playtest scripts: one command a line, run against the real game by
// `velorin --play FILE` (see docs/playtests.md for the format).
//
//   # a new game starts in the neighbourhood
//   expect scene 2 within 10
//   event playsettings_clickopen
//   event playsettings_clickplay
//   expect scene 3 within 3
//
// The whole file is checked before the game starts, so a typo is reported
// with its line number instead of failing halfway through a run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameTypes.h"

namespace velorin::app {

// Action: a verb of the game's parts (PlaytestActions.h), named by `what`.
enum class PlaytestVerb { Wait, Event, Click, Key, Screenshot, Mark, Setting, Travel, Catch, Restart, Expect, Action };

struct PlaytestCommand {
  int line = 0;      // 1-based line in the file
  std::string text;  // the line as written, without its comment
  PlaytestVerb verb = PlaytestVerb::Wait;
  std::string what;  // expect: what is checked ("scene", "pref", ...); action: the verb
  std::vector<std::string> args;
  std::optional<double> within;  // expect: seconds it may take to come true
  double seconds = 0;            // wait
};

struct PlaytestScript {
  std::string path;
  std::vector<PlaytestCommand> commands;
};

// Splits a line into words: whitespace separates, "double quotes" keep
// spaces (with \" and \\ inside), and # outside quotes starts a comment.
// Returns false with a reason for an unclosed quote.
bool SplitPlaytestLine(const std::string& line, std::vector<std::string>& words, std::string& error);

// Parses a whole script; each fault is added to `errors` as
// "FILE:LINE: what is wrong". Returns the script only when there is none.
std::optional<PlaytestScript> ParsePlaytest(const std::string& path, const std::string& text,
                                            std::vector<std::string>& errors);
// Reads and parses a file.
std::optional<PlaytestScript> LoadPlaytest(const std::string& path, std::vector<std::string>& errors);

// The settings `setting NAME VALUE` can change, by member name.
std::optional<CheckBoxType> PlaytestCheckBox(std::string_view name);
std::optional<SliderType> PlaytestSlider(std::string_view name);

// The things `expect` can check, for the usage text and the docs.
const std::vector<std::string>& PlaytestExpectations();

}  // namespace velorin::app
