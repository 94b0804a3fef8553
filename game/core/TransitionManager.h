#pragma once
// Every change of scene: a black screen fades in over the current scene, a
// short message tells where the player is going (or that Rod caught them),
// the new scene loads behind the black, the game manager hears that one
// scene finished and the next loaded, and the black fades away over 3 s.
//
// Lives in the start-up scene and survives every load. Other components read
// `loading` (a transition is under way), `previousScene` (the build index
// that was loaded when the last fade-out finished) and `currentLoadedScene`
// (the last scene of build index 2 or above that finished loading).

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "game/util/ManagerInstance.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace velorin {

class TransitionManager : public engine::Component,
                          public ManagerInstance<TransitionManager, InstancePolicy::FirstWins> {
 public:
  const char* typeName() const override { return "TransitionManager"; }

  // Authored.
  engine::Handle<engine::ui::Image> fadeBackground;          // full-screen black; its alpha is faded
  engine::Handle<engine::ui::CanvasGroup> fadeContent;       // faded together with the background
  engine::Handle<engine::ui::Text> gameplayMessage;          // one line shown during a transition
  engine::Handle<engine::ui::CanvasGroup> lifesLeftMessage;  // the lives-left panel
  engine::Handle<engine::ui::Text> lifesText;                // the number inside that panel
  bool logEnabled = false;

  // State other components read.
  engine::Handle<engine::ui::Canvas> mCanvas;  // the canvas of this object, on only during a transition
  int targetScene = 0;
  bool loading = false;
  engine::Scene currentLoadedScene;
  int previousScene = 0;

  // The term key of a destination's place name, for "message_nextscene".
  // The van's map-selection window holds those names; until it is part of
  // the game nothing fills this and the message shows no place.
  std::function<std::string(int buildIndex)> placeNameKey;

  // Starts a transition to a build index; a running one is cut short and
  // only the latest target loads.
  void FadeOut(int sceneIndex, float duration);
  // Called by this class with 3 s once a scene has loaded.
  void FadeIn(float duration);

  static void Reflect(engine::TypeBuilder<TransitionManager>& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~TransitionManager() override;

 private:
  void PrepareFadeOut();
  void OnFadeOutFinished();
  void OnSceneLoaded(const engine::Scene& scene);
  void PrepareFadeIn();
  void OnFadeInFinished();
  void KillFadeTweens();
  // The text of the message shown while fading out to targetScene.
  std::string MessageForTarget(bool& showLives) const;
  void Trace(const std::string& line) const;

  int sceneLoadedListener_ = 0;
};

// Registers the start-up and transition components (core) with the registry.
void RegisterTransitionTypes(engine::TypeRegistry& types);

}  // namespace velorin
