/*
 * Keeps the player's key map and carries each change through in one order: change the bindings,
 * store them, apply them to the input axes, then tell `changed`. Listeners therefore find the new
 * map already in force. The constructor loads a stored map, if there is one, and applies the
 * result.
 */
#include "game/core/DesktopControls.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/input/Input.h"

namespace velorin {

DesktopControls& DesktopControls::Of(engine::Engine& engine) {
  if (auto* controls = engine.GetSystem<DesktopControls>()) return *controls;
  return *engine.AddSystem(std::make_unique<DesktopControls>(engine));
}

DesktopControls::DesktopControls(engine::Engine& engine) : engine_(engine) {
  engine::SettingsStore& store = engine.settings();
  if (store.HasKey(KeyBindings::kSettingsKey)) {
    std::string error;
    bindings_ = KeyBindings::FromJson(store.GetString(KeyBindings::kSettingsKey), &error);
    if (!error.empty())
      engine::Log::Warning("Controls", std::string("the stored key map \"") + KeyBindings::kSettingsKey + "\" is " +
                                           "damaged (" + error + "); the default keys apply");
  }
  // Done for the defaults too, so the axes match the map from the start.
  Apply();
}

KeyBindings::Result DesktopControls::Rebind(DesktopAction action, const std::string& key, DesktopAction* holder) {
  KeyBindings::Result r = bindings_.Rebind(action, key, holder);
  // Any other result skips the store, the axes and the signal; the caller learns the outcome from
  // the return value and `holder`.
  if (r == KeyBindings::Result::Done) {
    Store();
    Apply();
    changed.Invoke();
  }
  return r;
}

void DesktopControls::RestoreDefaults() {
  bindings_.RestoreDefaults();
  Store();
  Apply();
  changed.Invoke();
}

void DesktopControls::Store() {
  // The defaults need no entry: a later version's new defaults then reach the player.
  engine::SettingsStore& store = engine_.settings();
  if (bindings_.IsDefault())
    store.DeleteKey(KeyBindings::kSettingsKey);
  else
    store.SetString(KeyBindings::kSettingsKey, bindings_.ToJson());
}

void DesktopControls::Apply() {
  engine::Input* input = engine::Input::Of(engine_);
  // Without an input system the map is still kept and stored; only the axes go unset.
  if (!input) return;
  // The key for the negative direction comes first, then the positive one.
  input->SetAxisKeys("Horizontal", bindings_.KeyOf(DesktopAction::WalkLeft), bindings_.KeyOf(DesktopAction::WalkRight));
  input->SetAxisKeys("Vertical", bindings_.KeyOf(DesktopAction::WalkBack), bindings_.KeyOf(DesktopAction::WalkForward));
}

}  // namespace velorin
