// The scene's item holders are gathered and emptied as play starts, before
// the items registry lays this visit's items on them.

#include "game/gameplay/ItemHolderSceneController.h"

#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "game/world/InteractableItemsManager.h"
#include "game/world/ItemHolderBehaviour.h"
#include "game/world/PuzleItemBehaviour.h"

namespace velorin::test {
namespace {

class ItemHolders : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    InstallGameWorld();
    items = &Persistent<InteractableItemsManager>();
    items->puzleItems.push_back(Rope(GameScene::CAFETERIA, {0, 0.1f, 0}, 2));  // on the holder 2
  }
  ItemHolderBehaviour* Holder(int id, engine::Transform* parent = nullptr) {
    engine::GameObject* o = engine->CreateObject("Holder" + std::to_string(id), parent);
    auto* h = o->AddComponent<ItemHolderBehaviour>();
    h->ID = id;
    return h;
  }
  InteractableItemsManager* items = nullptr;
};

TEST_F(ItemHolders, EveryHolderIsEmptiedAndAnItemIsLaidOnItsOwnEvenInAClosedRoom) {
  ItemHolderBehaviour* shelf = nullptr;
  ItemHolderBehaviour* locker = nullptr;
  ItemHolderSceneController* scene = nullptr;
  transitions->previousScene = 2;  // a new game
  LoadScene<GamePlayController>(5, [&](GamePlayController&) {
    scene = engine->CreateObject("ItemHolders")->AddComponent<ItemHolderSceneController>();
    shelf = Holder(1);
    engine::GameObject* closedRoom = engine->CreateObject("ClosedRoom");
    closedRoom->SetActive(false);
    locker = Holder(2, closedRoom->transform());
    // Left over from an earlier visit: gone once the scene starts.
    shelf->puzleItems.emplace_back(static_cast<PuzleItemBehaviour*>(nullptr));
  });
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->Holders().size(), 2u) << "the switched-off room's holder too";
  EXPECT_TRUE(shelf->puzleItems.empty());
  PuzleItemBehaviour* rope = items->GetPuzleItem(PuzleItemName::ROPE);
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(rope->transform()->parent(), locker->transform()) << "laid on the holder its start names";
  ASSERT_EQ(locker->puzleItems.size(), 1u);
  EXPECT_EQ(locker->puzleItems[0].get(), rope);
}

}  // namespace
}  // namespace velorin::test
