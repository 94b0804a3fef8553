/*
 * Feeds JSON text to SoundLibrary::Parse and checks both of its results, the library and the list
 * of error strings. One test reads a valid document field by field; a table of faulty documents
 * then drives a single parameterised test in which each fault must give exactly one error and
 * leave a known number of groups. Load is tried only on a path that does not exist. Clip paths are
 * joined as text and need not exist, so no sound files are written.
 */
#include "engine/audio/SoundLibrary.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

TEST(SoundLibrary, ReadsEveryFieldAndResolvesClipsAgainstItsFolder) {
  std::vector<std::string> errors;
  const auto lib = SoundLibrary::Parse(R"({
    "buses": [ { "name": "ROD", "volume": 0.8 } ],
    "groups": [
      { "name": "rod_laugh", "clips": ["voice/en/laugh_1.ogg", "voice/en/laugh_2.ogg"],
        "languages": { "Spanish": ["voice/es/laugh_1.ogg"] }, "volume": 0.9, "pitchVariation": 0.1,
        "spatial": true, "minDistance": 2, "maxDistance": 20, "bus": "ROD", "loop": true,
        "caption": "caption_rod_laugh" },
      { "name": "click_button", "clips": ["ui/click.ogg"], "spatial": false }
    ],
    "playlists": [ { "name": "Menu", "songs": ["music/a.ogg", "music/b.ogg"], "shuffle": true, "loop": false } ]
  })",
                                       "sounds.json", "/game/audio", errors);
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
  const SoundGroup* laugh = lib.FindGroup("rod_laugh");
  ASSERT_NE(laugh, nullptr);
  EXPECT_EQ(laugh->clips,
            (std::vector<std::string>{"/game/audio/voice/en/laugh_1.ogg", "/game/audio/voice/en/laugh_2.ogg"}));
  // A language's list replaces the default one instead of adding to it: one clip here, not three.
  EXPECT_EQ(laugh->ClipsFor("Spanish"), std::vector<std::string>{"/game/audio/voice/es/laugh_1.ogg"});
  // A language without a list of its own falls back to the default clips.
  EXPECT_EQ(laugh->ClipsFor("French"), laugh->clips);
  EXPECT_FLOAT_EQ(laugh->volume, 0.9f);
  EXPECT_FLOAT_EQ(laugh->pitchVariation, 0.1f);
  EXPECT_TRUE(laugh->spatial);
  EXPECT_FLOAT_EQ(laugh->minDistance, 2);
  EXPECT_FLOAT_EQ(laugh->maxDistance, 20);
  EXPECT_EQ(laugh->bus, "ROD");
  EXPECT_TRUE(laugh->loop);
  EXPECT_EQ(laugh->caption, "caption_rod_laugh");

  const SoundGroup* click = lib.FindGroup("click_button");
  ASSERT_NE(click, nullptr);
  // This group gives little more than its name and clips, so the checks from here on pin the
  // defaults: volume 1, no loop, and empty strings for bus and caption.
  EXPECT_FALSE(click->spatial);
  EXPECT_EQ(click->bus, "");
  EXPECT_FLOAT_EQ(click->volume, 1.0f);
  EXPECT_FALSE(click->loop);
  EXPECT_EQ(click->caption, "");

  ASSERT_NE(lib.FindBus("ROD"), nullptr);
  EXPECT_FLOAT_EQ(lib.FindBus("ROD")->volume, 0.8f);
  const Playlist* menu = lib.FindPlaylist("Menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->songs.size(), 2u);
  EXPECT_TRUE(menu->shuffle);
  EXPECT_FALSE(menu->loop);
  // Groups and playlists are looked up separately, so a playlist's name finds no group and the two
  // kinds may share one.
  EXPECT_EQ(lib.FindGroup("Menu"), nullptr);
}

// One faulty document and what the fault may cost. groupsKept tells a fault that drops its group
// from one that is only reported.
struct BadCase {
  const char* what;
  const char* json;
  const char* message;  // part of the one error expected
  int groupsKept;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in BadCase's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.what;
}

class SoundLibraryErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SoundLibraryErrors, NameTheFileTheEntryAndTheFault) {
  const BadCase& c = GetParam();
  std::vector<std::string> errors;
  const auto lib = SoundLibrary::Parse(c.json, "sounds.json", "/a", errors);
  // Exactly one error: a fault must not set off others further on, such as a dropped group being
  // reported again for its remaining fields. ASSERT guards the indexing below.
  ASSERT_EQ(errors.size(), 1u) << c.what;
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(errors[0].rfind("sounds.json: ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  // A faulty document still gives a usable library: the sound groups beside the bad one stay, as
  // group 'b' does in the "no clips" case.
  EXPECT_EQ(int(lib.groups().size()), c.groupsKept) << c.what;
}

// A missing name or an unusable clip list drops the group, while a bad optional field is reported
// and the group stays: volume 3 keeps 1 group. Paths are judged one by one: "../../etc/passwd"
// beside "a.ogg" keeps the group, but a lone absolute path leaves it with no clips and gives 0. Of
// two groups with one name, one remains. Entries without a name are reported by position, counted
// from 1. The playlist case keeps 0 groups because its document has none.
INSTANTIATE_TEST_SUITE_P(
    SoundLibrary, SoundLibraryErrors,
    ::testing::Values(
        BadCase{"not JSON", R"({ "groups": [ )", "is not valid JSON", 0},
        BadCase{"not an object", R"([1, 2])", "must hold a JSON object", 0},
        BadCase{"no clips", R"({ "groups": [ { "name": "a" }, { "name": "b", "clips": ["b.ogg"] } ] })",
                "group 'a': needs a non-empty list of clips", 1},
        BadCase{"empty clips", R"({ "groups": [ { "name": "a", "clips": [] } ] })", "needs a non-empty list", 0},
        BadCase{"no name", R"({ "groups": [ { "clips": ["a.ogg"] } ] })", "group #1: needs a non-empty \"name\"", 0},
        BadCase{"twice",
                R"({ "groups": [ { "name": "a", "clips": ["a.ogg"] }, { "name": "a", "clips": ["b.ogg"] } ] })",
                "group 'a': is defined twice", 1},
        BadCase{"unknown bus", R"({ "groups": [ { "name": "a", "clips": ["a.ogg"], "bus": "ROD" } ] })",
                "bus 'ROD' is not among the buses", 1},
        BadCase{"leaves the folder", R"({ "groups": [ { "name": "a", "clips": ["../../etc/passwd", "a.ogg"] } ] })",
                "must be a path inside the sound folder", 1},
        BadCase{"absolute path", R"({ "groups": [ { "name": "a", "clips": ["/etc/passwd"] } ] })",
                "must be a path inside the sound folder", 0},
        BadCase{"volume out of range", R"({ "groups": [ { "name": "a", "clips": ["a.ogg"], "volume": 3 } ] })",
                "'volume' is 3, outside 0..1", 1},
        BadCase{"a string for a number", R"({ "groups": [ { "name": "a", "clips": ["a.ogg"], "volume": "loud" } ] })",
                "'volume' must be a number", 1},
        BadCase{"misspelt field", R"({ "groups": [ { "name": "a", "clips": ["a.ogg"], "pitchVarition": 0.1 } ] })",
                "unknown field 'pitchVarition'", 1},
        BadCase{"distances reversed",
                R"({ "groups": [ { "name": "a", "clips": ["a.ogg"], "minDistance": 5, "maxDistance": 2 } ] })",
                "'maxDistance' must be greater than 'minDistance'", 1},
        BadCase{"caption not a term", R"({ "groups": [ { "name": "a", "clips": ["a.ogg"], "caption": 3 } ] })",
                "'caption' must be a term key", 1},
        BadCase{"playlist without songs", R"({ "playlists": [ { "name": "Menu", "songs": [] } ] })",
                "playlist 'Menu': needs a non-empty list", 0}));

// Load reports an unreadable file through the same error list and still returns a library, so a
// caller can go on without sound definitions.
TEST(SoundLibrary, AMissingFileGivesAnEmptyLibraryAndNamesTheFile) {
  std::vector<std::string> errors;
  const auto lib = SoundLibrary::Load("/nonexistent/sounds.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/nonexistent/sounds.json"), std::string::npos);
  EXPECT_TRUE(lib.groups().empty());
}

}  // namespace
}  // namespace engine::testing
