/*
 * Describes the item records to the type registry: the Reflect functions bind field names to
 * members, and the last function registers the four record types by name.
 */
#include "game/world/PuzleItemData.h"

namespace velorin {

void PuzleItemLocationData::Reflect(engine::TypeBuilder<PuzleItemLocationData>& t) {
  t.Field("position", &PuzleItemLocationData::position).Field("rotation", &PuzleItemLocationData::rotation);
}

void PuzleItemTempLocation::Reflect(engine::TypeBuilder<PuzleItemTempLocation>& t) {
  // The base call brings in position and rotation, so only the scene is added here.
  t.Base<PuzleItemLocationData>().Field("scene", &PuzleItemTempLocation::scene);
}

void PuzleItemLocationByScene::Reflect(engine::TypeBuilder<PuzleItemLocationByScene>& t) {
  // The -1 given for holderID repeats the member's initialiser and means world coordinates; change
  // both together.
  t.Field("scene", &PuzleItemLocationByScene::scene)
      .Field("holderID", &PuzleItemLocationByScene::holderID, -1)
      .Field("startLocation", &PuzleItemLocationByScene::startLocation);
}

void PuzleItemData::Reflect(engine::TypeBuilder<PuzleItemData>& t) {
  // Only the authored part; the rest is the state of a game in progress.
  t.Field("name", &PuzleItemData::name)
      .Field("puzleItemPrefab", &PuzleItemData::puzleItemPrefab)
      .Field("icon", &PuzleItemData::icon)
      .Field("locations", &PuzleItemData::locations)
      .Field("locationTipAvailableSinceStart", &PuzleItemData::locationTipAvailableSinceStart)
      .Field("disableOnUse", &PuzleItemData::disableOnUse)
      .Field("nameKey", &PuzleItemData::nameKey)
      .Field("interactionKey", &PuzleItemData::interactionKey)
      .Field("interactSprite", &PuzleItemData::interactSprite);
}

// A PuzleItemData holds a list of PuzleItemLocationByScene, each with a PuzleItemLocationData
// inside, so the nested records are registered too, ahead of the one that contains them.
void RegisterPuzleItemDataTypes(engine::TypeRegistry& types) {
  types.RegisterRecord<PuzleItemLocationData>("PuzleItemLocationData");
  types.RegisterRecord<PuzleItemTempLocation>("PuzleItemTempLocation");
  types.RegisterRecord<PuzleItemLocationByScene>("PuzleItemLocationByScene");
  types.RegisterRecord<PuzleItemData>("PuzleItemData");
}

}  // namespace velorin
