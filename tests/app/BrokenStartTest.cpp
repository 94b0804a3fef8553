// A start that cannot give a game says what is wrong and exits 1 (2 for a
// command line or playtest the game does not understand), instead of
// running an empty scene or a playtest that tests nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRun.h"

namespace velorin::app {
namespace {

namespace fs = std::filesystem;

// Builds a small folder tree for the broken starts and removes it afterwards. The process id in
// its name keeps test processes that run at the same time apart.
class BrokenStart : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velorin-broken-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // An assets folder whose scenes do not build.
    fs::create_directories(dir / "assets/scenes");
    // No component type is called "Nope", so the text is valid JSON but the scene cannot be built.
    const char* broken =
        R"({"kind": "scene", "version": 1, "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
    // Startup is the scene loaded when no --scene is given; Broken is reached by naming it.
    std::ofstream(dir / "assets/scenes/Startup.json") << broken;
    std::ofstream(dir / "assets/scenes/Broken.json") << broken;
    // Sits beside the assets folder, so "../outside.json" seen from there leads to a file that
    // does exist.
    std::ofstream(dir / "outside.json") << "{}";
    std::ofstream(dir / "empty.txt") << "";
    // From the data folder, two steps up is the parent of dir, which is where the first test looks
    // for escaped.png.
    std::ofstream(dir / "escape.txt") << "wait 0.1\nscreenshot ../../escaped.png\n";
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST_F(BrokenStart, EachBrokenStartSaysWhatIsWrongAndExitsNonZero) {
  struct Case {
    std::string args;
    int exitCode;
    std::string says;
  };
  const std::string d = dir.string();
  const std::string assets = "--assets '" + d + "/assets' ";
  const Case cases[] = {
      {"--assets '" + d + "/no-such-folder'", 1, "--assets " + d + "/no-such-folder: no such folder"},
      {assets, 1, "the first scene, 'Startup', failed to build"},
      {assets + "--scene scenes/Broken.json", 1, "the first scene, 'scenes/Broken.json', failed to build"},
      {assets + "--scene ../outside.json", 1, "a scene file must be a path inside the assets folder"},
      {assets + "--scene ../missing.json", 1, "a scene file must be a path inside the assets folder"},
      {assets + "--scene /etc/passwd", 1, "a scene file must be a path inside the assets folder"},
      {"--seed ' -5'", 2, "--seed: ' -5' is not a whole number"},
      {"--play '" + d + "'", 2, d + ": is a folder, not a playtest file"},
      {"--play '" + d + "/empty.txt'", 2, d + "/empty.txt: no commands"},
      {"--play '" + d + "/escape.txt'", 2, "must be a path inside the data folder"},
  };
  for (const Case& c : cases) {
    // The run's data folder is the fixture's own, and the case's arguments come last.
    ProgramRun r = RunVelorin("--headless --seconds 1 --log-level off --data-dir '" + d + "/data' " + c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    // "passed" must not appear either, so a refused playtest cannot read like a successful one.
    EXPECT_EQ(r.output.find("passed"), std::string::npos) << c.args << "\n" << r.output;
  }
  EXPECT_FALSE(fs::exists(dir.parent_path() / "escaped.png"));
}

// The refusal must not reveal whether the file is there: outside.json exists, outside.jsom does
// not, and the two outputs may differ only in the name.
TEST_F(BrokenStart, AScenePathOutsideTheAssetsFolderSaysTheSameWhetherTheFileExistsOrNot) {
  const std::string assets = "--headless --seconds 1 --log-level off --assets '" + dir.string() + "/assets' ";
  ProgramRun there = RunVelorin(assets + "--scene ../outside.json");
  ProgramRun missing = RunVelorin(assets + "--scene ../outside.jsom");
  std::string expected = there.output;
  // "outside.json" is 12 characters long. If the output does not name the file, find returns npos
  // and replace throws, which fails the test.
  expected.replace(expected.find("outside.json"), 12, "outside.jsom");
  EXPECT_EQ(missing.output, expected);
}

}  // namespace
}  // namespace velorin::app
