// The game's sound library (assets/audio): it loads cleanly, every clip and
// song is there and sounds, and every sound-group, bus and playlist name the
// game uses (in code, in scene data, or in the list below) is defined.

#include "engine/audio/SoundLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "SoundNameScanner.h"
#include "engine/audio/AudioDecoder.h"

namespace velorin::testing {
namespace {

namespace fs = std::filesystem;
using engine::SoundLibrary;

// Used both to load the library and to leave this file out of the search for used names.
const std::string kLibrary = std::string(VELORIN_TEST_ASSETS) + "/audio/sounds.json";

// Names the game's systems play, stop or start by name.
const std::vector<std::string> kGroups = {
    // interface
    "click_button", "click_switch", "hints_notification",
    // the player and the start room
    "player_scream", "grab_item", "hardSurface_step", "stones_step", "grass_step", "open_window", "put_map", "put_rope",
    // Rod
    "rod_laugh", "rod_rude_laugh", "rod_talk", "rod_singing", "rod_rude_talk", "rod_talk_sleep", "rod_snore",
    "rod_talk_awake", "rod_look", "rod_pain", "hit_strong", "attack",
    // weapons, kart, van
    "slingshot", "paintshoot", "painthit", "fill_combustible", "kart_break_wood", "van_music",
    // puzzles of the locations
    "machine_gun", "machine_coin", "machine_button", "use_insulating_tape", "break_cristal", "cut_wire", "break_floor",
    "grant_access", "deny_access", "use_lever", "check_bin", "use_oil", "torque_compuerta", "hit_compuerta",
    "remove_nail", "fall_wood", "drag_wood"};
// These must be defined, and a later test also asks for at least three songs in each.
const std::vector<std::string> kPlaylists = {"Menu", "Game", "Chase"};
const std::vector<std::string> kBuses = {"ROD"};
const std::vector<std::string> kLanguages = {"Spanish", "Russian", "Portuguese", "German", "Chinese", "French"};

// Turns each loading problem into a non-fatal failure of the calling test and still returns the
// library, so the remaining checks run on whatever was loaded.
SoundLibrary LoadLibrary() {
  std::vector<std::string> errors;
  SoundLibrary lib = SoundLibrary::Load(kLibrary, errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  return lib;
}

// A file that cannot be opened gives an empty string. For scene data that then shows up as invalid
// JSON.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GameSoundLibrary, LoadsWithoutProblems) {
  const SoundLibrary lib = LoadLibrary();
  // Only a lower bound on the count. Whether the right names are there is checked in
  // DefinesEveryNameTheGameUses.
  EXPECT_GE(lib.groups().size(), kGroups.size());
}

TEST(GameSoundLibrary, EveryClipAndSongIsThereAndAudible) {
  const SoundLibrary lib = LoadLibrary();
  // A clip that does not decode is reported and left, and the loops go on, so one run lists all
  // the bad files.
  auto check = [](const std::string& owner, const std::string& path, double minSeconds) {
    engine::DecodedSound sound;
    std::string error;
    if (!engine::DecodeFile(path, sound, error)) {
      ADD_FAILURE() << owner << ": " << error;
      return;
    }
    // The loudest sample by magnitude, so a swing to -4000 counts as 4000 and passes the limit of
    // 3000. Starting at zero means that a file with no samples at all fails the loudness check
    // too.
    int peak = 0;
    for (auto s : sound.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GE(sound.seconds(), minSeconds) << owner << ": " << path;
    EXPECT_GT(peak, 3000) << owner << ": " << path << " is silent or nearly";
  };
  int clips = 0;
  // Clips shared by all languages and clips of one language are held apart, so both need a pass.
  // Effects may be as short as 0.02 seconds, while playlist songs must last 20.
  for (const auto& g : lib.groups()) {
    for (const auto& c : g.clips) check(g.name, c, 0.02), ++clips;
    for (const auto& [language, list] : g.languageClips)
      for (const auto& c : list) check(g.name + " (" + language + ")", c, 0.02), ++clips;
  }
  for (const auto& p : lib.playlists())
    for (const auto& s : p.songs) check("playlist " + p.name, s, 20.0), ++clips;
  // Without this, a library with no clips at all would pass, as the loops would have nothing to
  // check.
  EXPECT_GT(clips, 0);
}

TEST(GameSoundLibrary, DefinesEveryNameTheGameUses) {
  const SoundLibrary lib = LoadLibrary();
  // Names from the lists above, from the game's sources and from the JSON assets are gathered here
  // first and checked in one loop. `where` keeps the origin of each for the failure message.
  std::vector<SoundUse> uses;
  for (const auto& g : kGroups) uses.push_back({SoundUse::Group, g, "the game's list"});
  for (const auto& p : kPlaylists) uses.push_back({SoundUse::Playlist, p, "the game's list"});
  for (const auto& b : kBuses) uses.push_back({SoundUse::Bus, b, "the game's list"});

  const fs::path root = fs::path(VELORIN_SOURCE_DIR);
  for (const auto& e : fs::recursive_directory_iterator(root / "game")) {
    const auto ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h"))
      for (auto& u : ScanCode(ReadText(e.path()), e.path().string())) uses.push_back(u);
  }
  for (const auto& e : fs::recursive_directory_iterator(fs::path(VELORIN_TEST_ASSETS))) {
    // The library itself is skipped because it defines names rather than using them.
    // fs::equivalent compares the actual files, so a different spelling of the path does not
    // matter, and it is reached only for regular .json files.
    if (!e.is_regular_file() || e.path().extension() != ".json" || fs::equivalent(e.path(), kLibrary)) continue;
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, which
    // is reported below before the scan moves on to the next file.
    auto json = nlohmann::json::parse(ReadText(e.path()), nullptr, false);
    if (json.is_discarded()) {
      ADD_FAILURE() << e.path() << " is not valid JSON";
      continue;
    }
    ScanJson(json, e.path().string(), uses);
  }

  for (const auto& u : uses) {
    // The kind picks the table to search, so a playlist name does not count as defined because a
    // sound group shares it. Bus is the remaining case.
    const bool defined = u.kind == SoundUse::Group      ? lib.FindGroup(u.name) != nullptr
                         : u.kind == SoundUse::Playlist ? lib.FindPlaylist(u.name) != nullptr
                                                        : lib.FindBus(u.name) != nullptr;
    const char* kind = u.kind == SoundUse::Group ? "sound group" : u.kind == SoundUse::Playlist ? "playlist" : "bus";
    EXPECT_TRUE(defined) << kind << " '" << u.name << "' used in " << u.where << " is not defined in " << kLibrary;
  }
}

TEST(GameSoundLibrary, MusicPlaylistsHaveSeveralSongsAndRodSpeaksEveryLanguage) {
  const SoundLibrary lib = LoadLibrary();
  for (const auto& name : kPlaylists) {
    const auto* p = lib.FindPlaylist(name);
    // The null test comes first, so a missing playlist fails with the message instead of being
    // dereferenced.
    EXPECT_TRUE(p && p->songs.size() >= 3) << name << " needs several songs";
  }
  for (const auto& g : lib.groups()) {
    // Snoring has no words, so `rod_snore` needs neither the language clips nor, in this test, the
    // ROD bus. The other groups starting with `rod_` need both.
    if (!g.name.starts_with("rod_") || g.name == "rod_snore") continue;
    EXPECT_EQ(g.bus, "ROD") << g.name;
    for (const auto& language : kLanguages)
      EXPECT_TRUE(g.languageClips.count(language)) << g.name << " has no " << language << " lines";
  }
}

struct ScanCase {
  const char* text;
  std::vector<std::string> names;
};

// The last two cases must find nothing: `soundVolumeKey` is not one of the field names the
// patterns know, and `PlaySound2D(name)` passes a variable, whose value cannot be read from the
// text.
TEST(SoundNameScanner, FindsNamesInAudioCallsAndSoundFields) {
  const std::vector<ScanCase> cases = {
      {R"(audio->PlaySound3DAtTransform("open_window", window);)", {"open_window"}},
      {R"(AudioManager::instance->PlaySound2D( "player_scream" ))", {"player_scream"}},
      {R"(audio.StopBus("ROD"); audio.StopAllOfSound("rod_snore");)", {"rod_snore", "ROD"}},
      {R"(music.StartPlaylist("Chase", true);)", {"Chase"}},
      {R"(std::string soundName = "click_button";)", {"click_button"}},
      {R"(std::string openSoundClip{"door_open"};)", {"door_open"}},
      {R"(std::string playlistName = "Game";)", {"Game"}},
      {R"(const char* soundVolumeKey = "sound_volume"; Log("play sound");)", {}},
      {R"(PlaySound2D(name);)", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    for (const auto& u : ScanCode(c.text, "x")) found.push_back(u.name);
    // ScanCode reports pattern by pattern, not in text order: in the third case `rod_snore` comes
    // out before `ROD`, though it stands later in the line. Sorting both sides makes the order
    // irrelevant.
    std::sort(found.begin(), found.end());
    auto want = c.names;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(found, want) << c.text;
  }
}

TEST(SoundNameScanner, FindsNamesUnderSoundKeysInSceneData) {
  // Covers what ScanJson must pass over as well as find: the empty `closeSoundClip` is dropped,
  // `soundVolumeKey` is ruled out as a volume and settings key, and the `sounds` list yields one
  // use per entry. The components sit inside nested arrays and objects, so the scan has to descend
  // to reach them.
  const auto scene = nlohmann::json::parse(R"({
    "objects": [ { "components": [
      { "type": "DoorBehaviour", "openSoundClip": "door_open", "closeSoundClip": "", "tryOpenSoundClip": "door_locked" },
      { "type": "CustomAmbientAudio", "ambient_sound_name": "ambient_park", "fadeInTime": 2 },
      { "type": "GamePlayController", "playlistName": "Game", "soundVolumeKey": "sound_volume" },
      { "type": "PuzleItemBehaviour", "collisionSound": "impact_metal", "sounds": ["a", "b"] } ] } ] })");
  std::vector<SoundUse> uses;
  ScanJson(scene, "scene.json", uses);
  std::set<std::string> groups, playlists;
  // The conditional yields a reference to one of the two sets, so the name is inserted into the
  // set itself and not into a copy.
  for (const auto& u : uses) (u.kind == SoundUse::Playlist ? playlists : groups).insert(u.name);
  EXPECT_EQ(groups, (std::set<std::string>{"door_open", "door_locked", "ambient_park", "impact_metal", "a", "b"}));
  EXPECT_EQ(playlists, std::set<std::string>{"Game"});
}

}  // namespace
}  // namespace velorin::testing
