// An item in the hand goes with the player from one location to the next,
// through the real scene change: departure, fade, load, arrival, placement.

#include <gtest/gtest.h>

#include "../gameplay/GameplayFixture.h"
#include "engine/core/Marker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/PlayerSceneController.h"
#include "game/player/PlayerController.h"
#include "game/world/InteractableItemsManager.h"
#include "game/world/PuzleItemBehaviour.h"

namespace velorin {
namespace {

// Build indices, not GameScene values: the enum is two lower, so 3 stands for BARRIO and 4 for
// CASETA.
constexpr int kNeighbourhood = 3;
constexpr int kShed = 4;
constexpr int kMenuScene = 2;

// Plays out journeys between small made-up locations with the real transitions and item registry,
// so that what survives a scene change can be told from what is made anew.
class ItemTravel : public test::GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    InstallGameWorld();
    items = &Persistent<InteractableItemsManager>();
    // The registry gets the rope before a location is loaded. Its start scene and position are
    // what a new game must come back to, and the last test compares against these numbers.
    items->puzleItems.push_back(Rope(GameScene::BARRIO, {0.5f, 0.1f, 1.0f}));
    // Each location: a floor, a start point and the player's placement.
    for (int index : {kNeighbourhood, kShed}) {
      // Runs later, when the scene is loaded, so index is captured by value; the loop variable is
      // gone by then.
      populate[index] = [this, index] {
        engine::GameObject* floor = engine->CreateObject("Floor");
        // The floor is 1 thick with its centre at -0.5, which puts its top at y = 0.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->SetTag("HardSurface");
        floor->AddComponent<engine::BoxCollider>()->size = {20, 1, 20};
        engine::GameObject* start = engine->CreateObject("PlayerStart");
        // The two start points differ in x, 0 against 3, so a player left standing where he was in
        // the last scene is not mistaken for one who was placed.
        start->transform()->SetPosition({index == kShed ? 3.0f : 0.0f, 0.65f, 0});
        engine::GameObject* placement = engine->CreateObject("PlayerPlacement");
        placement->AddComponent<PlayerSceneController>()->startPosition = start->transform();
        engine::GameObject* o = engine->CreateObject("GameplayController");
        auto* gc = o->AddComponent<GamePlayController>();
        gc->scene = GameScene(index - 2);
      };
    }
  }

  // True once the right scene is active, its transition is over, and the player exists and may
  // move. The null check comes before canMove is read, as there may be no player yet.
  bool PlayerReadyIn(int buildIndex) const {
    PlayerController* p = PlayerController::instance;
    return engine->scenes().GetActiveScene().buildIndex == buildIndex && !transitions->loading && p && p->canMove;
  }

  // Borrowed from the persistent object, which outlives the scene changes; so do the item pointers
  // taken from it in the tests.
  InteractableItemsManager* items = nullptr;
};

TEST_F(ItemTravel, AHeldItemIsBackInTheHandInTheNextScene) {
  engine->scenes().LoadScene(kNeighbourhood);
  // StepUntil also returns when its time limit runs out, so the condition is asserted again after
  // it here and at the other arrivals.
  StepUntil([&] { return PlayerReadyIn(kNeighbourhood); }, 5);
  ASSERT_TRUE(PlayerReadyIn(kNeighbourhood)) << "the placement makes and arms the player";
  PlayerController* player = PlayerController::instance;
  PuzleItemBehaviour* rope = items->GetPuzleItem(PuzleItemName::ROPE);
  ASSERT_NE(rope, nullptr) << "the registry made the rope from its template";
  EXPECT_TRUE(rope->gameObject()->activeInHierarchy()) << "placed at its start location";

  rope->Interact();
  // The item is not in the hand at once: it takes some steps until it is parented there, and
  // leaving before that would test a different case.
  StepUntil([&] { return rope->transform()->parent() == player->carryingItemPosition.get(); }, 1);
  ASSERT_EQ(rope->transform()->parent(), player->carryingItemPosition.get());

  ASSERT_NE(GamePlayController::instance, nullptr);
  GamePlayController::instance->OnNewLocationSelected(GameScene::CASETA);
  // One frame after the choice, while the old scene is still there, the rope must already be
  // packed: switched off, parented to the registry and noted both on the player and in the item's
  // data. Left in the hand or in the scene, it would depend on what the scene change does to them.
  engine->Step(test::kFrame);
  EXPECT_EQ(player->travellingWithItemName, PuzleItemName::ROPE) << "packed for the journey";
  EXPECT_TRUE(items->GetPuzleItemData(PuzleItemName::ROPE)->travellingWithPlayer);
  EXPECT_FALSE(rope->gameObject()->activeSelf());
  EXPECT_EQ(rope->transform()->parent(), items->transform()) << "kept by the registry while the scene changes";

  StepUntil([&] { return PlayerReadyIn(kShed); }, 20);
  ASSERT_TRUE(PlayerReadyIn(kShed));
  ASSERT_EQ(PlayerController::instance, player) << "the same player, carried over";
  EXPECT_NEAR(player->transform()->position().x, 3.0f, 0.05f) << "standing at the shed's start point";
  EXPECT_TRUE(player->carryingItem);
  EXPECT_EQ(player->currentItem.get(), rope);
  EXPECT_EQ(player->travellingWithItemName, PuzleItemName::NONE);
  EXPECT_TRUE(rope->gameObject()->activeInHierarchy());
  EXPECT_EQ(rope->transform()->parent(), player->carryingItemPosition.get()) << "straight in the hand";
  EXPECT_EQ(rope->gameObject()->layer(), engine::Layers::NameToLayer("CarryingItem"));
  EXPECT_TRUE(rope->GetComponent<engine::Rigidbody>()->isKinematic);
  const PuzleItemData* data = items->GetPuzleItemData(PuzleItemName::ROPE);
  EXPECT_FALSE(data->travellingWithPlayer);
  // The location follows the item in the hand, from BARRIO to CASETA, without the player having
  // put it down.
  EXPECT_EQ(data->tempLocation.scene, GameScene::CASETA) << "if dropped here, it is left here";
}

TEST_F(ItemTravel, AnItemLeftLyingIsFoundWhereItWasOnTheNextVisitAndNowhereElse) {
  engine->scenes().LoadScene(kNeighbourhood);
  StepUntil([&] { return PlayerReadyIn(kNeighbourhood); }, 5);
  ASSERT_TRUE(PlayerReadyIn(kNeighbourhood));
  PlayerController* player = PlayerController::instance;
  PuzleItemBehaviour* rope = items->GetPuzleItem(PuzleItemName::ROPE);
  ASSERT_NE(rope, nullptr);
  rope->Interact();
  StepUntil([&] { return rope->transform()->parent() == player->carryingItemPosition.get(); }, 1);
  player->DropItem();
  // Waits for the rope to come to rest, since a position read during the fall could not be
  // compared with the one found on the next visit.
  StepUntil([&] { return glm::length(rope->GetComponent<engine::Rigidbody>()->velocity()) < 0.01f; }, 5);
  engine::Vec3 restedAt = rope->transform()->position();
  engine::Vec3 restedAngles = rope->transform()->eulerAngles();

  GamePlayController::instance->OnNewLocationSelected(GameScene::CASETA);
  StepUntil([&] { return PlayerReadyIn(kShed); }, 20);
  ASSERT_TRUE(PlayerReadyIn(kShed));
  EXPECT_FALSE(rope->gameObject()->activeInHierarchy()) << "left in the neighbourhood, so not in the shed";
  EXPECT_FALSE(player->carryingItem);
  // The journey without the rope must leave its record alone: it still names the neighbourhood.
  EXPECT_EQ(items->GetPuzleItemData(PuzleItemName::ROPE)->tempLocation.scene, GameScene::BARRIO);

  GamePlayController::instance->OnNewLocationSelected(GameScene::BARRIO);
  StepUntil([&] { return PlayerReadyIn(kNeighbourhood); }, 20);
  ASSERT_TRUE(PlayerReadyIn(kNeighbourhood));
  EXPECT_TRUE(rope->gameObject()->activeInHierarchy());
  EXPECT_NEAR(glm::length(rope->transform()->position() - restedAt), 0, 1e-3) << "where it was left";
  EXPECT_NEAR(glm::length(rope->transform()->eulerAngles() - restedAngles), 0, 1e-2);
  EXPECT_TRUE(rope->GetComponent<engine::Rigidbody>()->isKinematic) << "it does not fall again until taken";
  // A second of physics after the return: an item that was not held still would fall or slide away
  // from its place in that time.
  engine->RunFor(1.0);
  EXPECT_NEAR(glm::length(rope->transform()->position() - restedAt), 0, 1e-3);
}

TEST_F(ItemTravel, BackInTheMenuTheItemsAreUntouchedAgainAndANewGameShowsTheViewAgain) {
  engine->scenes().LoadScene(kNeighbourhood);
  StepUntil([&] { return PlayerReadyIn(kNeighbourhood); }, 5);
  ASSERT_TRUE(PlayerReadyIn(kNeighbourhood));
  PlayerController* player = PlayerController::instance;
  PuzleItemBehaviour* rope = items->GetPuzleItem(PuzleItemName::ROPE);
  ASSERT_NE(rope, nullptr);
  rope->Interact();
  StepUntil([&] { return rope->transform()->parent() == player->carryingItemPosition.get(); }, 1);
  ASSERT_TRUE(player->mainCam);
  // Kept as a pointer over the trip to the menu, so that the new game is seen to switch this same
  // view on again and not a fresh one.
  engine::GameObject* view = player->mainCam->gameObject();

  GamePlayController::instance->OnBackToMenuFromPause();
  StepUntil([&] { return engine->scenes().GetActiveScene().buildIndex == kMenuScene && !transitions->loading; }, 10);
  ASSERT_EQ(engine->scenes().GetActiveScene().buildIndex, kMenuScene);
  // Back in the menu the record is as if never touched, and the rope is switched off and no longer
  // owned by the player. Anything left over here would show up in the next game.
  const PuzleItemData* d = items->GetPuzleItemData(PuzleItemName::ROPE);
  EXPECT_FALSE(d->isDirty);
  EXPECT_FALSE(d->travellingWithPlayer);
  EXPECT_FALSE(rope->gameObject()->activeSelf());
  EXPECT_FALSE(rope->playerOwned);
  EXPECT_FALSE(view->activeSelf()) << "no first-person view over the menu";

  // Starts the new game as a fade from the menu into the first location, with the same engine,
  // registry and player as before.
  transitions->FadeOut(kNeighbourhood, 0.5f);
  StepUntil([&] { return PlayerReadyIn(kNeighbourhood); }, 10);
  ASSERT_TRUE(PlayerReadyIn(kNeighbourhood));
  EXPECT_TRUE(view->activeInHierarchy()) << "the new game looks through the player's eyes again";
  EXPECT_FALSE(player->carryingItem) << "a new game starts with empty hands";
  EXPECT_TRUE(rope->gameObject()->activeInHierarchy()) << "back at its start location";
  // The start position given in SetUp, although the rope was picked up in the game before.
  EXPECT_NEAR(glm::length(rope->transform()->position() - engine::Vec3(0.5f, 0.1f, 1.0f)), 0, 1e-3);
}

}  // namespace
}  // namespace velorin
