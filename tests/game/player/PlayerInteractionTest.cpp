/*
 * Puts the shipped player and the HUD in one level and checks how the aim ray drives the interact
 * button, its captions and the action loader. A test places thin panels around the eyes, runs
 * frames so that the ray and the HUD catch up, and then reads the target, the HUD's texts and the
 * panel's counters. Time matters: turning the view takes a second of game time, during which a
 * started loader runs on. The last test needs no level and checks a file name.
 */
#include "game/player/PlayerInteraction.h"

#include <gtest/gtest.h>

#include "../ui/HudFixture.h"
#include "engine/ui/Text.h"
#include "game/player/SimpleSmoothMouseLook.h"
#include "game/world/InteractableItem.h"

namespace velorin::test {
namespace {

// An interactable with a name and caption that counts how its loader ended.
class Sign : public InteractableItem, public ILoadingInteraction {
 public:
  // Stands in for the translated name, so that the HUD's text tells which panel is aimed at.
  std::string caption = "Sign";
  // Counts and not flags, so that an ending reported twice would fail the checks for exactly one.
  int cancelled = 0;
  int loaded = 0;

  std::string localizedName() const override { return caption; }
  std::string localizedInteractionName() const override { return "Read"; }
  void InteractActionCancelled() override { ++cancelled; }
  void InteractionAfterLoading() override { ++loaded; }
};

class PlayerInteractionTest : public HudFixture {
 protected:
  // The player is spawned before his instances are read, since his template carries both
  // components. The closing frames let the ray and the HUD run once before a test adds panels.
  void SetUp() override {
    HudFixture::SetUp();
    player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    SpawnHud();
    hud->Initialize();
    interaction = PlayerInteraction::instance;
    ASSERT_NE(interaction, nullptr) << "the player template carries the interaction ray";
    look = SimpleSmoothMouseLook::instance;
    ASSERT_NE(look, nullptr) << "the player template carries the look rig";
    Frames(2);
  }

  // A thin panel whose near face is `distance` metres ahead of the eyes, turned by `yaw` degrees about the player.
  Sign* SignAt(float distance, float yaw = 0, const std::string& name = "Sign") {
    engine::Vec3 eye = interaction->interactionOrigin()->position();
    engine::Vec3 dir = engine::math::Euler(0, yaw, 0) * engine::Vec3(0, 0, 1);
    // Half the panel's 0.1 m thickness is added so that its near face, not its centre, lies at the
    // asked distance.
    engine::BoxCollider* box = Box(name, eye + dir * (distance + 0.05f), {0.6f, 0.6f, 0.1f}, "Interactable");
    // Turned along with the direction, so that the ray meets the face squarely at that distance.
    box->transform()->SetRotation(engine::math::Euler(0, yaw, 0));
    Sign* sign = box->gameObject()->AddComponent<Sign>();
    sign->caption = name;
    return sign;
  }
  void TurnTo(float yaw) {
    // This only sets the heading aimed for; the look rig turns towards it over the following
    // frames, hence the second of running.
    look->desiredX = yaw;
    Run(1.0);
  }

  PlayerController* player = nullptr;
  PlayerInteraction* interaction = nullptr;
  SimpleSmoothMouseLook* look = nullptr;
};

TEST_F(PlayerInteractionTest, OnlyAnAvailableInteractableWithinReachIsOffered) {
  struct Case {
    float distance;
    // The cases put the reach between 1.4 and 1.6 m. The third is well within it, so only its
    // availability can rule it out.
    bool available, offered;
  } cases[] = {{1.6f, true, false}, {1.4f, true, true}, {1.0f, false, false}};
  for (const Case& c : cases) {
    Sign* sign = SignAt(c.distance);
    sign->interactionAvailable = c.available;
    Frames(2);
    EXPECT_EQ(interaction->hasInteraction, c.offered) << c.distance << " m";
    EXPECT_NEAR(interaction->lastHitPosition.z - interaction->interactionOrigin()->position().z, c.distance, 0.02f)
        << "the point hit is kept for a throw, offered or not";
    EXPECT_EQ(Shown("interactButton"), c.offered) << c.distance << " m";
    EXPECT_EQ(hud->interactableTxt->text, c.offered ? "Sign" : "") << c.distance << " m";
    if (c.offered) {
      EXPECT_EQ(interaction->currentInteractionItem.get(), sign);
      EXPECT_EQ(hud->interactButtonText->text, "Read");
    }
    engine::GameObject::Destroy(sign->gameObject());
    // Lets the removed panel leave the ray before the next one takes its place.
    Frames(2);
  }
}

TEST_F(PlayerInteractionTest, AimingAtNothingClearsTheTargetAndTheAimedPoint) {
  SignAt(1.0f);
  Frames(2);
  ASSERT_TRUE(interaction->hasInteraction);
  TurnTo(180);
  EXPECT_FALSE(interaction->hasInteraction);
  // The zero vector stands for nothing aimed at.
  EXPECT_EQ(interaction->lastHitPosition, engine::Vec3(0));
  EXPECT_FALSE(Shown("interactButton"));
  EXPECT_EQ(hud->interactableTxt->text, "");
}

TEST_F(PlayerInteractionTest, LookingAwayWhileTheLoaderRunsCancelsTheAction) {
  Sign* bin = SignAt(1.0f, 0, "Bin");
  Frames(2);
  hud->StartLoadingAction();
  // The loader is still running after 2 s, so the turn interrupts it and does not come after its
  // end.
  Run(2);
  TurnTo(180);
  EXPECT_EQ(bin->cancelled, 1);
  EXPECT_FALSE(hud->loadingInteraction);
  EXPECT_FALSE(Shown("actionLoader"));
  // Together with the 2 s and the turn this makes 9 s, beyond the 6.2 s in which an undisturbed
  // loader completes.
  Run(6);
  EXPECT_EQ(bin->loaded, 0) << "the action never completes";
}

TEST_F(PlayerInteractionTest, TurningStraightToAnotherInteractableOnlyStopsTheLoader) {
  Sign* bin = SignAt(1.0f, 0, "Bin");
  Sign* pump = SignAt(1.0f, 90, "Pump");
  Frames(2);
  hud->StartLoadingAction();
  Run(1);
  // From one to the other in a single frame, with nothing aimed at between.
  look->desiredX = 90;
  // The camera is turned as well as its target heading; the smoothed turn alone would sweep over
  // empty space and cancel the action.
  look->camTransform->SetRotation(engine::math::Euler(look->desiredY, 90, 0));
  Frames(1);
  // Moving straight to another target stops the loader without telling the first panel, unlike
  // looking away into nothing.
  EXPECT_EQ(bin->cancelled, 0);
  EXPECT_FALSE(hud->loadingInteraction);
  EXPECT_EQ(interaction->currentInteractionItem.get(), pump);
  EXPECT_EQ(hud->interactableTxt->text, "Pump");
}

TEST_F(PlayerInteractionTest, ALoaderThatCompletesFinishesTheAimedAction) {
  Sign* bin = SignAt(1.0f, 0, "Bin");
  Frames(2);
  hud->StartLoadingAction();
  // Just over the loader's length, with the aim held on the panel all the while.
  Run(6.2);
  EXPECT_EQ(bin->loaded, 1);
  EXPECT_EQ(bin->cancelled, 0);
  EXPECT_FALSE(hud->loadingInteraction);
}

TEST_F(PlayerInteractionTest, WithInteractionOffNothingIsOfferedAndTheButtonGoes) {
  SignAt(1.0f);
  Frames(2);
  ASSERT_TRUE(Shown("interactButton"));
  interaction->canInteract = false;
  // One frame is enough: the button must go at the next update although the panel is still ahead.
  Frames(1);
  EXPECT_FALSE(Shown("interactButton"));
}

TEST(ScreenshotName, DateAndTimeBecomeAFileName) {
  // Slashes and colons become hyphens, as they would split a path or be refused in a file name,
  // and the space becomes an underscore.
  EXPECT_EQ(PlayerInteraction::ScreenshotFileName("2026/12/23 03:44:02"), "velorin_2026-12-23_03-44-02.png");
}

}  // namespace
}  // namespace velorin::test
