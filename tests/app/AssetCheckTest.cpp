/*
 * Runs RunAssetCheck over the shipped assets and over damaged copies of them, and compares the
 * exit code, the fault lines and the summary. Damage is done in a copy under the test's temporary
 * folder, so the shipped files stay as they are. Edit makes the small text changes, while other
 * cases delete, append, link or copy files. Layers and tags are shared by the whole process, so
 * they are reset between checks.
 */
#include "app/AssetCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Tags.h"

namespace velorin::app {
namespace {

namespace fs = std::filesystem;

// The console log is silenced for the length of a test and switched back on afterwards, so that
// later tests in the process log as usual.
struct AssetCheck : ::testing::Test {
  void SetUp() override { engine::Log::SetConsole(false); }
  void TearDown() override {
    engine::Layers::Reset();
    engine::Tags::Reset();
    engine::Log::SetConsole(true);
  }
};

TEST_F(AssetCheck, TheShippedAssetsPassAndExitZero) {
  std::ostringstream out, summary;
  EXPECT_EQ(RunAssetCheck(VELORIN_TEST_ASSETS, out, summary), 0);
  EXPECT_EQ(out.str(), "");
  // The leading space matters: without it "10 faults" would match as well.
  EXPECT_NE(summary.str().find(" 0 faults"), std::string::npos) << summary.str();
}

TEST_F(AssetCheck, EachFaultIsOneLineAndTheExitCodeIsOne) {
  fs::path dir = fs::path(::testing::TempDir()) / "velorin_check_assets";
  // Leftovers of an interrupted run would make the copy below throw, since it does not ask to
  // overwrite existing files.
  fs::remove_all(dir);
  fs::copy(VELORIN_TEST_ASSETS, dir, fs::copy_options::recursive);
  // Two faults in one object: a tag that is not defined and a string where a number belongs. Both
  // must be reported, so the check may not stop at the first.
  std::ofstream(dir / "scenes/Caseta.json")
      << R"({"kind": "scene", "version": 1, "objects": [{"name": "Caseta", "children": [{"name": "Floor",
         "tag": "Lava", "components": [{"type": "Marker", "fields": {"radius": "big"}}]}]}]})";
  fs::remove(dir / "scenes/Parque.json");
  std::ofstream(dir / "audio/sounds.json") << R"({"groups": [], "buses": [], "playlists": [], "extra": 1})";
  std::ostringstream out, summary;
  EXPECT_EQ(RunAssetCheck(dir.string(), out, summary), 1);
  const std::string d = dir.string();
  // The whole output is compared, which fixes the order as well as the wording: the scenes' faults
  // come first, the sound bank's last.
  EXPECT_EQ(out.str(), d +
                           "/scenes/Caseta.json: Caseta/Floor: the tag \"Lava\" is not defined (the project file lists "
                           "the tags)\n" +
                           d + "/scenes/Caseta.json: Caseta/Floor: Marker.radius: expected a number, got \"big\"\n" +
                           d + "/scenes/Parque.json: (file): the game loads this scene, but it is missing\n" + d +
                           "/audio/sounds.json: top level: unknown field 'extra'\n")
      << "the sound bank is checked too";
  // Two from Caseta, one for the missing Parque and one from the sound bank make 4.
  EXPECT_NE(summary.str().find(" 4 faults"), std::string::npos) << summary.str();
  fs::remove_all(dir);
}

// Replaces the first `from` in a file with `to`.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
  // Reading and writing in binary keeps line endings as they are, so nothing but the matched text
  // changes.
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  in.close();
  std::size_t at = text.find(from);
  // A failed ASSERT leaves only this function. The file then stays unedited and the test goes on,
  // but it is already marked as failed.
  ASSERT_NE(at, std::string::npos) << file << " has no " << from;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Each case does one kind of damage to a fresh copy and lists fragments that must appear somewhere
// in the output. The fragments are searched for separately, so their order is not checked.
TEST_F(AssetCheck, EveryFileADataFileNamesIsCheckedAsTheGameWouldMeetIt) {
  // This exact text has to occur in both Barrio.json and Menu.json, or Edit fails the case that
  // needs it.
  const std::string play = "\"sprite\": \"ui/icon_play.png\"";
  struct Case {
    const char* name;
    std::function<void(const fs::path& assets)> damage;
    std::vector<std::string> says;  // the fault lines, after the folder
  };
  // Details that depend on the content of the assets, such as the sound group's name or the row's
  // line number, are left out of the expected fragments.
  const Case cases[] = {
      {"a missing sprite",
       [&](const fs::path& a) { Edit(a / "scenes/Barrio.json", play, "\"sprite\": \"ui/nope.png\""); },
       {"/scenes/Barrio.json: ", "/Icon: Image.sprite: sprite 'ui/nope.png' is missing"}},
      {"an absolute sprite path",
       [&](const fs::path& a) { Edit(a / "scenes/Barrio.json", play, "\"sprite\": \"/etc/hostname\""); },
       {"Image.sprite: sprite '/etc/hostname' is refused: the path must be relative to the assets folder"}},
      {"a sprite path with ..",
       [&](const fs::path& a) { Edit(a / "scenes/Menu.json", play, "\"sprite\": \"../ui/icon_play.png\""); },
       {"/scenes/Menu.json: ", "Image.sprite: sprite '../ui/icon_play.png' is refused"}},
      {"a deleted sound clip",
       [](const fs::path& a) { fs::remove(a / "audio/voice/zh/rod_pain_1.ogg"); },
       {"/audio/sounds.json: group '", "language 'Chinese': clip 'audio/voice/zh/rod_pain_1.ogg' is missing"}},
      {"a broken row of the terms table",
       [](const fs::path& a) { std::ofstream(a / "localization/terms.csv", std::ios::app) << "half_a_row,Hello\n"; },
       {"/localization/terms.csv: line ", ": the row of 'half_a_row' has 2"}},
      {"a link out of the assets folder",
       [](const fs::path& a) { fs::create_symlink("/etc/hostname", a / "ui/outside.png"); },
       {"/ui/outside.png: (file): a symbolic link that leads out of the assets folder"}},
      {"a sprite through a link out",
       [&](const fs::path& a) {
         // The link alone is the previous case. Here a sprite also names it, and the fault must be
         // reported at that Image.sprite field.
         fs::create_symlink("/etc/hostname", a / "ui/outside.png");
         Edit(a / "scenes/Barrio.json", play, "\"sprite\": \"ui/outside.png\"");
       },
       {"Image.sprite: sprite 'ui/outside.png' leads out of the assets folder through a link"}},
      {"a scene whose baked navigation mesh is of another scene",
       [](const fs::path& a) {
         // Barrio still has a mesh file after this, but one baked for Caseta, so the expected
         // fault is "stale" and not "no baked mesh".
         fs::copy_file(a / "navmeshes/Caseta.navmesh", a / "navmeshes/Barrio.navmesh",
                       fs::copy_options::overwrite_existing);
       },
       {"/scenes/Barrio.json: Navigation: baked navigation mesh navmeshes/Barrio.navmesh: it is stale",
        "rebake with: velorin --bake-navmeshes"}},
      {"a scene without its baked navigation mesh",
       [](const fs::path& a) { fs::remove(a / "navmeshes/Parque.navmesh"); },
       {"/scenes/Parque.json: Navigation: baked navigation mesh navmeshes/Parque.navmesh: there is no baked mesh"}},
  };
  const fs::path dir = fs::path(::testing::TempDir()) / "velorin_check_references";
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::copy(VELORIN_TEST_ASSETS, dir, fs::copy_options::recursive);
    c.damage(dir);
    std::ostringstream out, summary;
    // EXPECT lets the remaining cases run after a failure; the case's name in the message tells
    // which one it was.
    EXPECT_EQ(RunAssetCheck(dir.string(), out, summary), 1) << c.name << "\n" << out.str();
    for (const std::string& part : c.says)
      EXPECT_NE(out.str().find(part), std::string::npos) << c.name << ": no '" << part << "' in\n" << out.str();
    // TearDown runs once, after the whole loop, so the layers and tags of one case must be cleared
    // here before the next.
    engine::Layers::Reset();
    engine::Tags::Reset();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velorin::app
