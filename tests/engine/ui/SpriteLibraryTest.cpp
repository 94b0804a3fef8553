/*
 * Checks sprite loading against two folders: the test assets, where each png in "ui" must load and
 * have visible pixels, and a temporary folder with a damaged picture, where every load must fail.
 * Both tests set the root before the first Load and then read the collected warnings to see what
 * the library reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(UiTest, EveryShippedSpriteLoadsAndStretchableOnesHaveBorders) {
  auto& sprites = ui::SpriteLibrary::Get(*engine);
  sprites.SetRoot(VELORIN_TEST_ASSETS);
  int count = 0;
  for (auto& entry : fs::directory_iterator(fs::path(VELORIN_TEST_ASSETS) / "ui")) {
    if (entry.path().extension() != ".png") continue;
    ++count;
    ui::SpritePtr s = sprites.Load("ui/" + entry.path().filename().string());
    ASSERT_NE(s, nullptr) << entry.path();
    EXPECT_GT(s->texture->width, 0);
    int opaque = 0;
    for (int y = 0; y < s->texture->height; ++y)
      for (int x = 0; x < s->texture->width; ++x) opaque += s->texture->at(x, y)[3] > 128;
    EXPECT_GT(opaque, 0) << entry.path() << " is empty";
  }
  // Guards the loop above, which would check nothing and still pass on an empty folder.
  EXPECT_GE(count, 30);
  ui::SpritePtr panel = sprites.Load("ui/panel_rounded.png");
  EXPECT_EQ(panel->borderLeft, 20);
  EXPECT_EQ(panel->borderBottom, 20);
  EXPECT_FALSE(sprites.Load("ui/icon_pause.png")->hasBorder());
  EXPECT_EQ(sprites.Load("ui/panel_rounded.png"), panel);  // loaded once
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(UiTest, MissingDamagedAndOutsidePicturesAreNamedAndReadAsNothing) {
  fs::path dir = fs::path(::testing::TempDir()) / "velorin_sprites";
  fs::create_directories(dir / "ui");
  // The PNG signature followed by plain text. The temporary stream closes at the end of the
  // statement, so the file is complete before Load reads it.
  std::ofstream(dir / "ui/broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\nnot really";
  std::ofstream(dir / "ui/sprites.json") << R"({"broken.png": {"border": [1, 2]}})";
  auto& sprites = ui::SpriteLibrary::Get(*engine);
  sprites.SetRoot(dir.string());
  EXPECT_EQ(sprites.Load("ui/absent.png"), nullptr);
  EXPECT_EQ(sprites.Load("ui/absent.png"), nullptr);  // one warning, not one per use
  EXPECT_EQ(sprites.Load("ui/broken.png"), nullptr);
  EXPECT_EQ(sprites.Load("../outside.png"), nullptr);
  EXPECT_EQ(sprites.Load("/etc/passwd"), nullptr);
  // One warning for each of the four failing paths. ASSERT stops on a mismatch because the lines
  // below index into the list.
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_NE(warnings[0].find("absent.png: no such file"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("broken.png"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[2].find("inside the assets folder only"), std::string::npos) << warnings[2];
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::testing
