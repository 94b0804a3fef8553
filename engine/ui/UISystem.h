#pragma once
// The UI's engine system: it knows every canvas, hands queued pointer input
// to the event system in Update, and in LateUpdate (after every component's
// LateUpdate, so tweens and scroll lists have moved things) lays out each
// canvas, builds its draw list and submits it to Engine::screen().

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiRevision.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class Canvas;

class UISystem final : public EngineSystem {
 public:
  // The engine's UI system, added the first time it is asked for.
  static UISystem& Get(Engine& engine);

  // Start-up: the UI reads sprites and videos from `assetsFolder` and the
  // localisation package loads assetsFolder/localization/terms.csv.
  // Returns false (the reason is logged) when the terms could not be read.
  static bool Install(Engine& engine, const std::string& assetsFolder);

  explicit UISystem(Engine& engine);
  const char* systemName() const override { return "UI"; }

  EventSystem& events() { return events_; }
  FocusNavigator& focus() { return focus_; }
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  // Canvases that draw a list of their own, bottom first: by sort order,
  // then in the order they were enabled.
  std::vector<Canvas*> DrawOrder() const;
  void UpdateLayouts();
  // What the canvases' layouts and raycast targets are made from now.
  UiRevision revision() const;

  void Update() override;
  void LateUpdate() override;

 private:
  Engine& engine_;
  EventSystem events_;
  FocusNavigator focus_;
  std::vector<Handle<Canvas>> canvases_;
};

}  // namespace engine::ui
