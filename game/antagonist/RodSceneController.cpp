/*
 * Places Rod in a gameplay scene, parks him when it is left and picks the zones he walks to. Awake
 * makes sure a Rod exists; zones then add themselves to the list, and the pickers draw from it or
 * from one zone's neighbours. Leaving empties the list and switches his object off;
 * StartRodInNewScene switches it on again.
 */
#include "game/antagonist/RodSceneController.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneAssets.h"
#include "game/GameTemplates.h"
#include "game/antagonist/RodBehaviour.h"
#include "game/antagonist/WayPointsZoneBehaviour.h"

namespace velorin {

void RodSceneController::Awake() {
  ClaimInstance();
  // Rod outlives scene loads, so a later scene finds him here and must not make a second one.
  if (!RodBehaviour::instance && !engine::Instantiate(kRodTemplate))
    LogError(std::string(kRodTemplate) + ": Rod could not be made");
}

void RodSceneController::OnDestroy() {
  ReleaseInstance();
}

RodSceneController::~RodSceneController() {
  ReleaseInstance();
}

void RodSceneController::StartRodInNewScene() {
  RodBehaviour* rod = RodBehaviour::instance;
  if (!rod) {
    LogWarning("No hay Rod que colocar en la escena");
    return;
  }
  rod->gameObject()->SetActive(true);
  engine::Vec3 at;
  // Without a start point Rod stays where he was, but is still reset and given the start zone.
  if (RandomStartPosition(at)) {
    rod->Teleport(at);
    engine::Log::Debug(rod->logCategory(), engine::Str("starts at ", at.x, ", ", at.z));
  } else
    LogWarning("La escena no tiene puntos de inicio de Rod");
  rod->ResetRod();
  rod->currentZone = startZone;
}

void RodSceneController::PrepareRodForChangeScene() {
  // Emptied before the check for Rod, so the zones go even when there is none.
  zones.clear();
  RodBehaviour* rod = RodBehaviour::instance;
  if (!rod) return;
  rod->canMove = false;
  rod->canSearch = false;
  rod->StopAllCoroutines();
  rod->gameObject()->SetActive(false);
}

void RodSceneController::AddZone(WayPointsZoneBehaviour* zone) {
  zones.emplace_back(zone);
}

WayPointsZoneBehaviour* RodSceneController::PickFrom(
    const std::vector<engine::Handle<WayPointsZoneBehaviour>>& candidates) const {
  // His current zone is left out of the draw and is the fallback when nothing else is open; with
  // no Rod that fallback is null.
  const WayPointsZoneBehaviour* own = RodBehaviour::instance ? RodBehaviour::instance->currentZone.get() : nullptr;
  std::vector<WayPointsZoneBehaviour*> open;
  for (const auto& z : candidates)
    if (z && z.get() != own && z->IsAccesible()) open.push_back(z.get());
  if (open.empty()) return const_cast<WayPointsZoneBehaviour*>(own);
  return open[std::size_t(engine().random(engine::RandomStream::Antagonist).Range(0, int(open.size())))];
}

WayPointsZoneBehaviour* RodSceneController::GetRandomZone() const {
  return PickFrom(zones);
}

WayPointsZoneBehaviour* RodSceneController::GetRandomZoneConnection(const WayPointsZoneBehaviour* zone) const {
  // An empty candidate list makes PickFrom fall back to Rod's current zone.
  if (!zone) return PickFrom({});
  return PickFrom(zone->connectedZones);
}

bool RodSceneController::AreConnectedZones(const WayPointsZoneBehaviour* zone1, const WayPointsZoneBehaviour* zone2) {
  // Links count one way: only zone1's list is searched, so swapping the arguments can change the
  // answer.
  if (!zone1 || !zone2) return false;
  for (const auto& z : zone1->connectedZones)
    if (z.get() == zone2) return true;
  return false;
}

bool RodSceneController::RandomStartPosition(engine::Vec3& out) const {
  std::vector<const engine::Transform*> points;
  // Empty handles are dropped first, so the draw cannot land on one.
  for (const auto& p : startPositions)
    if (p) points.push_back(p.get());
  if (points.empty()) return false;
  out = points[std::size_t(engine().random(engine::RandomStream::Antagonist).Range(0, int(points.size())))]->position();
  return true;
}

void RodSceneController::Reflect(engine::TypeBuilder<RodSceneController>& t) {
  t.Field("startPositions", &RodSceneController::startPositions).Field("startZone", &RodSceneController::startZone);
}

}  // namespace velorin
