/*
 * Turns a button's string key into a call on the part of the game that owns the action.
 * OnClickedUI plays the click sound, lower-cases the key and hands it to Dispatch, which looks it
 * up in a table built on first use. Each route reads its target's static pointer at the moment of
 * the press, so windows and controllers can come and go with their scenes while the table stays
 * the same. A missing target or an unknown key leads to a log warning and no call.
 */
#include "game/ui/UIEventsManager.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <unordered_map>

#include "engine/audio/AudioManager.h"
#include "game/core/FirstMenuController.h"
#include "game/core/GameManager.h"
#include "game/ui/ControlsWindowController.h"
#include "game/ui/CreditsWindowController.h"
#include "game/ui/GameOverWindowController.h"
#include "game/ui/HudGameplayHost.h"
#include "game/ui/LanguageWindowController.h"
#include "game/ui/MenuSettingsWindowController.h"
#include "game/ui/PlayWindowController.h"

namespace velorin {

namespace {

// Goes through unsigned char because std::tolower is undefined for negative values, which a plain
// char can hold for bytes above 127. It works byte by byte, so "Click_Twitter" becomes
// "click_twitter" but a multi-byte UTF-8 letter is not converted as a whole.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// Runs `call` on the target, or logs a warning naming `what` when the target is null. The routes
// reach their targets through here, so a press whose window is absent is dropped instead of
// dereferencing null. Callers must spell out T, since it cannot be deduced from a lambda passed as
// a std::function.
template <typename T>
void With(T* target, const char* what, const std::function<void(T&)>& call) {
  if (target) {
    call(*target);
  } else {
    engine::Log::Warning("UIEventsManager", std::string("No hay ") + what + " en la escena");
  }
}

// Reads `current` on each press, so the call lands on whichever host is current then. When there
// is none, the warning calls it "GamePlayController", which is the name to search for in a log.
void Gameplay(const std::function<void(HudGameplayHost&)>& call) {
  With<HudGameplayHost>(HudGameplayHost::current, "GamePlayController", call);
}

// Serves the settings window's own buttons and also the web page and shop buttons, so those links
// too need a MenuSettingsWindowController instance.
void Settings(const std::function<void(MenuSettingsWindowController&)>& call) {
  With<MenuSettingsWindowController>(MenuSettingsWindowController::instance, "MenuSettingsWindowController", call);
}

// Shared by the four "controls_" routes; of these, only "controls_rebind" makes use of the item,
// as the row to rebind.
void Controls(const std::function<void(ControlsWindowController&)>& call) {
  With<ControlsWindowController>(ControlsWindowController::instance, "ControlsWindowController", call);
}

using Route = std::function<void(engine::GameObject* item)>;

// The whole key table. Keys whose owners are not part of the game yet are
// absent and, like any unknown key, do nothing but a warning.
const std::unordered_map<std::string, Route>& Routes() {
  // Keys must be written in lower case here, because OnClickedUI lower-cases a key before the
  // lookup and an entry with a capital would never match. Of two entries with the same key only
  // one is kept, with no error. Every route receives the item, but only "controls_rebind" and
  // "mapselection_clickitem" pass it on, and they do so without a null check, so their targets
  // must expect a button with no itemRef.
  static const std::unordered_map<std::string, Route> table{
      // The play window.
      {"playsettings_clickopen",
       [](engine::GameObject*) {
         With<PlayWindowController>(PlayWindowController::instance, "PlayWindowController",
                                    [](PlayWindowController& w) { w.ShowWindow(); });
       }},
      {"playsettings_clickclose",
       [](engine::GameObject*) {
         With<PlayWindowController>(PlayWindowController::instance, "PlayWindowController",
                                    [](PlayWindowController& w) { w.CloseWindow(); });
       }},
      {"playsettings_select_ghostmode",
       [](engine::GameObject*) {
         // The four mode routes differ only in the GameMode they pass; a further mode needs an
         // entry of its own.
         With<PlayWindowController>(PlayWindowController::instance, "PlayWindowController",
                                    [](PlayWindowController& w) { w.OnSelectGameMode(GameMode::GHOST, false); });
       }},
      {"playsettings_select_normalmode",
       [](engine::GameObject*) {
         With<PlayWindowController>(PlayWindowController::instance, "PlayWindowController",
                                    [](PlayWindowController& w) { w.OnSelectGameMode(GameMode::NORMAL, false); });
       }},
      {"playsettings_select_hardmode",
       [](engine::GameObject*) {
         With<PlayWindowController>(PlayWindowController::instance, "PlayWindowController",
                                    [](PlayWindowController& w) { w.OnSelectGameMode(GameMode::HARD, false); });
       }},
      {"playsettings_select_extrememode",
       [](engine::GameObject*) {
         With<PlayWindowController>(PlayWindowController::instance, "PlayWindowController",
                                    [](PlayWindowController& w) { w.OnSelectGameMode(GameMode::EXTREME, false); });
       }},
      {"playsettings_clickplay",
       [](engine::GameObject*) {
         // Two separate calls, each with its own null check: if FirstMenuController is missing, a
         // warning is logged and the play window is still closed. The load is requested before the
         // window closes.
         With<FirstMenuController>(FirstMenuController::instance, "FirstMenuController",
                                   [](FirstMenuController& m) { m.OnLoadGame(); });
         With<PlayWindowController>(PlayWindowController::instance, "PlayWindowController",
                                    [](PlayWindowController& w) { w.CloseWindow(); });
       }},
      // The settings, language and credits windows, and the studio's pages.
      {"menusettings_clickopen",
       [](engine::GameObject*) { Settings([](MenuSettingsWindowController& w) { w.ShowWindow(); }); }},
      {"menusettings_clickclose",
       [](engine::GameObject*) { Settings([](MenuSettingsWindowController& w) { w.CloseWindow(); }); }},
      {"menusettings_clickprivacy",
       [](engine::GameObject*) { Settings([](MenuSettingsWindowController& w) { w.OpenPrivacyURL(); }); }},
      {"click_twitter",
       [](engine::GameObject*) { Settings([](MenuSettingsWindowController& w) { w.OpenTwitterURL(); }); }},
      {"click_facebook",
       [](engine::GameObject*) { Settings([](MenuSettingsWindowController& w) { w.OpenFacebookURL(); }); }},
      {"click_instagram",
       [](engine::GameObject*) { Settings([](MenuSettingsWindowController& w) { w.OpenInstagramURL(); }); }},
      {"click_youtube",
       [](engine::GameObject*) { Settings([](MenuSettingsWindowController& w) { w.OpenYoutubeURL(); }); }},
      {"click_discord",
       [](engine::GameObject*) { Settings([](MenuSettingsWindowController& w) { w.OpenDiscordURL(); }); }},
      {"click_tarnwick",
       [](engine::GameObject*) { Settings([](MenuSettingsWindowController& w) { w.OpenTarnwickGames(); }); }},
      {"click_merch",
       [](engine::GameObject*) { Settings([](MenuSettingsWindowController& w) { w.OpenMerchandisingShop(); }); }},
      {"languagesettings_clickopen",
       [](engine::GameObject*) {
         With<LanguageWindowController>(LanguageWindowController::instance, "LanguageWindowController",
                                        [](LanguageWindowController& w) { w.ShowWindow(); });
       }},
      {"languagesettings_clickclose",
       [](engine::GameObject*) {
         With<LanguageWindowController>(LanguageWindowController::instance, "LanguageWindowController",
                                        [](LanguageWindowController& w) { w.CloseWindow(); });
       }},
      {"credits_clickopen",
       [](engine::GameObject*) {
         With<CreditsWindowController>(CreditsWindowController::instance, "CreditsWindowController",
                                       [](CreditsWindowController& w) { w.ShowWindow(); });
       }},
      {"credits_clickclose",
       [](engine::GameObject*) {
         With<CreditsWindowController>(CreditsWindowController::instance, "CreditsWindowController",
                                       [](CreditsWindowController& w) { w.CloseWindow(); });
       }},
      {"controls_clickopen",
       [](engine::GameObject*) { Controls([](ControlsWindowController& w) { w.ShowWindow(); }); }},
      {"controls_clickclose",
       [](engine::GameObject*) { Controls([](ControlsWindowController& w) { w.CloseWindow(); }); }},
      {"controls_restore",
       [](engine::GameObject*) { Controls([](ControlsWindowController& w) { w.RestoreDefaults(); }); }},
      {"controls_rebind",
       [](engine::GameObject* row) { Controls([row](ControlsWindowController& w) { w.OnClickRow(row); }); }},
      // Store pages, through the game manager.
      {"rate_clickevent",
       [](engine::GameObject*) {
         With<GameManager>(GameManager::instance, "GameManager", [](GameManager& g) { g.OpenRateURL(); });
       }},
      {"chapter_two_clickbutton",
       [](engine::GameObject*) {
         With<GameManager>(GameManager::instance, "GameManager", [](GameManager& g) { g.OnClickChapterTwo(); });
       }},
      // The gameplay controller of the current scene (virtual ones reach the location's override).
      {"interact_clickbutton", [](engine::GameObject*) { Gameplay([](HudGameplayHost& g) { g.OnClickInteract(); }); }},
      {"hide_clickbutton", [](engine::GameObject*) { Gameplay([](HudGameplayHost& g) { g.OnClickHide(); }); }},
      {"crawl_clickbutton", [](engine::GameObject*) { Gameplay([](HudGameplayHost& g) { g.OnClickCrawl(); }); }},
      {"drop_clickbutton", [](engine::GameObject*) { Gameplay([](HudGameplayHost& g) { g.OnClickDrop(); }); }},
      {"shoot_clickbutton", [](engine::GameObject*) { Gameplay([](HudGameplayHost& g) { g.ShootTirachinas(); }); }},
      {"rechargeshoot_clickbutton",
       [](engine::GameObject*) { Gameplay([](HudGameplayHost& g) { g.OnClickRechargeWeapon(); }); }},
      {"pause_clickbutton", [](engine::GameObject*) { Gameplay([](HudGameplayHost& g) { g.OnClickPauseButton(); }); }},
      {"pause_continue", [](engine::GameObject*) { Gameplay([](HudGameplayHost& g) { g.OnContinueGameplay(); }); }},
      {"pause_backtomenu",
       [](engine::GameObject*) { Gameplay([](HudGameplayHost& g) { g.OnBackToMenuFromPause(); }); }},
      {"leavecar_clickbutton", [](engine::GameObject*) { Gameplay([](HudGameplayHost& g) { g.OnLeaveKart(); }); }},
      {"skipcutscene_clickbutton", [](engine::GameObject*) { Gameplay([](HudGameplayHost& g) { g.SkipIntro(); }); }},
      {"mapselection_clickitem",
       [](engine::GameObject* item) { Gameplay([item](HudGameplayHost& g) { g.OnSelectMap(item); }); }},
      {"mapselection_back",
       [](engine::GameObject*) { Gameplay([](HudGameplayHost& g) { g.OnCloseMapSelectionUI(); }); }},
      // The end windows.
      {"gameover_backtomenu",
       [](engine::GameObject*) {
         With<GameOverWindowController>(GameOverWindowController::instance, "GameOverWindowController",
                                        [](GameOverWindowController& w) { w.OnBackToMenu(); });
       }},
  };
  return table;
}

}  // namespace

void UIEventsManager::Reflect(engine::TypeBuilder<UIEventsManager>& t) {
  // Only the log switch is registered; the set of keys already warned about is run-time state.
  t.Field("logEnabled", &UIEventsManager::logEnabled, false);
}

void UIEventsManager::Awake() {
  // The claim fails when another manager already holds `instance`. Returning here also skips
  // DontDestroyOnLoad, so this code does not carry the second copy over to the next scene.
  if (!ClaimInstance()) {
    // A second copy (its scene opened again) stays inert: the first keeps the run.
    LogWarning("ya existe un UIEventsManager; este queda inactivo");
    return;
  }
  // Only a root object is marked. A manager with a parent shares its parent's lifetime, so whether
  // it survives a scene load is decided higher up.
  if (!gameObject()->transform()->parent()) engine::GameObject::DontDestroyOnLoad(gameObject());
}

void UIEventsManager::OnDestroy() {
  ReleaseInstance();
}

// Covers a component destroyed without OnDestroy. After a normal OnDestroy this is a second
// release, and an inactive copy releases without ever having claimed, so ReleaseInstance must put
// up with both.
UIEventsManager::~UIEventsManager() {
  ReleaseInstance();
}

// The sound comes before the lookup, so a press clicks even if its key is unknown or its target is
// missing. Without an AudioManager the press carries on in silence. Dispatch's result is ignored
// because Dispatch logs an unknown key itself.
void UIEventsManager::OnClickedUI(const std::string& key, engine::GameObject* item, const std::string& soundName) {
  if (!soundName.empty() && engine::AudioManager::instance) engine::AudioManager::instance->PlaySound2D(soundName);
  const std::string lowered = Lower(key);
  // Logs the key in the form used for the lookup: "Pause_Continue" appears as "pause_continue".
  if (logEnabled) LogInfo("UI event " + lowered);
  Dispatch(lowered, item);
}

// Expects a key already in lower case. True means that a route was found and called, not that its
// target existed: with no GameManager, "rate_clickevent" logs a warning and still returns true.
bool UIEventsManager::Dispatch(const std::string& key, engine::GameObject* item) {
  const auto& routes = Routes();
  auto it = routes.find(key);
  if (it == routes.end()) {
    // A dead button must show in the log; once per key, as buttons repeat.
    if (unknownKeysWarned_.insert(key).second) LogWarning("UI event sin destino: " + key);
    return false;
  }
  it->second(item);
  return true;
}

}  // namespace velorin
