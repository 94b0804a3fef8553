// The player's body from the shipped template on a real physics floor:
// footsteps by surface and posture, the crouch and its ceiling check,
// walking speeds, the hand, hiding and the chase awareness.

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/antagonist/WayPointsZoneBehaviour.h"
#include "game/player/HiddingPlaceBehaviour.h"
#include "game/world/InteractableItemsManager.h"
#include "game/world/PuzleItemBehaviour.h"

namespace velorin {
namespace {

using test::PlayerFixture;
using test::RodDouble;

// --- Footsteps --------------------------------------------------------------------

struct StepCase {
  // Tag put on the floor box; the player's lastSurfaceTag and the tag of each recorded noise must
  // equal it.
  const char* surface;
  bool crouched;
  const char* group;  // "" : silence
  // Expected both as the step's volume factor and as the noise's distance; not read in the silent
  // rows, which return early.
  float volume;
};

// Adds the row parameter to the player fixture, so that each row runs in an engine of its own.
class Footsteps : public PlayerFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Footsteps, FollowTheSurfaceAndThePosture) {
  const StepCase& c = GetParam();
  Floor(c.surface);
  // Rod needs no place near the walk: the double's AddNoise records each call without looking at
  // the distance.
  RodDouble* rod = SpawnRod({0, 0, 30});
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  if (c.crouched) {
    // SwitchStandUp toggles, and a spawned player stands, so one call crouches; settling then lets
    // the shortened capsule come down to the floor.
    player->SwitchStandUp();
    Settle();
  }
  ASSERT_EQ(player->standup, !c.crouched);
  EXPECT_EQ(player->lastSurfaceTag, c.surface) << "the floor under the capsule names the surface";
  // Drops what landing and crouching may have played, so that the count below belongs to the walk
  // alone.
  sounds.clear();

  player->SetScriptedInput({0, 1});
  Run(2.0);

  std::vector<engine::SoundRequest> steps;
  for (const auto& s : sounds)
    if (s.group.find("_step") != std::string::npos) steps.push_back(s);
  if (!*c.group) {
    EXPECT_TRUE(steps.empty()) << "no footstep on a surface without a step sound";
    EXPECT_TRUE(rod->noises.empty()) << "and no noise for Rod";
    return;
  }
  // The walking clip steps twice a second.
  EXPECT_GE(steps.size(), 3u);
  // Two seconds at that rate make about 4 steps; one more or less allows for where in the clip the
  // walk starts and ends.
  EXPECT_LE(steps.size(), 5u);
  // An assertion that stops the test, because the loop below uses one index for both vectors and
  // would read past the shorter one.
  ASSERT_EQ(rod->noises.size(), steps.size()) << "every footstep is also a noise";
  // Read once after the walk: on a flat floor the feet end at the height they had at each step,
  // give or take the 0.05 m allowed below.
  float feetY = player->feetPosition->position().y;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].group, c.group);
    EXPECT_EQ(steps[i].placement, engine::SoundPlacement::AtPoint);
    EXPECT_NEAR(steps[i].volumeFactor, c.volume, 1e-4);
    EXPECT_NEAR(steps[i].point.y, feetY, 0.05) << "the step sounds at the feet";
    EXPECT_NEAR(rod->noises[i].distance, c.volume, 1e-4) << "the noise is as loud as the step";
    EXPECT_EQ(rod->noises[i].tag, c.surface);
    // Sound and noise are paired by index, so this also requires that both reach their recorders
    // in the same order.
    EXPECT_NEAR(glm::length(rod->noises[i].position - steps[i].point), 0, 1e-4);
  }
}

// The crouched rows expect half the standing volume, 0.5 against 1. The last two rows use tags
// without a step sound, which must also give Rod nothing to hear.
INSTANTIATE_TEST_SUITE_P(Surfaces, Footsteps,
                         ::testing::Values(StepCase{"HardSurface", false, "hardSurface_step", 1.0f},
                                           StepCase{"StonesFloor", false, "stones_step", 1.0f},
                                           StepCase{"Grass", false, "grass_step", 1.0f},
                                           StepCase{"HardSurface", true, "hardSurface_step", 0.5f},
                                           StepCase{"Grass", true, "grass_step", 0.5f},
                                           StepCase{"Untagged", false, "", 0}, StepCase{"Door", false, "", 0}),
                         [](const auto& info) {
                           // Surface and posture make the test's name, as in GrassCrouched.
                           // GoogleTest needs unique names of letters and digits, so a new row
                           // must differ from the others in one of the two.
                           return std::string(info.param.surface) + (info.param.crouched ? "Crouched" : "Standing");
                         });

TEST_F(PlayerFixture, StandingStillMakesNoFootsteps) {
  Floor("HardSurface");
  RodDouble* rod = SpawnRod({0, 0, 30});
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  sounds.clear();
  // Longer than the footstep walk above, which is due at least three steps in 2 s; idle motion
  // that stepped would show here.
  Run(3.0);
  EXPECT_EQ(SoundCount("hardSurface_step"), 0);
  EXPECT_TRUE(rod->noises.empty());
  // Sideways steps have no forward input: the head bob does not walk.
  player->SetScriptedInput({1, 0});
  Run(2.0);
  EXPECT_EQ(SoundCount("hardSurface_step"), 0);
}

// --- Posture --------------------------------------------------------------------------

TEST_F(PlayerFixture, CrouchingShrinksTheCapsuleLowersEyesAndFeetAndSlowsTheWalk) {
  // One player goes through three walks of about 4, 1.5 and 4 m, 9.5 m in all, and so stays on the
  // floor, which reaches 20 m from the origin.
  Floor("HardSurface");
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  struct Posture {
    bool standing;
    // Eyes and feet are local heights, measured from the capsule's middle; speed is in metres a
    // second.
    float height, step, eyes, feet, speed;
  };
  // Standing comes twice, so that rising from the crouch must bring back each value and not only
  // the flag.
  for (const Posture& p :
       {Posture{true, 1.2f, 0.35f, 1.1f, -0.6f, 4.0f}, Posture{false, 0.4f, 0.25f, 0.5f, -0.15f, 1.5f},
        Posture{true, 1.2f, 0.35f, 1.1f, -0.6f, 4.0f}}) {
    SCOPED_TRACE(p.standing ? "standing" : "crouching");
    // The call is a toggle, so it is made only when the posture differs; in the first row the
    // player already stands.
    if (player->standup != p.standing) player->SwitchStandUp();
    Settle();
    ASSERT_EQ(player->standup, p.standing);
    EXPECT_FLOAT_EQ(player->controller->height, p.height);
    EXPECT_FLOAT_EQ(player->controller->stepOffset, p.step);
    EXPECT_FLOAT_EQ(player->eyes->localPosition().y, p.eyes);
    // Standing, -0.6 is half of the 1.2 m capsule, so the feet are at its bottom. Crouched, half
    // the capsule is 0.2 m but the feet are at -0.15, 5 cm above its bottom.
    EXPECT_FLOAT_EQ(player->feetPosition->localPosition().y, p.feet);
    // The middle of a resting capsule is half its height above the floor's top at y = 0: 0.6 m
    // standing, 0.2 m crouched.
    EXPECT_NEAR(player->transform()->position().y, p.height / 2, 0.05) << "the capsule rests on the floor";
    engine::Vec3 from = player->transform()->position();
    player->SetScriptedInput({0, 1});
    Run(1.0);
    player->ClearScriptedInput();
    engine::Vec3 moved = player->transform()->position() - from;
    // The walk lasts exactly 1 s, so the distance can be compared with the speed directly. Height
    // is left out, and 0.1 m is allowed for getting up to speed.
    EXPECT_NEAR(glm::length(engine::Vec3(moved.x, 0, moved.z)), p.speed, 0.1) << "metres in one second";
  }
}

TEST_F(PlayerFixture, TheSameInputWalksTheSamePathAtThirtySixtyAndAHundredAndFortyFourFramesASecond) {
  // The body's place after every tenth fixed step of a walk that slides along a wall.
  auto walk = [this](float fps) {
    // Replaces the engine, so that each frame rate starts from the same state. Pointers into the
    // previous run are dead after this; only the returned positions may be compared.
    MakeGameEngine();
    Floor("HardSurface");
    // The wall's near face is at x = 0.6 and it runs from z = 0 to 6. The input below leans right
    // as well as forwards, which presses the body against it.
    Box("Wall", {0.8f, 1, 3}, {0.4f, 2, 6});
    PlayerController* player = SpawnPlayer();
    std::vector<engine::Vec3> path;
    // A fatal assertion cannot be used in a lambda that returns a value; the empty path fails the
    // caller's size check instead.
    if (!player) return path;
    player->SetScriptedInput({0.7f, 1});
    const float fixedStep = engine->clock().fixedDeltaTime;
    // The spawn has already used up fixed steps while settling, so the steps of the walk are
    // counted from here.
    const double start = engine->clock().fixedTime;
    int recorded = 0;
    while (recorded < 15) {
      engine->Step(1.0f / fps);
      // Rounded, not cut off: the quotient of two accumulated times may come out just under a
      // whole number, and truncating it would lose a step.
      int steps = int(std::lround((engine->clock().fixedTime - start) / fixedStep));
      // A frame may hold two fixed steps; only the place after a tenth one is comparable.
      if (steps >= (recorded + 1) * 10 && steps % 10 == 0) {
        path.push_back(player->transform()->position());
        ++recorded;
      } else if (steps > (recorded + 1) * 10) {
        // If a frame goes from step 9 to step 11, step 10 was not seen from outside. The NaN holds
        // its place, so that entry i still means step (i + 1) * 10 in each path.
        path.push_back(engine::Vec3(NAN));  // skipped: marks the sample as not taken
        ++recorded;
      }
    }
    return path;
  };
  const std::vector<engine::Vec3> reference = walk(60);
  ASSERT_EQ(reference.size(), 15u);
  // Guards against comparing bodies that stand still. A skipped first or last sample would fail
  // here too, since a comparison with NaN is false.
  EXPECT_GT(glm::length(reference.back() - reference.front()), 3.0f) << "the body walked";
  for (float fps : {30.0f, 144.0f}) {
    SCOPED_TRACE(engine::Str(fps, " frames a second"));
    const std::vector<engine::Vec3> path = walk(fps);
    ASSERT_EQ(path.size(), reference.size());
    int compared = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
      // A sample counts only if both runs stopped on that step.
      if (std::isnan(path[i].x) || std::isnan(reference[i].x)) continue;
      EXPECT_NEAR(glm::length(path[i] - reference[i]), 0.0f, 1e-4f) << "after " << (i + 1) * 10 << " fixed steps";
      ++compared;
    }
    // Without this, paths made up of skipped samples would pass with nothing compared.
    EXPECT_GE(compared, 5);
  }
}

TEST_F(PlayerFixture, OnTheDesktopTheKeyboardAxesWalkTheBody) {
  // Unlike the other walks, this one goes through the input system, with keys injected as held
  // down and later released.
  auto* input = engine->AddSystem(std::make_unique<engine::Input>(*engine));
  Floor("HardSurface");
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  ASSERT_FALSE(player->mobileInput) << "the desktop build walks with the keyboard";
  struct Keys {
    const char* key;
    engine::Vec3 direction;
  };
  for (const Keys& k : {Keys{"w", {0, 0, 1}}, Keys{"s", {0, 0, -1}}, Keys{"d", {1, 0, 0}}, Keys{"a", {-1, 0, 0}}}) {
    SCOPED_TRACE(k.key);
    engine::Vec3 from = player->transform()->position();
    input->InjectKey(k.key, true);
    Run(1.0);
    input->InjectKey(k.key, false);
    // The body coasts to rest before it is measured, so that what is left of this walk does not
    // count towards the next key.
    Run(0.5);
    engine::Vec3 moved = player->transform()->position() - from;
    moved.y = 0;
    // The dot product is the distance covered along the key's direction. The next check takes that
    // part away and bounds the rest: a move of (3.8, 0, 0.01) under "d" gives 3.8 along and 0.01
    // aside, and passes both.
    EXPECT_GT(glm::dot(moved, k.direction), 1.5f) << "walked that way";
    EXPECT_LT(glm::length(moved - k.direction * glm::dot(moved, k.direction)), 0.05f) << "and only that way";
  }
}

struct CeilingCase {
  const char* name;
  const char* what;
  // The crouched origin is about 0.2 m above the floor, so 0.8 leaves about 1.0 m of room, too
  // little for the 1.2 m capsule, and 1.2 leaves about 1.4 m.
  float heightAboveOrigin;  // of the ceiling's underside, over the crouched player's origin
  const char* layer;
  bool trigger;
  bool standsUp;
};

class StandingUp : public PlayerFixture, public ::testing::WithParamInterface<CeilingCase> {};

TEST_P(StandingUp, IsRefusedOnlyUnderALowSolidCeiling) {
  const CeilingCase& c = GetParam();
  Floor("HardSurface");
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  player->SwitchStandUp();
  Settle();
  ASSERT_FALSE(player->standup);
  // Taken after the crouch has settled, because the row's height is measured from there and not
  // from the standing middle.
  engine::Vec3 origin = player->transform()->position();
  // The box is 0.1 m thick and placed by its centre; the extra 0.05 m brings its underside to the
  // row's height.
  engine::BoxCollider* ceiling = Box("Ceiling", origin + engine::Vec3(0, c.heightAboveOrigin + 0.05f, 0), {4, 0.1f, 4});
  ceiling->gameObject()->SetLayer(engine::Layers::NameToLayer(c.layer));
  ceiling->isTrigger = c.trigger;
  Run(0.1);

  player->SwitchStandUp();
  // Read without running a frame in between: the call itself must decide whether the player may
  // rise.
  EXPECT_EQ(player->standup, c.standsUp) << c.what;
  // A refusal must not stick: with the ceiling gone, the same call has to succeed.
  if (!c.standsUp) {
    EXPECT_FLOAT_EQ(player->controller->height, player->height_crawl) << "the crouch is kept";
    engine::GameObject::Destroy(ceiling->gameObject());
    Run(0.1);
    player->SwitchStandUp();
    EXPECT_TRUE(player->standup) << "once the ceiling is gone the player stands";
  }
}

// The trigger and the other layer stand at the same 0.8 m as the solid ceiling that refuses, so
// only that one property can explain why the player rises.
INSTANTIATE_TEST_SUITE_P(
    Ceilings, StandingUp,
    ::testing::Values(CeilingCase{"Low", "a solid ceiling 0.8 m up", 0.8f, "Default", false, false},
                      CeilingCase{"High", "a ceiling beyond the 1 m check", 1.2f, "Default", false, true},
                      CeilingCase{"Trigger", "a trigger volume", 0.8f, "Default", true, true},
                      CeilingCase{"OtherLayer", "a layer that is no ceiling", 0.8f, "Interactable", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The hand ----------------------------------------------------------------------------

class PlayerHand : public PlayerFixture {
 protected:
  // The base goes first because it makes the engine that the manager's object is created in.
  void SetUp() override {
    PlayerFixture::SetUp();
    engine::GameObject* o = engine->CreateObject("InteractableItemsManager");
    items = o->AddComponent<InteractableItemsManager>();
    // Only these two items have data here; a test that looks up another one must add its entry
    // first.
    for (PuzleItemName n : {PuzleItemName::ROPE, PuzleItemName::MAP}) {
      PuzleItemData d;
      d.name = n;
      items->puzleItems.push_back(d);
    }
  }
  // The object is put together switched off and switched on last, so that its name, layer,
  // collider and body are in place when the item first becomes active.
  PuzleItemBehaviour* Item(PuzleItemName name, engine::Vec3 at) {
    engine::GameObject* o = engine->CreateObject(std::string(ToString(name)));
    o->SetActive(false);
    o->SetLayer(engine::Layers::NameToLayer("Interactable"));
    o->transform()->SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    // Kinematic, so the item hangs where it was placed until it is taken.
    o->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* item = o->AddComponent<PuzleItemBehaviour>();
    item->itemName = name;
    o->SetActive(true);
    return item;
  }

  InteractableItemsManager* items = nullptr;
};

TEST_F(PlayerHand, TakingASecondItemThrowsTheFirstAndTheSecondFliesToTheHand) {
  Floor("HardSurface");
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  PuzleItemBehaviour* rope = Item(PuzleItemName::ROPE, {0.5f, 0.3f, 1.0f});
  PuzleItemBehaviour* map = Item(PuzleItemName::MAP, {-0.5f, 0.3f, 1.0f});

  // Taking has two parts: the player's state, the sound and the layer change within the call,
  // while the item reaches the hand later and is checked after 0.3 s.
  rope->Interact();
  EXPECT_TRUE(player->carryingItem);
  EXPECT_EQ(player->currentItem.get(), rope);
  EXPECT_EQ(SoundCount("grab_item"), 1);
  EXPECT_EQ(rope->gameObject()->layer(), engine::Layers::NameToLayer("CarryingItem"));
  Run(0.3);
  EXPECT_EQ(rope->transform()->parent(), player->carryingItemPosition.get()) << "in the hand after 0.25 s";
  EXPECT_NEAR(glm::length(rope->transform()->localPosition() - rope->carryingPositionOffset), 0, 1e-4);

  // The swap is checked before another frame runs, so the rope must have been let go within this
  // very call.
  map->Interact();
  EXPECT_EQ(player->currentItem.get(), map);
  EXPECT_EQ(rope->transform()->parent(), nullptr) << "the rope was let go";
  // The body must be dynamic again, or the throw's impulse could not move it.
  EXPECT_FALSE(rope->GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_FALSE(rope->playerOwned);
  EXPECT_EQ(rope->gameObject()->layer(), engine::Layers::NameToLayer("Interactable"));
  EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*rope->GetComponent<engine::BoxCollider>(), *player->controller))
      << "a dropped item keeps ignoring the player's capsule";
  Run(0.1);
  // Nothing was aimed at: the throw goes towards a point 10 m ahead, 8 N s.
  engine::Vec3 v = rope->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_GT(v.z, 4.0f) << "thrown forwards";
  Run(0.3);
  // By now 0.4 s have passed since the map was taken, more than its 0.25 s flight.
  EXPECT_EQ(map->transform()->parent(), player->carryingItemPosition.get());
}

TEST_F(PlayerHand, AConsumedItemLeavesTheHandAndAKeptOneStays) {
  Floor("HardSurface");
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  // Set on the rope alone; the map keeps its data as SetUp left it and is the item that stays in
  // the hand.
  items->GetPuzleItemData(PuzleItemName::ROPE)->disableOnUse = true;
  for (PuzleItemName name : {PuzleItemName::MAP, PuzleItemName::ROPE}) {
    SCOPED_TRACE(std::string(ToString(name)));
    PuzleItemBehaviour* item = Item(name, {0, 0.3f, 1.0f});
    item->Interact();
    Run(0.3);
    player->OnUseCurrentItem();
    bool consumed = name == PuzleItemName::ROPE;
    // Both items are marked as used; only the one with disableOnUse is also switched off and taken
    // from the hand.
    EXPECT_TRUE(items->GetPuzleItemData(name)->isUsed);
    EXPECT_EQ(player->carryingItem, !consumed);
    EXPECT_EQ(item->gameObject()->activeSelf(), !consumed);
    // Frees the hand, so that the rope's round does not begin by throwing the map.
    if (!consumed) player->DropItem();
  }
}

TEST_F(PlayerHand, AThrownItemStopsAtAThinWallOrAShutDoorInsteadOfPassingThrough) {
  struct Case {
    const char* what;
    float thickness;
    bool kinematic;  // a door's wing is a kinematic body
    float distance;  // from the player; beyond the aim ray's reach the throw is at full force
  };
  const Case cases[] = {{"a wall aimed at", 0.2f, false, 1.4f},
                        {"a wall out of aim", 0.2f, false, 12.0f},
                        {"a shut door's wing", 0.08f, true, 1.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Renews the whole level for each case by calling the fixture's own steps. The pairs still
    // match, since GoogleTest's SetUp comes before the first TearDown and its TearDown after the
    // last SetUp. The player and the items manager must be fetched again.
    TearDown();
    SetUp();
    Floor("HardSurface");
    PlayerController* player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    // Centred at 1.5 m and 3 m high, the wall stands on the floor and leaves no gap to slide
    // under.
    engine::BoxCollider* wall = Box("Wall", {0, 1.5f, c.distance}, {6, 3, c.thickness}, "HardSurface");
    if (c.kinematic) {
      auto* body = wall->gameObject()->AddComponent<engine::Rigidbody>();
      body->isKinematic = true;
      body->useGravity = false;
    }
    // The shipped map: light and flat, the fastest thing a player throws.
    engine::GameObject* o =
        engine::Instantiate("templates/items/Map.json", nullptr, {0, 0.3f, 0.6f}, engine::Quat(1, 0, 0, 0));
    // Made from the template and not by Item(), because the outcome depends on the shipped body
    // and collider.
    ASSERT_NE(o, nullptr);
    auto* map = o->GetComponent<PuzleItemBehaviour>();
    map->Interact();
    Run(0.3);
    ASSERT_TRUE(player->IsHolding(map));
    player->DropItem();
    // The face towards the player: 1.4 - 0.1 = 1.3 m for the near wall, 1.4 - 0.04 = 1.36 m for
    // the door.
    const float nearFace = c.distance - c.thickness / 2;
    float fastest = 0;
    // One frame at a time for a second, because the peak speed would be gone if it were read only
    // at the end.
    for (int i = 0; i < 60; ++i) {
      Run(test::kStep);
      fastest = std::max(fastest, glm::length(map->GetComponent<engine::Rigidbody>()->velocity()));
    }
    // At 8 m/s a frame of 1/60 s covers 0.13 m, more than the door's 0.08 m. A slow throw would
    // stay on this side anyway and prove nothing.
    EXPECT_GT(fastest, 8.0f) << "fast enough to cross the wall within one step";
    EXPECT_LT(map->transform()->position().z, nearFace) << "it stays on the thrower's side";
  }
}

TEST_F(PlayerHand, UsingWithEmptyHandsUsesNothingAndAHandlessPlayerStillHoldsWhatHeTakes) {
  Floor("HardSurface");
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  int used = 0, taken = 0;
  GameEvents::Of(*engine).itemUsed.AddListener([&](const ItemEvent&) { ++used; });
  GameEvents::Of(*engine).itemTaken.AddListener([&](const ItemEvent&) { ++taken; });
  PuzleItemBehaviour* rope = Item(PuzleItemName::ROPE, {0, 0.3f, 1.0f});
  rope->Interact();
  Run(0.3);
  player->carryingItem = false;  // as leaving a scene leaves it: the item still named, not held
  player->OnUseCurrentItem();
  EXPECT_EQ(used, 0) << "an item not in the hand is not used";
  EXPECT_FALSE(items->GetPuzleItemData(PuzleItemName::ROPE)->isUsed);

  // Put back so that the rope is dropped in the usual way and the hand is empty for the second
  // half.
  player->carryingItem = true;
  player->DropItem();
  // The rope's arrival may have been counted already; only the map's is wanted below.
  taken = 0;
  warnings.clear();
  // With no hand to go to, the item must still arrive, parented to the player himself, and a
  // single warning must name the empty field.
  player->carryingItemPosition = nullptr;
  PuzleItemBehaviour* map = Item(PuzleItemName::MAP, {0, 0.3f, 1.0f});
  map->Interact();
  Run(0.3);
  EXPECT_EQ(taken, 1) << "it arrives, so the HUD offers the drop button";
  EXPECT_TRUE(player->IsHolding(map));
  EXPECT_EQ(map->transform()->parent(), player->transform());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("carryingItemPosition"), std::string::npos) << warnings[0];
}

// --- Hiding ----------------------------------------------------------------------------------

TEST_F(PlayerFixture, HidingInRodsSightTellsHimAndHidingUnseenDoesNot) {
  Floor("HardSurface");
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  RodDouble* rod = SpawnRod({0, 0, 5});
  engine::GameObject* o = engine->CreateObject("Wardrobe");
  auto* place = o->AddComponent<HiddingPlaceBehaviour>();
  for (bool seen : {true, false}) {
    SCOPED_TRACE(seen ? "seen" : "unseen");
    rod->inFov = rod->canSeePlayer = seen;
    // Starts out true so that the unseen round means something: OnHide must clear the flag, where
    // a false start would pass even if it did nothing.
    rod->sawPlayerHiding = true;
    rod->sawHiding = 0;
    place->OnHide();
    EXPECT_TRUE(player->isHidden);
    EXPECT_TRUE(place->isHiddenHere);
    EXPECT_FALSE(player->canMove);
    EXPECT_FALSE(player->controller->enabled()) << "Rod's sight rays cannot hit a hidden player";
    EXPECT_EQ(rod->sawHiding, seen ? 1 : 0);
    EXPECT_EQ(rod->sawPlayerHiding, seen);
    // Leaving clears Rod's memory of the sight in both rounds; after the seen one the flag really
    // was set.
    place->OnExitHide();
    EXPECT_FALSE(player->isHidden);
    EXPECT_FALSE(place->isHiddenHere);
    EXPECT_TRUE(player->canMove);
    EXPECT_TRUE(player->controller->enabled());
    EXPECT_FALSE(rod->sawPlayerHiding);
  }
}

// --- Pushing -----------------------------------------------------------------------------------

TEST_F(PlayerFixture, WalkingIntoLooseBodiesPushesPushablesGentlyAndRodHard) {
  Floor("HardSurface");
  struct Lane {
    const char* tag;
    bool kinematic;
    float moved = 0;
  };
  // The checks at the end address the lanes by position, so the order matters. The Rod lane is a
  // plain crate with Rod's tag and no behaviour, so the tag alone must make the difference.
  Lane lanes[] = {{"Pushable", false}, {"Rod", false}, {"Pushable", true}};
  for (Lane& lane : lanes) {
    SCOPED_TRACE(std::string(lane.tag) + (lane.kinematic ? " kinematic" : ""));
    PlayerController* player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    // The crate rests on the floor with its near face at z = 0.7, well within the 2 m or so that
    // half a second of walking covers.
    engine::BoxCollider* box = Box("Crate", {0, 0.4f, 1.0f}, {0.6f, 0.8f, 0.6f}, lane.tag);
    auto* body = box->gameObject()->AddComponent<engine::Rigidbody>();
    // The same mass in each lane, so that the distances can be compared with one another.
    body->mass = 20;
    body->isKinematic = lane.kinematic;
    Run(0.3);
    engine::Vec3 from = box->transform()->position();
    player->SetScriptedInput({0, 1});
    Run(0.5);
    player->ClearScriptedInput();
    // Lets the pushed body slide on and stop, so that the whole shove is measured.
    Run(0.5);
    lane.moved = box->transform()->position().z - from.z;
    engine::GameObject::Destroy(box->gameObject());
    engine::GameObject::Destroy(player->gameObject());
    // Runs a few frames after the removal, because the next lane puts its player and crate in the
    // same places.
    Run(0.1);
  }
  EXPECT_GT(lanes[0].moved, 0.01f) << "a pushable crate gives way";
  EXPECT_GT(lanes[1].moved, lanes[0].moved * 3) << "Rod's body is shoved much harder";
  EXPECT_NEAR(lanes[2].moved, 0, 1e-4) << "a kinematic body is not pushed";
}

// --- Zones -----------------------------------------------------------------------------------

class CountingZone : public WayPointsZoneBehaviour {
 public:
  // A count and not a flag, so that a zone told again on later frames would show as more than one.
  int entered = 0;
  void OnPlayerEntered() override { ++entered; }
};

TEST_F(PlayerFixture, WalkingIntoAZoneMakesItThePlayersAndTellsTheZoneAndRod) {
  Floor("HardSurface");
  RodDouble* rod = SpawnRod({10, 0, 0});
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  // The volume spans z = 3 to 5. The player starts at z = 0, outside it, and a second at 4 m/s
  // takes him to about its middle.
  engine::BoxCollider* volume = Box("Kitchen", {0, 1, 4}, {4, 2, 2});
  volume->isTrigger = true;
  auto* kitchen = volume->gameObject()->AddComponent<CountingZone>();
  Run(0.2);
  EXPECT_EQ(kitchen->entered, 0);
  player->SetScriptedInput({0, 1});
  Run(1.0);
  EXPECT_EQ(player->currentZone.get(), kitchen);
  EXPECT_EQ(kitchen->entered, 1) << "once, on entering";
  // Stops the test if the list is empty, since the next line reads its first entry.
  ASSERT_EQ(rod->zones.size(), 1u);
  EXPECT_EQ(rod->zones[0], kitchen);
}

// --- Chase awareness ---------------------------------------------------------------------------

TEST_F(PlayerFixture, TheChaseIsNoticedOnlyFaceToFaceAndEndsAfterTenBlindChecks) {
  Floor("HardSurface");
  PlayerController* player = SpawnPlayer();
  ASSERT_NE(player, nullptr);
  RodDouble* rod = SpawnRod({0, 0, 8});  // straight ahead of the player
  // Rod sees the player from the start; the two refusals below come first from Rod's state and
  // then from his place behind the player.
  rod->canSeePlayer = true;
  rod->state = RodState::IDLE;
  Run(0.5);
  EXPECT_FALSE(player->knowFollowedByEnemie) << "Rod must be chasing";
  rod->state = RodState::FOLLOWING_PLAYER;
  rod->transform()->SetPosition({0, 0, -8});  // behind the player
  Run(0.5);
  EXPECT_FALSE(player->knowFollowedByEnemie) << "the player must see Rod";
  rod->transform()->SetPosition({0, 0, 8});
  Run(0.1);
  EXPECT_TRUE(player->knowFollowedByEnemie);

  rod->canSeePlayer = false;
  // The checks come about once a second, so 10.5 s hold ten of them and the second after that
  // brings the eleventh.
  Run(10.5);
  EXPECT_TRUE(player->knowFollowedByEnemie) << "ten checks without sight are not yet enough";
  Run(1.0);
  EXPECT_FALSE(player->knowFollowedByEnemie) << "the eleventh ends it";

  rod->canSeePlayer = true;
  // Rod is still chasing, ahead of the player and able to see him, as when he was noticed above;
  // only the ghost flag can hold the notice back.
  rod->ghost = true;
  Run(1.0);
  EXPECT_FALSE(player->knowFollowedByEnemie) << "a ghost is never seen";
}

}  // namespace
}  // namespace velorin
