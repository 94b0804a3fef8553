// The scene loader against a few thousand mutated files: byte-level damage
// and structural changes of valid documents, from a fixed seed so that any
// failure repeats.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "SceneLoaderFuzz.h"
#include "engine/scene/JsonText.h"

namespace engine::testing {
namespace {

// The references run in both directions: the Probe with id 10 points ahead to objects 2 and 3, and
// the LoudProbe on object 3 points back to 10. Ids must therefore be resolved after the whole file
// is known, not while reading it.
const char* kSeedScene = R"({"kind": "scene", "version": 1, "objects": [
  {"id": 1, "name": "Root", "tag": "Rod", "layer": "Interactable", "position": [1, 2, 3], "rotation": [0, 90, 0],
   "components": [
     {"type": "Probe", "id": 10, "fields": {"flag": true, "count": 4, "speed": 0.5, "caption": "k", "mood": "Alert",
       "size": [1, 2], "turn": [0, 0, 0, 1], "tint": "#336699", "curve": {"keys": [[0, 0, 0, 1], [1, 1]]}, "rawCurve": {"keys": [[0, 0, "inf", 0]]},
       "mask": ["Default", "Player"], "weights": [1, 2], "corners": [[0, 0, 0], [1, 1, 1]],
       "route": [{"name": "a", "anchor": 2, "codes": [1]}], "moods": ["Calm"], "buddy": 2, "anchor": 2,
       "partner": 3, "marker": 2, "points": [1, 2]}},
     {"type": "Marker", "enabled": false}],
   "children": [{"id": 2, "name": "Child", "active": false, "components": [{"type": "Marker"}]}]},
  {"id": 3, "name": "Other", "components": [{"type": "LoudProbe", "fields": {"partner": 10, "volume": 2}}]}]})";

// A template has one "root" object instead of a list. Its Probe refers to the root itself by id 1
// and to the child by id 2.
const char* kSeedTemplate = R"({"kind": "template", "version": 1, "root": {"id": 1, "name": "Stone",
  "scale": [0.1, 0.1, 0.1], "components": [{"type": "Probe", "fields": {"buddy": 1, "points": [2]}}],
  "children": [{"id": 2, "name": "Model", "components": [{"type": "Marker", "fields": {"radius": 3}}]}]}})";

// Mixes structure, known keys and values at the edge of a range: 2147483648 is one above the int
// maximum, 1e400 is too big for a double, and the bytes ff fe are not valid UTF-8.
const std::vector<std::string> kTokens = {"{",
                                          "}",
                                          "[",
                                          "]",
                                          "\"",
                                          ",",
                                          ":",
                                          "null",
                                          "true",
                                          "-1",
                                          "0",
                                          "1e400",
                                          "-0.0",
                                          "\"id\"",
                                          "2",
                                          "\"name\"",
                                          "\"children\"",
                                          "\"type\"",
                                          "\"fields\"",
                                          "\"Probe\"",
                                          "\"Marker\"",
                                          "\"\\u0000\"",
                                          "\"\xff\xfe\"",
                                          "2147483648",
                                          "\"Everything\"",
                                          "[[0,0],[0,0]]",
                                          "{\"keys\":[]}",
                                          "\"#ffffffff\"",
                                          "\"../x.json\"",
                                          "99"};

// Random values for structural mutations.
Json RandomValue(std::mt19937& rng, const std::vector<Json>& pool) {
  switch (rng() % 9) {
    case 0: return nullptr;
    case 1: return bool(rng() % 2);
    // Gives -2 to 4, which takes in the ids 1 to 3 of the seeds as well as zero and negative
    // numbers.
    case 2: return int(rng() % 7) - 2;
    case 3: return double(rng() % 1000) / 7.0 - 50.0;
    case 4: return Json::array({int(rng() % 4), 0.5, -1});
    case 5: return "Calm";
    case 6: return Json::object();
    // Here a token becomes a JSON string, quotes and all: the token null gives the text "null",
    // not a null value.
    case 7: return kTokens[rng() % kTokens.size()];
    // Puts a whole seed document in the place of one value.
    default: return pool[rng() % pool.size()];
  }
}

// Replaces, removes or copies one node of a parsed document.
void MutateTree(Json& doc, std::mt19937& rng, const std::vector<Json>& pool) {
  Json* node = &doc;
  // Walks down from the root and stops at a plain value, an empty container, after 12 steps, or by
  // a chance of one in four at each step. The check for empty also keeps the modulo below from
  // dividing by zero.
  for (int depth = 0; depth < 12 && (node->is_object() || node->is_array()) && !node->empty(); ++depth) {
    if (rng() % 4 == 0) break;
    auto it = node->begin();
    std::advance(it, long(rng() % node->size()));
    node = &*it;
  }
  switch (rng() % 4) {
    case 0: *node = RandomValue(rng, pool); break;
    case 1:
      // The conditional makes a copy before the list grows. A copied object keeps its id, which
      // leads to duplicates.
      if (node->is_array()) node->push_back(node->empty() ? RandomValue(rng, pool) : (*node)[rng() % node->size()]);
      break;
    case 2:
      // Of 0 to 4, zero is refused as an id, and 1 to 3 may clash with ids the seed already uses.
      if (node->is_object()) (*node)["id"] = int(rng() % 5);
      if (node->is_array() && !node->empty()) node->erase(rng() % node->size());
      break;
    default:
      if (node->is_object() && !node->empty()) node->erase(node->begin());
      break;
  }
}

std::string MutateBytes(std::string s, std::mt19937& rng) {
  int edits = 1 + int(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    // An empty string has no position to draw, and a modulo by zero must not happen.
    std::size_t at = s.empty() ? 0 : rng() % s.size();
    switch (rng() % 4) {
      case 0:
        if (!s.empty()) s[at] = char(rng() % 256);
        break;
      case 1: s.insert(at, kTokens[rng() % kTokens.size()]); break;
      // Erasing stops at the end of the string, so a count that reaches past it does no harm; a
      // count of 0 changes nothing.
      case 2: s.erase(at, rng() % 16); break;
      default: {
        std::size_t len = rng() % 40;
        // Copies up to 39 characters to another place. The extra 1 lets the copy land at the very
        // end.
        s.insert(rng() % (s.size() + 1), s.substr(at, len));
      }
    }
  }
  return s;
}

TEST(SceneLoaderFuzz, ThousandsOfDamagedFilesNeitherCrashNorBreakTheRoundTrip) {
  Log::SetConsole(false);
  TypeRegistry types;
  SetUpFuzzWorld(types);

  std::vector<std::string> seeds = {kSeedScene, kSeedTemplate};
  // The shipped files too: real content reaches other paths.
  for (const char* folder : {"scenes", "templates"}) {
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop instead of an exception, and the
    // two built-in seeds remain.
    for (auto& entry : std::filesystem::directory_iterator(std::string(VELORIN_TEST_ASSETS) + "/" + folder, ec)) {
      std::string text, error;
      if (ReadTextFile(entry.path().string(), text, error)) seeds.push_back(text);
    }
  }
  std::vector<Json> pool;
  for (auto& s : seeds) pool.push_back(Json::parse(s));
  // The undamaged seeds go first, so that a later failure comes from a mutation. An empty result
  // also covers a refusal with complete faults, which is what a scene gets when it is tried as a
  // template.
  for (auto& s : seeds) ASSERT_EQ(FuzzSceneLoaderOnce(types, s), "") << s;

  // VELORIN_FUZZ_SEED and VELORIN_FUZZ_INPUTS run another stretch by hand.
  const char* seedText = std::getenv("VELORIN_FUZZ_SEED");
  const char* inputsText = std::getenv("VELORIN_FUZZ_INPUTS");
  std::mt19937 rng(seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : 20240611u);
  const int kInputs = inputsText ? std::atoi(inputsText) : 3000;
  // A run of up to 3000 inputs stops after a minute, a longer one after an hour. Reaching the
  // limit is no failure; run then holds the number of inputs tried.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kInputs > 3000 ? 3600 : 60);
  int loaded = 0, run = 0;
  for (; run < kInputs && std::chrono::steady_clock::now() < deadline; ++run) {
    const std::string& seed = seeds[rng() % seeds.size()];
    std::string input;
    if (rng() % 2) {
      // Parsed again each time, because MutateTree changes the document in place.
      Json doc = Json::parse(seed);
      for (int m = 1 + int(rng() % 3); m > 0; --m) MutateTree(doc, rng, pool);
      // The tokens can bring invalid UTF-8 into a string, and by default dump throws on that.
      // Replacing the bad bytes keeps the input usable.
      input = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    } else {
      input = MutateBytes(seed, rng);
    }
    std::string problem = FuzzSceneLoaderOnce(types, input);
    // Prints the whole input, so that a failing case can be tried alone.
    ASSERT_EQ(problem, "") << "input " << run << ":\n" << input;
    SceneLoader loader(types);
    if (loader.Check("x", input, DocumentKind::Scene).ok() || loader.Check("x", input, DocumentKind::Template).ok())
      ++loaded;
  }
  std::printf("%d inputs, %d of them loadable\n", run, loaded);
  // More than one input in twenty must load, so 3000 inputs need at least 151. If nearly all were
  // refused, saving and loading again would hardly be tested. With no inputs at all this fails,
  // since 0 is not greater than 0.
  EXPECT_GT(loaded * 20, run) << "the mutations should leave a good share of files loadable";
  // Layers and tags outlive this test, so they are cleared for others in the same process.
  Layers::Reset();
  Tags::Reset();
  Log::SetConsole(true);
}

}  // namespace
}  // namespace engine::testing
