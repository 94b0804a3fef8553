/*
 * Turns the text of a playtest into a list of checked commands, or into error messages with line
 * numbers. LoadPlaytest reads a file and hands its text to ParsePlaytest, which splits each line
 * into words, picks a branch by the first word and stores the command only if its words fit.
 * Expectations come from a table here or from other parts' tables, and one set of argument checks
 * serves both. The runner relies on this: it converts the stored words without checking them
 * again.
 */
#include "app/PlaytestScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/PlaytestActions.h"
#include "engine/scene/AssetPaths.h"
#include "game/core/GameTypes.h"

namespace velorin::app {
namespace {

// Has one kind more than PlaytestArg, State, which only the built-in table uses.
enum class ArgKind { Word, Int, Number, Bool, State };

struct ExpectDef {
  const char* what;
  std::vector<ArgKind> args;
  const char* usage;
};

// Built on the first call and kept, so ParsePlaytest can hold a pointer to a row. Each name needs
// a branch in PlaytestRunner::Check as well: a row without one would parse and then fail in the
// run as an unknown expectation.
const std::vector<ExpectDef>& ExpectDefs() {
  static const std::vector<ExpectDef> kDefs = {
      {"scene", {ArgKind::Int}, "expect scene BUILDINDEX"},
      {"state", {ArgKind::State}, "expect state GAMEPLAYSTATE"},
      {"lives", {ArgKind::Int}, "expect lives N"},
      {"pref", {ArgKind::Word, ArgKind::Word}, "expect pref KEY VALUE"},
      {"message", {ArgKind::Word}, "expect message TERMKEY"},
      {"loading", {ArgKind::Bool}, "expect loading true|false"},
      {"previousscene", {ArgKind::Int}, "expect previousscene BUILDINDEX"},
      {"timescale", {ArgKind::Number}, "expect timescale X"},
      {"elapsed", {ArgKind::Number}, "expect elapsed SECONDS"},
      {"text", {ArgKind::Word, ArgKind::Word}, "expect text OBJECT VALUE"},
      {"active", {ArgKind::Word, ArgKind::Bool}, "expect active OBJECT true|false"},
      {"clickable", {ArgKind::Word, ArgKind::Bool}, "expect clickable OBJECT true|false"},
      {"log", {ArgKind::Word}, "expect log TEXT"},
      {"logcount", {ArgKind::Word, ArgKind::Int}, "expect logcount TEXT N"},
      {"errors", {ArgKind::Int}, "expect errors N"},
      {"fadecount", {ArgKind::Int}, "expect fadecount N"},
      {"lastfade", {ArgKind::Number, ArgKind::Number}, "expect lastfade OUTSECONDS INSECONDS"},
  };
  return kDefs;
}

}  // namespace

// The values are listed by hand, so a new check box stays unknown to `setting` until it is added
// here.
std::optional<CheckBoxType> PlaytestCheckBox(std::string_view name) {
  for (CheckBoxType t : {CheckBoxType::TUTORIAL, CheckBoxType::BLOOD, CheckBoxType::LIGHT_EFFECTS,
                         CheckBoxType::CAPTIONS, CheckBoxType::GRAPHICS_QUALITY, CheckBoxType::LANGUAGE})
    if (ToString(t) == name) return t;
  return std::nullopt;
}

std::optional<SliderType> PlaytestSlider(std::string_view name) {
  for (SliderType t :
       {SliderType::MUSIC, SliderType::SOUND, SliderType::SENSIBILITY, SliderType::INTERFACE, SliderType::JOYSTICK})
    if (ToString(t) == name) return t;
  return std::nullopt;
}

namespace {

bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on overflow but does not clear it, so an old error would linger without
  // this.
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  // Each test stops something different: *end refuses 5s, errno refuses 1e999, and isfinite
  // refuses inf and nan, which strtod reads without an error.
  return *end == 0 && errno == 0 && std::isfinite(out);
}

bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  // The limit of a thousand million either way fits an int, so the cast below keeps the value even
  // where long is wider. Base 10 means that 010 is ten.
  if (*end || errno || v < -1000000000L || v > 1000000000L) return false;
  out = int(v);
  return true;
}

// Empty when the word fits the kind, else what is wrong with it.
std::string CheckArg(ArgKind kind, const std::string& word) {
  double d = 0;
  int i = 0;
  switch (kind) {
    // Any word fits, even the empty one written as "".
    case ArgKind::Word: return {};
    case ArgKind::Int: return ParseInt(word, i) ? std::string() : "'" + word + "' is not a whole number";
    case ArgKind::Number: return ParseNumber(word, d) ? std::string() : "'" + word + "' is not a number";
    case ArgKind::Bool:
      return word == "true" || word == "false" ? std::string() : "'" + word + "' is not true or false";
    case ArgKind::State:
      return ParseGameplayState(word)
                 ? std::string()
                 : "'" + word + "' is not a gameplay state (Starting, Playing, Catched, Ending, GameOver)";
  }
  return {};
}

// Translates the kinds other parts use, so that CheckArg serves their tables as well as the one
// here.
ArgKind KindOf(PlaytestArg a) {
  switch (a) {
    case PlaytestArg::Word: return ArgKind::Word;
    case PlaytestArg::Int: return ArgKind::Int;
    case PlaytestArg::Number: return ArgKind::Number;
    case PlaytestArg::Bool: return ArgKind::Bool;
  }
  return ArgKind::Word;
}

// Empty when the arguments of a part's action or expectation fit, else why not.
std::string CheckPartArgs(const std::vector<PlaytestArg>& kinds,
                          const std::function<std::string(const std::vector<std::string>&)>& validate,
                          const std::vector<std::string>& args, const char* usage, const std::string& what) {
  // The count comes first, because the loop and validate index the words by position;
  // ValidateState, for one, reads a[0] straight away.
  if (args.size() != kinds.size()) return std::string("usage: ") + usage;
  for (std::size_t i = 0; i < args.size(); ++i)
    if (std::string bad = CheckArg(KindOf(kinds[i]), args[i]); !bad.empty()) return what + ": " + bad;
  // Runs last, on words that already have the right kinds. An empty function means there is
  // nothing more to check.
  if (validate)
    if (std::string bad = validate(args); !bad.empty()) return what + ": " + bad;
  return {};
}

// The line without its comment and surrounding blanks, for messages.
std::string Trimmed(const std::string& line) {
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // Copies a backslash inside quotes together with the character after it, so that \" does not
    // end the quote. Otherwise a # later in the same quoted word would be taken for a comment and
    // cut the text short.
    if (c == '\\' && quoted && i + 1 < line.size()) {
      out += c;
      out += line[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    // Only a # outside quotes starts a comment: from click "Door #2" # open it, the text click
    // "Door #2" is kept, quotes included.
    if (c == '#' && !quoted) break;
    out += c;
  }
  std::size_t a = out.find_first_not_of(" \t\r");
  std::size_t b = out.find_last_not_of(" \t\r");
  // A line of blanks leaves a at npos and gives an empty string. For "  mark " a is 2 and b is 5,
  // so four characters are kept.
  return a == std::string::npos ? std::string() : out.substr(a, b - a + 1);
}

}  // namespace

const std::vector<std::string>& PlaytestExpectations() {
  // Filled once, on the first call, with the built-in usages before those of other parts.
  static const std::vector<std::string> kUsages = [] {
    std::vector<std::string> out;
    for (const ExpectDef& s : ExpectDefs()) out.push_back(s.usage);
    for (const PlaytestExpectationDef& s : PlaytestExpectationDefs()) out.push_back(s.usage);
    return out;
  }();
  return kUsages;
}

bool SplitPlaytestLine(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::string word;
  // Kept apart from word being non-empty, so that "" counts as a word with no characters.
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        word += line[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
      continue;
    }
    // Ends the line even straight after a word: a#b gives just a.
    if (c == '#') break;
    if (c == '"') {
      // A quote does not end the word it stands in, so ab"c d" is the single word abc d.
      quoted = true;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      // Pushes only when a word was begun, so a run of blanks adds no empty words. The carriage
      // return of a Windows line end counts as a blank.
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) {
    error = "a quote is not closed";
    return false;
  }
  // The last word has no blank after it to push it.
  if (inWord) words.push_back(word);
  return true;
}

std::optional<PlaytestScript> ParsePlaytest(const std::string& path, const std::string& text,
                                            std::vector<std::string>& errors) {
  PlaytestScript script;
  script.path = path;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // The caller's list may already hold errors, so only growth from here on counts against this
  // script.
  std::size_t errorsBefore = errors.size();
  while (std::getline(in, line)) {
    // Counted before blank lines are skipped, so the numbers in messages match the file.
    ++number;
    // Only records the error: each use is followed by a continue, so the bad line is dropped and
    // the next one is still read.
    auto fail = [&](const std::string& why) { errors.push_back(path + ":" + std::to_string(number) + ": " + why); };
    std::vector<std::string> w;
    std::string splitError;
    if (!SplitPlaytestLine(line, w, splitError)) {
      fail(splitError);
      continue;
    }
    if (w.empty()) continue;
    PlaytestCommand c;
    c.line = number;
    // Kept as written for the log and for failure messages, which quote it.
    c.text = Trimmed(line);
    const std::string& verb = w[0];
    if (verb == "wait") {
      c.verb = PlaytestVerb::Wait;
      if (w.size() != 2 || !ParseNumber(w[1], c.seconds) || c.seconds < 0) {
        fail("usage: wait SECONDS (a number, 0 or more)");
        continue;
      }
    } else if (verb == "event") {
      c.verb = PlaytestVerb::Event;
      if (w.size() < 2 || w.size() > 3) {
        fail("usage: event KEY [OBJECT]");
        continue;
      }
      c.args.assign(w.begin() + 1, w.end());
    } else if (verb == "click") {
      c.verb = PlaytestVerb::Click;
      double across = 0;
      // across is parsed only to check its range; the word itself is stored and the runner
      // converts it again.
      if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && (!ParseNumber(w[2], across) || across < 0 || across > 1))) {
        fail("usage: click OBJECT [ACROSS] (ACROSS: 0 the left edge .. 1 the right edge, 0.5 by default)");
        continue;
      }
      c.args.assign(w.begin() + 1, w.end());
    } else if (verb == "key") {
      c.verb = PlaytestVerb::Key;
      if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "down" && w[2] != "up")) {
        fail("usage: key NAME [down|up]");
        continue;
      }
      c.args.assign(w.begin() + 1, w.end());
    } else if (verb == "screenshot") {
      c.verb = PlaytestVerb::Screenshot;
      std::string why;
      if (w.size() != 2) {
        fail("usage: screenshot FILE");
        continue;
      }
      // The shot goes into the run's data folder, and stays there.
      if (!engine::IsSafeAssetPath(w[1], why)) {
        fail("screenshot '" + w[1] + "': the file must be a path inside the data folder (no '..', not absolute)");
        continue;
      }
      c.args.assign(w.begin() + 1, w.end());
    } else if (verb == "mark") {
      c.verb = PlaytestVerb::Mark;
      if (w.size() != 1) {
        fail("usage: mark");
        continue;
      }
    } else if (verb == "setting") {
      c.verb = PlaytestVerb::Setting;
      double value = 0;
      // The count is tested first, so w[1] is read only when it is there.
      bool known = w.size() == 3 && (PlaytestCheckBox(w[1]) || PlaytestSlider(w[1]));
      if (!known || !ParseNumber(w[2], value)) {
        fail(
            "usage: setting NAME VALUE (NAME: TUTORIAL, BLOOD, LIGHT_EFFECTS, CAPTIONS, GRAPHICS_QUALITY, LANGUAGE, "
            "MUSIC, "
            "SOUND, SENSIBILITY, INTERFACE, JOYSTICK)");
        continue;
      }
      c.args.assign(w.begin() + 1, w.end());
    } else if (verb == "travel") {
      // What the van's map does once a destination is chosen.
      c.verb = PlaytestVerb::Travel;
      // The menu and the game over screen are scenes too, but not places to travel to, so they are
      // refused below along with unknown names.
      auto scene = w.size() == 2 ? ParseGameScene(w[1]) : std::nullopt;
      if (!scene || *scene == GameScene::MENU || *scene == GameScene::GAMEOVER1) {
        fail("usage: travel PLACE (BARRIO, CASETA, CAFETERIA, ALMACEN or PARQUE)");
        continue;
      }
      c.args.assign(w.begin() + 1, w.end());
    } else if (verb == "restart") {
      // The player quits and starts the game again; the data folder stays.
      c.verb = PlaytestVerb::Restart;
      if (w.size() != 1) {
        fail("usage: restart");
        continue;
      }
    } else if (verb == "catch") {
      // What Rod's attack does when it reaches the player.
      c.verb = PlaytestVerb::Catch;
      if (w.size() != 1) {
        fail("usage: catch");
        continue;
      }
    } else if (verb == "expect") {
      c.verb = PlaytestVerb::Expect;
      std::vector<std::string> rest(w.begin() + 1, w.end());
      // The limit is taken off the end before the arguments are counted. `expect scene 2 within 5`
      // leaves scene and 2, with a limit of 5 seconds.
      if (rest.size() >= 2 && rest[rest.size() - 2] == "within") {
        double s = 0;
        if (!ParseNumber(rest.back(), s) || s < 0) {
          fail("within: '" + rest.back() + "' is not a number of seconds");
          continue;
        }
        c.within = s;
        rest.resize(rest.size() - 2);
      }
      if (rest.empty()) {
        std::string known;
        for (const ExpectDef& s : ExpectDefs()) known += (known.empty() ? "" : ", ") + std::string(s.what);
        fail("expect what? one of: " + known);
        continue;
      }
      const ExpectDef* def = nullptr;
      for (const ExpectDef& s : ExpectDefs())
        if (rest[0] == s.what) def = &s;
      // Other parts are asked only when the table here has no such name, so a built-in expectation
      // wins over one of the same name.
      if (const PlaytestExpectationDef* part = def ? nullptr : FindPlaytestExpectation(rest[0])) {
        c.what = rest[0];
        c.args.assign(rest.begin() + 1, rest.end());
        std::string bad = CheckPartArgs(part->args, part->validate, c.args, part->usage, c.what);
        if (!bad.empty()) {
          // Only the usage message shown for a wrong count gets the reminder about `within`; a
          // complaint about one word does not.
          fail(bad + (bad.rfind("usage", 0) == 0 ? " [within SECONDS]" : ""));
          continue;
        }
        // Stored here and not at the end of the loop, because def is null for these and the checks
        // below need it.
        script.commands.push_back(std::move(c));
        continue;
      }
      if (!def) {
        fail("unknown expectation '" + rest[0] + "'");
        continue;
      }
      c.what = rest[0];
      c.args.assign(rest.begin() + 1, rest.end());
      if (c.args.size() != def->args.size()) {
        fail(std::string("usage: ") + def->usage + " [within SECONDS]");
        continue;
      }
      std::string bad;
      // Stops at the first word that does not fit, so a line gives one error.
      for (std::size_t i = 0; i < c.args.size() && bad.empty(); ++i) bad = CheckArg(def->args[i], c.args[i]);
      if (!bad.empty()) {
        fail(c.what + ": " + bad);
        continue;
      }
    } else if (const PlaytestActionDef* action = FindPlaytestAction(verb)) {
      // Reached only when no built-in verb matched, so an action named like one of those would
      // never run. The name is kept in what because the runner looks the action up again by it.
      c.verb = PlaytestVerb::Action;
      c.what = verb;
      c.args.assign(w.begin() + 1, w.end());
      std::string bad = CheckPartArgs(action->args, action->validate, c.args, action->usage, verb);
      if (!bad.empty()) {
        fail(bad);
        continue;
      }
    } else {
      std::string verbs = "wait, event, click, key, setting, travel, catch, screenshot, mark, expect";
      for (const PlaytestActionDef& a : PlaytestActionDefs()) verbs += std::string(", ") + a.verb;
      fail("unknown command '" + verb + "' (" + verbs + ")");
      continue;
    }
    script.commands.push_back(std::move(c));
  }
  // One bad line refuses the whole script, but only after every line has been read, so the errors
  // come out together.
  if (errors.size() != errorsBefore) return std::nullopt;
  if (script.commands.empty()) {
    errors.push_back(path + ": no commands: a playtest that tests nothing cannot pass");
    return std::nullopt;
  }
  return script;
}

std::optional<PlaytestScript> LoadPlaytest(const std::string& path, std::vector<std::string>& errors) {
  std::error_code ec;
  // Opening a folder as a file can succeed on some systems and would then look like an empty
  // script. With ec given, a path that does not exist gives false without throwing and fails at
  // the open below.
  if (std::filesystem::is_directory(path, ec)) {
    errors.push_back(path + ": is a folder, not a playtest file");
    return std::nullopt;
  }
  // Binary mode leaves carriage returns in the text, and both SplitPlaytestLine and Trimmed treat
  // them as blanks.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back(path + ": cannot be read");
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, and ParsePlaytest then reports that there are no
  // commands.
  text << in.rdbuf();
  return ParsePlaytest(path, text.str(), errors);
}

}  // namespace velorin::app
