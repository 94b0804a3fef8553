#include "app/AssetCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Tags.h"

namespace velorin::app {
namespace {

namespace fs = std::filesystem;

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
  EXPECT_NE(summary.str().find(" 0 faults"), std::string::npos) << summary.str();
}

TEST_F(AssetCheck, EachFaultIsOneLineAndTheExitCodeIsOne) {
  fs::path dir = fs::path(::testing::TempDir()) / "velorin_check_assets";
  fs::remove_all(dir);
  fs::copy(VELORIN_TEST_ASSETS, dir, fs::copy_options::recursive);
  std::ofstream(dir / "scenes/Caseta.json")
      << R"({"kind": "scene", "version": 1, "objects": [{"name": "Caseta", "children": [{"name": "Floor",
         "tag": "Lava", "components": [{"type": "Marker", "fields": {"radius": "big"}}]}]}]})";
  fs::remove(dir / "scenes/Parque.json");
  std::ofstream(dir / "audio/sounds.json") << R"({"groups": [], "buses": [], "playlists": [], "extra": 1})";
  std::ostringstream out, summary;
  EXPECT_EQ(RunAssetCheck(dir.string(), out, summary), 1);
  const std::string d = dir.string();
  EXPECT_EQ(out.str(), d +
                           "/scenes/Caseta.json: Caseta/Floor: the tag \"Lava\" is not defined (the project file lists "
                           "the tags)\n" +
                           d + "/scenes/Caseta.json: Caseta/Floor: Marker.radius: expected a number, got \"big\"\n" +
                           d + "/scenes/Parque.json: (file): the game loads this scene, but it is missing\n" + d +
                           "/audio/sounds.json: top level: unknown field 'extra'\n")
      << "the sound bank is checked too";
  EXPECT_NE(summary.str().find(" 4 faults"), std::string::npos) << summary.str();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velorin::app
