// The outline of an interactable's UI image: on while the component is
// enabled, put back when other code switches it off, off when disabled.

#include "game/ui/SpriteOutlineBehaviour.h"

#include <gtest/gtest.h>

#include "../GameTestFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"

namespace velorin::test {
namespace {

using SpriteOutline = GameTestFixture;

TEST_F(SpriteOutline, TheImageIsOutlinedInItsColourWhileTheComponentIsOn) {
  MakeEngine();
  engine::GameObject* icon = engine->CreateObject("Icon");
  icon->AddComponent<engine::ui::Image>();
  icon->SetActive(false);
  auto* outline = icon->AddComponent<SpriteOutlineBehaviour>();
  outline->colour = engine::Color(1, 0.8f, 0.2f, 1);
  icon->SetActive(true);

  auto* effect = icon->GetComponent<engine::ui::Outline>();
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->enabled());
  EXPECT_EQ(effect->effectColor, engine::Color(1, 0.8f, 0.2f, 1));
  EXPECT_EQ(effect->effectDistance, engine::Vec2(3, 3));

  effect->SetEnabled(false);  // somebody else's change
  engine->Step(1.0f / 60);
  EXPECT_TRUE(effect->enabled()) << "put back the next frame";

  outline->SetEnabled(false);
  EXPECT_FALSE(effect->enabled());
}

}  // namespace
}  // namespace velorin::test
