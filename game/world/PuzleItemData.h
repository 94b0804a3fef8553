#pragma once
// The records of the puzzle items: one PuzleItemData per item, authored in
// the items manager's list, with its candidate start locations and the
// state that changes during a game (taken, left somewhere, used, in the
// van, in the hand across a scene change).

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TermKey.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameTypes.h"
#include "game/core/PuzleNames.h"

namespace velorin {

// A pose: position and Euler angles in degrees.
struct PuzleItemLocationData {
  engine::Vec3 position{0};
  engine::Vec3 rotation{0};

  PuzleItemLocationData() = default;
  PuzleItemLocationData(engine::Vec3 p, engine::Vec3 r) : position(p), rotation(r) {}

  static void Reflect(engine::TypeBuilder<PuzleItemLocationData>& t);
};

// Where an item was last left: a world pose in a scene.
struct PuzleItemTempLocation : PuzleItemLocationData {
  GameScene scene = GameScene::MENU;

  PuzleItemTempLocation() = default;
  PuzleItemTempLocation(GameScene s, engine::Vec3 p, engine::Vec3 r) : PuzleItemLocationData(p, r), scene(s) {}

  static void Reflect(engine::TypeBuilder<PuzleItemTempLocation>& t);
};

// One authored start location: in world coordinates (holderID -1) or in the
// local space of the scene's item holder with that ID.
struct PuzleItemLocationByScene {
  GameScene scene = GameScene::BARRIO;
  int holderID = -1;
  PuzleItemLocationData startLocation;

  static void Reflect(engine::TypeBuilder<PuzleItemLocationByScene>& t);
};

struct PuzleItemData {
  PuzleItemName name = PuzleItemName::NONE;
  engine::TemplateRef puzleItemPrefab;  // empty: no object for this item
  std::string icon;                     // picture path, for the hints
  std::vector<PuzleItemLocationByScene> locations;
  // Drawn for this game; none after a reset.
  bool hasSceneLocation = false;
  PuzleItemLocationByScene sceneLocation;
  PuzleItemTempLocation tempLocation;
  bool isDirty = false;  // taken at least once in this game
  bool isUsed = false;
  bool insideVan = false;
  bool travellingWithPlayer = false;  // in the hand during a scene change
  bool locationTipAvailableSinceStart = false;
  bool disableOnUse = false;  // using the item consumes it
  engine::TermKey nameKey;
  engine::TermKey interactionKey;
  std::string interactSprite;  // picture path of the interact button's icon
  engine::Handle<engine::GameObject> instance;

  static void Reflect(engine::TypeBuilder<PuzleItemData>& t);
};

void RegisterPuzleItemDataTypes(engine::TypeRegistry& types);

}  // namespace velorin
