/*
 * Turns game signals and direct calls into named analytics events and hands them to one service.
 * Awake claims the single instance, subscribes to the game's events and then creates the service.
 * From there each report ends in Raise, either directly or through RaiseWithMode, which first adds
 * the selected game mode. A component that loses the claim returns from Awake early, so it has no
 * subscriptions and no service.
 */
#include "game/services/AnalyticsManager.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "game/core/GameManager.h"

namespace velorin {

void RegisterAnalyticsTypes(engine::TypeRegistry& types) {
  types.RegisterComponent<AnalyticsManager>("AnalyticsManager");
}

void AnalyticsManager::Awake() {
  if (!ClaimInstance()) {
    // A second copy (its scene opened again) stays inert: the first keeps the run.
    LogWarning("ya existe un AnalyticsManager; este queda inactivo");
    return;
  }
  engine().DontDestroyOnLoad(gameObject());
  GameEvents& events = GameEvents::Of(engine());
  // A capture is reported as a day over when it used up a life; other captures raise no event.
  events_.Connect(events.captureCounted, [this](const CaptureCount& c) {
    if (c.lifeUsed) OnDayOver();
  });
  events_.Connect(events.puzzleSolved, [this](PuzleName puzle) { OnSolveGamePuzzle(std::string(ToString(puzle))); });
  events_.Connect(events.languageChanged, [this] { OnChangeLanguage(); });
  events_.Connect(events.gameOver, [this] { OnGameOver(); });
  events_.Connect(events.gameCompleted, [this] { OnCompleteGame(); });
  events_.Connect(events.chapterTwoOpened, [this](const std::string& platform) { OnClickBrindle(platform); });
  // Without a data folder (tests) the events are kept in memory only.
  const std::string& dataDir = engine().options().dataDir;
  service_ = std::make_unique<engine::AnalyticsService>(dataDir.empty() ? std::string() : dataDir + "/" + kFileName);
}

void AnalyticsManager::OnDestroy() {
  // The handlers capture this, so they have to be disconnected before the component goes away.
  events_.DisconnectAll();
  ReleaseInstance();
}

AnalyticsManager::~AnalyticsManager() {
  ReleaseInstance();
}

std::string AnalyticsManager::PlacementSuffix(PlacementName placement) {
  std::string s(ToString(placement));
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a plain char can hold.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void AnalyticsManager::Raise(const std::string& name, const engine::AnalyticsService::Params& params) {
  // service_ is null until Awake has won the claim and finished, so an event raised earlier or on
  // an inert copy is dropped with a warning.
  if (!service_) {
    LogWarning("evento de analítica sin servicio: " + name);
    return;
  }
  service_->CustomEvent(name, params);
}

void AnalyticsManager::RaiseWithMode(const std::string& name, engine::AnalyticsService::Params params) {
  // Without a game manager the event still carries a mode, NORMAL, so that value does not prove
  // that a mode was chosen. params is taken by value, so adding the key leaves the caller's map
  // unchanged.
  GameMode mode = GameManager::instance ? GameManager::instance->selectedGameMode : GameMode::NORMAL;
  params["GameMode"] = std::string(ToString(mode));
  Raise(name, params);
}

void AnalyticsManager::OnSolveGamePuzzle(const std::string& puzleName) {
  RaiseWithMode("SolvePuzzle", {{"PuzzleName", puzleName}});
}
void AnalyticsManager::OnStartGame() {
  RaiseWithMode("StartGame");
}
void AnalyticsManager::OnCompleteTutorial() {
  RaiseWithMode("TutorialComplete");
}
void AnalyticsManager::OnGameOver() {
  RaiseWithMode("GameOver");
}
void AnalyticsManager::OnCompleteGame() {
  RaiseWithMode("CompleteGame");
}
void AnalyticsManager::OnLeaveGame() {
  RaiseWithMode("LeaveGame");
}

void AnalyticsManager::OnShowRewardedAd(PlacementName placement) {
  Raise("ShowRewardedAd_" + PlacementSuffix(placement));
}
void AnalyticsManager::OnShowAd(PlacementName placement) {
  Raise("ShowAd_" + PlacementSuffix(placement));
}
void AnalyticsManager::OnClickAd(PlacementName placement) {
  Raise("ClickAd_" + PlacementSuffix(placement));
}
void AnalyticsManager::OnClickRewardedAd(PlacementName placement) {
  Raise("ClickRewardedAd_" + PlacementSuffix(placement));
}
void AnalyticsManager::OnDayOver() {
  Raise("DayOver");
}
void AnalyticsManager::OnExtraDayAdded() {
  Raise("ExtraDay");
}
void AnalyticsManager::OnClickBrindle(const std::string& platform) {
  // The platform text goes into the name as given, not lowered as placements are, so a different
  // letter case makes a different event.
  Raise("Click_CrossPromo_Brindle_" + platform);
}
void AnalyticsManager::OnClickMossgrave(const std::string& platform) {
  Raise("Click_CrossPromo_Mossgrave_" + platform);
}
void AnalyticsManager::OnClickRate(const std::string& platform) {
  Raise("Click_Rate_" + platform);
}

}  // namespace velorin
