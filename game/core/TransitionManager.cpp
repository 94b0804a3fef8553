/*
 * Carries the player from one scene to the next behind a fading cover. FadeOut stores the target,
 * prepares the messages and darkens; when that ends the game manager is told, the old index is
 * kept and the target is loaded. The scene-loaded event then brings control to OnSceneLoaded,
 * which tells the game manager again and starts FadeIn, and the end of that hides the canvas. The
 * target scene, the loaded scene and the loading flag are shared between these steps, so the
 * object must survive the load and stay subscribed.
 */
#include "game/core/TransitionManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/motion/Tween.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/core/FirstMenuController.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayHost.h"
#include "game/core/LogoBehaviour.h"

namespace velorin {

namespace {

constexpr float kFadeInDuration = 3.0f;
constexpr float kMessageFade = 0.5f;
// Counted from the start of the fade in, not its end. A message waits 1 second and fades for 2, so
// it is gone just as the 3 second fade in finishes.
constexpr float kHoldAfterFadeIn = 1.0f;
constexpr float kMessageFadeAway = 2.0f;
// With the same 1 second wait, lives shown only on arrival are gone after 2 seconds, one second
// before the fade in ends.
constexpr float kArrivalLivesFadeAway = 1.0f;
// Transitions to these build indices and below show no message.
constexpr int kFirstSceneWithMessage = kShedScene;

// Opacity tweens on the alpha of a graphic's colour or a group; linked to
// the component, so killing it or destroying it ends them silently.
engine::Tween FadeGraphic(engine::ui::Graphic* g, float to, float duration) {
  // The tween may outlive the graphic, so both lambdas go through a handle and do nothing once it
  // is gone.
  engine::Handle<engine::ui::Graphic> h(g);
  return engine::tween::To([h] { return h ? h->color.a : 0.0f; },
                           [h](float a) {
                             if (h) h->color.a = a;
                           },
                           to, duration)
      .SetTarget(g);
}

engine::Tween FadeGroup(engine::ui::CanvasGroup* g, float to, float duration) {
  engine::Handle<engine::ui::CanvasGroup> h(g);
  return engine::tween::To([h] { return h ? h->alpha : 0.0f; },
                           [h](float a) {
                             if (h) h->alpha = a;
                           },
                           to, duration)
      .SetTarget(g);
}

// Without a localization the key itself is shown.
std::string Translate(const std::string& key) {
  engine::Localization* loc = engine::Localization::current();
  return loc ? loc->Translate(key) : key;
}

void SetActive(engine::Component* c, bool active) {
  if (c) c->gameObject()->SetActive(active);
}

bool IsActive(const engine::Component* c) {
  return c && c->gameObject()->activeSelf();
}

}  // namespace

void TransitionManager::Reflect(engine::TypeBuilder<TransitionManager>& t) {
  t.Field("fadeBackground", &TransitionManager::fadeBackground)
      .Field("fadeContent", &TransitionManager::fadeContent)
      .Field("gameplayMessage", &TransitionManager::gameplayMessage)
      .Field("lifesLeftMessage", &TransitionManager::lifesLeftMessage)
      .Field("lifesText", &TransitionManager::lifesText)
      .Field("logEnabled", &TransitionManager::logEnabled, false);
}

void TransitionManager::Awake() {
  mCanvas = GetComponent<engine::ui::Canvas>();
  // Done before the instance check so that a second copy's canvas is hidden too.
  if (mCanvas) mCanvas->SetEnabled(false);
  if (!ClaimInstance()) {
    // A second copy (the start-up scene opened again) stays inert and leaves
    // with its scene: the first keeps the run.
    LogWarning("ya existe un TransitionManager; este queda inactivo");
    return;
  }
  // The object has to outlive the scene change, since the load event and the fade in come after
  // the old scene is left. Only a root object is marked here.
  if (!gameObject()->transform()->parent()) engine::GameObject::DontDestroyOnLoad(gameObject());
  previousScene = 0;
  currentLoadedScene = engine().scenes().GetActiveScene();
}

void TransitionManager::OnEnable() {
  // Only the copy that holds the instance listens, so Awake has to claim it first. The id check
  // prevents a second subscription, which would run OnSceneLoaded twice for one load.
  if (instance != this || sceneLoadedListener_) return;
  engine::Handle<TransitionManager> self(this);
  sceneLoadedListener_ = engine().scenes().sceneLoaded.AddListener([self](engine::Scene scene, engine::LoadSceneMode) {
    if (self) self->OnSceneLoaded(scene);
  });
}

void TransitionManager::OnDisable() {
  if (!sceneLoadedListener_) return;
  engine().scenes().sceneLoaded.RemoveListener(sceneLoadedListener_);
  sceneLoadedListener_ = 0;
}

void TransitionManager::OnDestroy() {
  ReleaseInstance();
}

TransitionManager::~TransitionManager() {
  ReleaseInstance();
}

void TransitionManager::FadeOut(int sceneIndex, float duration) {
  Trace(engine::Str("Start Fade Out to Scene ", sceneIndex, " with duration = ", duration));
  // Set before PrepareFadeOut, which reads it to choose the message.
  targetScene = sceneIndex;
  PrepareFadeOut();
  if (fadeContent) FadeGroup(fadeContent.get(), 1, duration);
  if (fadeBackground) {
    engine::Handle<TransitionManager> self(this);
    FadeGraphic(fadeBackground.get(), 1, duration).OnComplete([self] {
      if (self) self->OnFadeOutFinished();
    });
  } else {
    // Without its black image the transition still has to load the scene.
    LogWarning("TransitionManager sin fadeBackground");
    OnFadeOutFinished();
  }
}

void TransitionManager::KillFadeTweens() {
  if (fadeBackground) engine::tween::Kill(fadeBackground.get());
  if (fadeContent) engine::tween::Kill(fadeContent.get());
}

void TransitionManager::PrepareFadeOut() {
  if (mCanvas) mCanvas->SetEnabled(true);
  loading = true;
  if (fadeBackground) fadeBackground->SetRaycastTarget(true);  // taps stop here while it darkens
  // A fade in still running must not complete now: its callback would hide the canvas and clear
  // the loading flag in the middle of this transition.
  KillFadeTweens();
  if (gameplayMessage) engine::tween::Kill(gameplayMessage.get());
  if (lifesLeftMessage) engine::tween::Kill(lifesLeftMessage.get());
  if (targetScene < kFirstSceneWithMessage) {
    // A transition cut short may have left its message up.
    SetActive(gameplayMessage.get(), false);
    SetActive(lifesLeftMessage.get(), false);
    return;
  }
  if (gameplayMessage) {
    // Made transparent before it is activated, so old text does not flash up.
    gameplayMessage->color.a = 0;
    SetActive(gameplayMessage.get(), true);
  }
  SetActive(lifesLeftMessage.get(), false);
  bool showLives = false;
  std::string text = MessageForTarget(showLives);
  if (showLives && lifesLeftMessage) {
    SetActive(lifesLeftMessage.get(), true);
    lifesLeftMessage->alpha = 0;
    if (lifesText && GameManager::instance) lifesText->SetText(std::to_string(GameManager::instance->currentLifes()));
    FadeGroup(lifesLeftMessage.get(), 1, kMessageFade);
  }
  if (gameplayMessage) {
    gameplayMessage->SetText(text);
    FadeGraphic(gameplayMessage.get(), 1, kMessageFade);
  }
}

// Being caught comes first, then game over, then the name of the next place. Only being caught
// asks for the lives display. With no gameplay host the state counts as Playing, and a target
// without a place key gives an empty place.
std::string TransitionManager::MessageForTarget(bool& showLives) const {
  showLives = false;
  GameplayState state = GameplayHost::current ? GameplayHost::current->gameplayState() : GameplayState::Playing;
  if (state == GameplayState::Catched) {
    showLives = true;
    return Translate("message_captured");
  }
  if (state == GameplayState::GameOver) return Translate("message_capturedmany");
  std::string placeKey = placeNameKey ? placeNameKey(targetScene) : std::string();
  std::string place = placeKey.empty() ? std::string() : Translate(placeKey);
  engine::Localization* loc = engine::Localization::current();
  return loc ? loc->TranslateWithReplace("message_nextscene", place) : std::string("message_nextscene");
}

// The game manager hears of the finished scene before LoadScene is called. Indices below the
// menu's notify nobody.
void TransitionManager::OnFadeOutFinished() {
  Trace("Fade Out finished");
  const int loaded = currentLoadedScene.buildIndex;
  if (GameManager* gm = GameManager::instance) {
    if (loaded == kMenuScene)
      gm->OnMenuSceneFinished();
    else if (loaded > kMenuScene)
      gm->OnGameplaySceneFinished();
  }
  previousScene = loaded;
  engine().scenes().LoadScene(targetScene);
}

void TransitionManager::OnSceneLoaded(const engine::Scene& scene) {
  Trace("Loaded scene is " + scene.name);
  // Returns before the current scene is recorded, so the start-up scene gets no fade in and no
  // game manager call.
  if (scene.buildIndex == kStartupScene) return;
  if (scene.buildIndex == kConfigurationScene) {
    // The configuration scene only makes the managers; the menu's load fades in.
    engine().scenes().LoadScene(kMenuScene);
    return;
  }
  currentLoadedScene = scene;
  Trace(engine::Str("Previous scene index = ", previousScene));
  Trace(engine::Str("Current scene index = ", scene.buildIndex));
  if (GameManager* gm = GameManager::instance) {
    if (scene.buildIndex == kMenuScene)
      gm->OnMenuSceneLoaded();
    else
      gm->OnGameplaySceneLoaded();
  }
  FadeIn(kFadeInDuration);
}

void TransitionManager::FadeIn(float duration) {
  Trace("Start Fade In");
  PrepareFadeIn();
  if (fadeContent) FadeGroup(fadeContent.get(), 0, duration);
  if (fadeBackground) {
    engine::Handle<TransitionManager> self(this);
    FadeGraphic(fadeBackground.get(), 0, duration).OnComplete([self] {
      if (self) self->OnFadeInFinished();
    });
  } else {
    OnFadeInFinished();
  }
}

void TransitionManager::PrepareFadeIn() {
  // The canvas may be off when a scene was loaded without FadeOut.
  if (mCanvas && !mCanvas->enabled()) mCanvas->SetEnabled(true);
  KillFadeTweens();
  // Taps reach the new scene from the start of the fade in, while the cover is still visible.
  if (fadeBackground) fadeBackground->SetRaycastTarget(false);
  if (targetScene < kFirstSceneWithMessage) return;
  if (IsActive(gameplayMessage.get()))
    FadeGraphic(gameplayMessage.get(), 0, kMessageFadeAway).SetDelay(kHoldAfterFadeIn);
  GameManager* gm = GameManager::instance;
  // After a game over the lives display is left alone; the message above still fades.
  if (gm && gm->gameover) return;
  if (!lifesLeftMessage) return;
  // Stops a fade towards full opacity that may still be running, which would work against the one
  // started below.
  engine::tween::Kill(lifesLeftMessage.get());
  if (IsActive(lifesLeftMessage.get())) {
    FadeGroup(lifesLeftMessage.get(), 0, kMessageFadeAway).SetDelay(kHoldAfterFadeIn);
  } else {
    // Arriving anywhere but the neighbourhood shows the lives left for a moment.
    SetActive(lifesLeftMessage.get(), true);
    lifesLeftMessage->alpha = 1;
    FadeGroup(lifesLeftMessage.get(), 0, kArrivalLivesFadeAway).SetDelay(kHoldAfterFadeIn);
    if (lifesText && gm) lifesText->SetText(std::to_string(gm->currentLifes()));
  }
}

// Ends the transition: the loading flag raised by PrepareFadeOut falls only here.
void TransitionManager::OnFadeInFinished() {
  Trace("Fade In finished");
  SetActive(gameplayMessage.get(), false);
  SetActive(lifesLeftMessage.get(), false);
  if (mCanvas) mCanvas->SetEnabled(false);
  loading = false;
}

void TransitionManager::Trace(const std::string& line) const {
  if (logEnabled) LogInfo(line);
}

// FirstMenuController is registered with no fields, while the other two supply theirs through
// Reflect.
void RegisterTransitionTypes(engine::TypeRegistry& types) {
  types.RegisterComponent<TransitionManager>("TransitionManager");
  types.RegisterComponent<LogoBehaviour>("LogoBehaviour");
  types.RegisterComponent<FirstMenuController>("FirstMenuController", engine::NoFields);
}

}  // namespace velorin
