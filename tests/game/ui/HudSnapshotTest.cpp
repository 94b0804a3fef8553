// The shipped HUD drawn on the CPU in the middle of play: each
// button that should be on screen leaves ink in its rectangle, the hidden
// ones leave none, and the aimed object's name can be read. The picture is
// written to the test's temporary folder to look at.

#include <gtest/gtest.h>

#include <iostream>

#include "../../engine/ui/SoftwareRasterizer.h"
#include "HudFixture.h"
#include "engine/core/PngFile.h"
#include "engine/text/Localization.h"
#include "engine/ui/ImageFile.h"
#include "engine/ui/Text.h"
#include "game/ui/MessagesManager.h"

namespace velorin::test {
namespace {

const engine::Color kBackground{0.35f, 0.42f, 0.38f, 1};  // a mid grey-green, like a lawn at dusk

class HudSnapshotTest : public HudFixture {};

// Pixels in an element's rectangle that differ from the background.
int Ink(const engine::Image& image, engine::GameObject* o) {
  engine::Rect2D r = engine::ui::RectTransform::Of(o)->ScreenRect();
  int all = int(r.width) * int(r.height);
  return all - engine::testing::CountPixels(image, r, kBackground, 0.02f);
}

TEST_F(HudSnapshotTest, TheHudInPlayShowsItsButtonsAndTheTargetsName) {
  engine::Localization::Get(*engine).SetCurrentLanguage("English");
  // Half the reference size: the canvas scales, and the CPU draws a quarter of the pixels.
  engine->screen().width = 960;
  engine->screen().height = 540;
  SpawnHud();
  hud->Initialize();
  hud->SetInteractableText("Map");
  hud->EnableInteractButton("Take");
  hud->OnTakeItem();
  hud->OnEnableRadar("Rope");
  hud->OnUpdateRadar(4.25f);
  MessagesManager::instance->ShowLocalizedMessage("message_rodnear", 8);
  Run(0.5);
  // Drawn on the CPU for the last frame only: it is slow.
  auto* screen = engine->AddSystem(std::make_unique<engine::testing::CpuScreen>(*engine));
  screen->clearColor = kBackground;
  Frames(1);
  ASSERT_TRUE(warnings.empty()) << warnings.front();

  const engine::Image& image = screen->image;
  std::string error, path = ::testing::TempDir() + "velorin_hud.png";
  ASSERT_TRUE(engine::WritePng(path, image, &error)) << error;
  std::cout << "screenshot: " << path << "\n";

  for (auto* shown :
       {hud->joystick.get(), hud->crawlButton.get(), hud->pauseButton.get(), hud->hintsButton.get(),
        hud->dropButton.get(), hud->interactButton.get(), hud->radarUI.get(), hud->interactableTxt->gameObject()})
    EXPECT_GT(Ink(image, shown), 300) << shown->name() << " is drawn";
  for (auto* hidden : {hud->hideButton.get(), hud->shootButton.get(), hud->leaveCarButton.get()})
    EXPECT_EQ(Ink(image, hidden), 0) << hidden->name() << " is not drawn";
  EXPECT_TRUE(MessagesManager::instance->panelActive());
}

}  // namespace
}  // namespace velorin::test
