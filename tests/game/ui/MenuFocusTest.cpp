// The menu and each of its windows with the keyboard or a pad alone: the
// focus reaches every button of the window on top by the arrows, and none
// beneath it.

#include <gtest/gtest.h>

#include <set>

#include "MenuFixture.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace velorin::test {
namespace {

class MenuFocusTest : public MenuFixture {
 protected:
  engine::ui::FocusNavigator& focus() { return engine::ui::UISystem::Get(*engine).focus(); }

  // Every control reached from the focus by the four directions.
  std::set<engine::ui::Selectable*> Reachable() {
    std::set<engine::ui::Selectable*> seen;
    std::vector<engine::ui::Selectable*> todo{focus().focused()};
    while (!todo.empty()) {
      engine::ui::Selectable* s = todo.back();
      todo.pop_back();
      if (!s || !seen.insert(s).second) continue;
      for (auto d : {engine::ui::NavigateDirection::Up, engine::ui::NavigateDirection::Down,
                     engine::ui::NavigateDirection::Left, engine::ui::NavigateDirection::Right}) {
        focus().Focus(s);
        if (focus().Move(d)) todo.push_back(focus().focused());
      }
    }
    return seen;
  }
  static bool Inside(const engine::ui::Selectable* s, const engine::GameObject* root) {
    for (const engine::Transform* t = s->transform(); t; t = t->parent())
      if (t->gameObject() == root) return true;
    return false;
  }
};

TEST_F(MenuFocusTest, TheFocusReachesEveryButtonOfTheWindowOnTopAndNoneBelow) {
  struct Case {
    std::vector<const char*> open;  // event keys, in order
    const char* window;             // the window's root object, or the menu
    const char* first;              // where the focus starts
    std::size_t atLeast;            // buttons (and sliders) it must hold
  } cases[] = {
      {{}, "Menu", "PlayButton", 5},
      {{"playsettings_clickopen"}, "PlayWindow", "StartButton", 6},
      {{"menusettings_clickopen"}, "SettingsWindow", nullptr, 20},
      {{"menusettings_clickopen", "languagesettings_clickopen"}, "LanguageWindow", nullptr, 8},
      {{"menusettings_clickopen", "controls_clickopen"}, "ControlsWindow", "Row_walk_forward", 13},
      {{"credits_clickopen"}, "CreditsWindow", nullptr, 1},
  };
  for (const Case& c : cases) {
    for (const char* key : c.open) Press(key);
    engine->RunFor(0.3);
    engine::GameObject* root = Named(c.window);
    ASSERT_NE(root, nullptr) << c.window;
    std::vector<engine::ui::Selectable*> candidates = focus().Candidates();
    EXPECT_GE(candidates.size(), c.atLeast) << c.window;
    for (engine::ui::Selectable* s : candidates)
      EXPECT_TRUE(Inside(s, root)) << s->gameObject()->name() << " is not in " << c.window;
    ASSERT_NE(focus().focused(), nullptr) << c.window;
    if (c.first) {
      EXPECT_EQ(focus().focused()->gameObject()->name(), c.first) << c.window;
    }
    std::set<engine::ui::Selectable*> reached = Reachable();
    for (engine::ui::Selectable* s : candidates)
      EXPECT_TRUE(reached.count(s)) << s->gameObject()->name() << " cannot be reached in " << c.window;
    // Back to the menu, as Escape would.
    for (auto it = c.open.rbegin(); it != c.open.rend(); ++it) {
      std::string close = *it;
      close.replace(close.find("clickopen"), 9, "clickclose");
      Press(close);
    }
    engine->RunFor(0.3);
  }
}

TEST_F(MenuFocusTest, ClosingAWindowGivesTheFocusBackToTheButtonThatOpenedIt) {
  engine->RunFor(0.3);
  focus().Focus(Named("SettingsButton")->GetComponent<engine::ui::Selectable>());
  Press("menusettings_clickopen");
  engine->RunFor(0.3);
  ASSERT_TRUE(focus().focused());
  EXPECT_NE(focus().focused()->gameObject()->name(), "SettingsButton");
  Press("menusettings_clickclose");
  engine->RunFor(0.3);
  ASSERT_TRUE(focus().focused());
  EXPECT_EQ(focus().focused()->gameObject()->name(), "SettingsButton");
}

}  // namespace
}  // namespace velorin::test
