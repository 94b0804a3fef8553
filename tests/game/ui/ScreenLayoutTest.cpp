// Every screen of the shipped interface (the menu, its windows, the HUD, the
// pause and game-over windows of the locations) at
// the window and phone sizes we ship for, in each of the seven languages:
// no control reaches outside the screen or under another one, each is large
// enough for a finger (120 units, 48 dp on a 1080-pixel phone), and every
// label fits its box without a word broken.

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ui/GameUIManager.h"

namespace velorin::test {
namespace {

// In canvas units, so CheckScreen multiplies it by the canvas scale before comparing it with
// pixels.
constexpr float kTouchUnits = 120;

struct Size {
  int width, height;
};
// The shapes run from 4:3 (1024x768, 1.33) to 1600x720 (2.22), so layouts are tried both narrow
// and very wide.
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {1600, 720}, {1024, 768}};
const char* const kLanguages[] = {"English", "Spanish", "Russian", "Portuguese", "German", "Chinese", "French"};

// Rectangles overlap only if they do so on both axes by more than the slack. With a from 0 to 100,
// a neighbour starting at 99.5 passes (99.5 + 0.5 is not below 100), while one starting at 99
// overlaps.
bool Overlap(const engine::Rect2D& a, const engine::Rect2D& b) {
  constexpr float slack = 0.5f;
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
         b.y + slack < a.y + a.height;
}

bool Inside(const engine::Rect2D& r, int w, int h) {
  return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= float(w) + 0.5f && r.y + r.height <= float(h) + 0.5f;
}

std::string Describe(const engine::Rect2D& r) {
  return engine::Str(r.x, ",", r.y, " ", r.width, "x", r.height);
}

class ScreenLayoutTest : public MenuFixture {
 protected:
  // One screen: the objects under `root` that are shown, leaving out those under `skip`.
  void CheckScreen(const std::string& screen, engine::GameObject* root, const std::vector<engine::GameObject*>& skip) {
    // A fatal failure returns from this helper only; the calling test carries on after the call.
    ASSERT_NE(root, nullptr) << screen;
    // Callers change the screen size, the language and the active objects just before the call, so
    // rectangles read without this frame would be out of date.
    engine->Step(kFrame);  // lays out and translates
    const int w = engine->screen().width, h = engine->screen().height;
    // An object is left out if it is one of the skipped roots or lies anywhere beneath one.
    auto skipped = [&](engine::GameObject* o) {
      for (engine::GameObject* s : skip)
        if (o == s || o->transform()->IsChildOf(s->transform())) return true;
      return false;
    };
    std::vector<std::pair<engine::GameObject*, engine::Rect2D>> controls;
    for (engine::ui::Selectable* c : engine->FindObjectsOfType<engine::ui::Selectable>()) {
      engine::GameObject* o = c->gameObject();
      if (!o->transform()->IsChildOf(root->transform()) || skipped(o)) continue;
      auto* rect = o->GetComponent<engine::ui::RectTransform>();
      engine::Rect2D r = rect->ScreenRect();
      // The limit follows the scale of the control's own canvas: at a factor of 0.5 a control
      // needs 120 * 0.5 - 0.5 = 59.5 pixels on its shorter side.
      const float minimum = kTouchUnits * rect->rootCanvas()->scaleFactor() - 0.5f;
      EXPECT_TRUE(Inside(r, w, h)) << screen << ": " << o->name() << " at " << Describe(r) << " is off the screen";
      EXPECT_GE(std::min(r.width, r.height), minimum) << screen << ": " << o->name() << " is too small for a finger";
      controls.emplace_back(o, r);
    }
    // Without this, a screen that showed no controls would pass the size and overlap checks with
    // nothing tested.
    EXPECT_FALSE(controls.empty()) << screen;
    // Starting j after i compares each pair once and never a control with itself: 5 controls give
    // 10 pairs.
    for (std::size_t i = 0; i < controls.size(); ++i)
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(Overlap(controls[i].second, controls[j].second))
            << screen << ": " << controls[i].first->name() << " and " << controls[j].first->name() << " overlap";
    for (engine::ui::Text* t : engine->FindObjectsOfType<engine::ui::Text>()) {
      engine::GameObject* o = t->gameObject();
      if (!o->transform()->IsChildOf(root->transform()) || skipped(o) || t->text.empty()) continue;
      auto* rect = o->GetComponent<engine::ui::RectTransform>();
      // The text is laid out in the box's own size, whereas the check after it uses the box's
      // place on the screen.
      EXPECT_TRUE(t->Layout(rect->size()).fits)
          << screen << ": \"" << t->text << "\" (" << o->name() << ") is cut or runs out of its box";
      EXPECT_TRUE(Inside(rect->ScreenRect(), w, h)) << screen << ": \"" << t->text << "\" is off the screen";
    }
  }
};

TEST_F(ScreenLayoutTest, EveryScreenFitsAtEachSizeInEachLanguage) {
  engine::GameObject* menu = Named("Menu");
  const char* windows[] = {"PlayWindow", "SettingsWindow", "LanguageWindow", "CreditsWindow"};
  std::vector<engine::GameObject*> all;
  for (const char* name : windows) all.push_back(Named(name));
  GameUIManager* hud = GameUIManager::instance;
  ASSERT_NE(hud, nullptr);
  // Every control that can be on screen at once during play (the recharge
  // button takes the shoot button's place; the skip button shows alone).
  const std::vector<engine::Handle<engine::GameObject>> playControls = {
      hud->joystick,    hud->interactButton, hud->crawlButton, hud->dropButton, hud->hideButton,
      hud->shootButton, hud->leaveCarButton, hud->pauseButton, hud->hintsButton};

  // 5 sizes by 7 languages give 35 rounds of 7 screens each: the menu, four windows, the HUD and
  // the skip button.
  for (const Size& size : kSizes) {
    engine->screen().width = size.width;
    engine->screen().height = size.height;
    for (const char* language : kLanguages) {
      engine::Localization::current()->SetCurrentLanguage(language);
      const std::string where = engine::Str(size.width, "x", size.height, " ", language);
      CheckScreen(where + " menu", menu, all);
      for (engine::GameObject* window : all) {
        // Switched on directly and not by its event key, then off again, so that one window shows
        // at a time and the next round's menu check starts with them hidden.
        window->SetActive(true);
        std::vector<engine::GameObject*> others;
        CheckScreen(where + " " + window->name(), window, others);
        window->SetActive(false);
      }
      hud->gameUIContent->SetActive(true);
      for (auto& c : playControls) c->SetActive(true);
      // It shares the shoot button's place, so leaving it on would report an overlap that play
      // does not produce.
      hud->rechargeWeaponVideoButton->SetActive(false);
      CheckScreen(where + " HUD", hud->gameUIContent.get(), {});
      hud->gameUIContent->SetActive(false);
      hud->skipIntroButton->SetActive(true);
      CheckScreen(where + " skip", hud->skipIntroButton.get(), {});
      hud->skipIntroButton->SetActive(false);
    }
  }
}

TEST_F(ScreenLayoutTest, ThePauseAndGameOverWindowsFitAtEachSizeInEachLanguage) {
  const std::pair<int, const char*> windows[] = {{3, "PauseWindow"}, {8, "GameOverWindow"}};
  for (auto [buildIndex, name] : windows) {
    engine->scenes().LoadScene(buildIndex);
    // Gives the loaded scene a frame before its window is looked up by name. The lookup is
    // repeated for each scene because each has a window of its own.
    engine->Step(kFrame);
    engine::GameObject* window = Named(name);
    ASSERT_NE(window, nullptr) << name;
    window->SetActive(true);
    for (const Size& size : kSizes) {
      engine->screen().width = size.width;
      engine->screen().height = size.height;
      for (const char* language : kLanguages) {
        engine::Localization::current()->SetCurrentLanguage(language);
        CheckScreen(engine::Str(size.width, "x", size.height, " ", language, " ", name), window, {});
      }
    }
  }
}

}  // namespace
}  // namespace velorin::test
