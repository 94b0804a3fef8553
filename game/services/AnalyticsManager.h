#pragma once
// Turns the game's moments (a game started, left, lost or completed, a
// puzzle solved, a video asked for, a cross-promotion click) into named
// events of the analytics service, which appends each one as a line of JSON
// to analytics.jsonl in the data folder.
//
// Persistent; reached through `instance`. Holds no game state: the game
// mode parameter is read from the game manager when an event is raised.

#include <memory>
#include <string>

#include "engine/core/AnalyticsService.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/GameEvents.h"
#include "game/core/GameTypes.h"
#include "game/core/PuzleNames.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class AnalyticsManager : public engine::Component, public ManagerInstance<AnalyticsManager, InstancePolicy::FirstWins> {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  const char* typeName() const override { return "AnalyticsManager"; }
  static void Reflect(engine::TypeBuilder<AnalyticsManager>&) {}

  // Events with a parameter "GameMode" (the selected mode's member name).
  void OnSolveGamePuzzle(const std::string& puzleName);
  void OnStartGame();
  void OnCompleteTutorial();
  void OnGameOver();
  void OnCompleteGame();
  void OnLeaveGame();

  // Events without parameters.
  void OnShowRewardedAd(PlacementName placement);
  void OnShowAd(PlacementName placement);
  void OnClickAd(PlacementName placement);
  void OnClickRewardedAd(PlacementName placement);
  void OnDayOver();
  void OnExtraDayAdded();
  void OnClickBrindle(const std::string& platform);
  void OnClickMossgrave(const std::string& platform);
  void OnClickRate(const std::string& platform);

  // Moments the service is not told about.
  void OnChangeLanguage() {}
  void SetScreen(const std::string& /*screenName*/, const std::string& /*screenClass*/) {}
  void OnBoosterHelpReachItem(PuzleItemName /*item*/) {}
  void OnLocationBoosterStart(PuzleItemName /*item*/) {}
  void OnUnlockItemLocation(PuzleItemName /*item*/) {}
  void OnUnlockPuzzle(PuzleName /*puzle*/) {}
  void OnCompletePuzzle(PuzleName /*puzle*/) {}

  // The service the events go to (made at creation).
  engine::AnalyticsService* service() const { return service_.get(); }
  // "ShowRewardedAd_" + "hint_unlockitem_radar": the placement's member name in lower case.
  static std::string PlacementSuffix(PlacementName placement);

  void Awake() override;
  void OnDestroy() override;
  ~AnalyticsManager() override;

 private:
  void Raise(const std::string& name, const engine::AnalyticsService::Params& params = {});
  void RaiseWithMode(const std::string& name, engine::AnalyticsService::Params params = {});

  std::unique_ptr<engine::AnalyticsService> service_;
  EventConnections events_;
};

void RegisterAnalyticsTypes(engine::TypeRegistry& types);

}  // namespace velorin
