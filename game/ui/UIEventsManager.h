#pragma once
// The one router of every button press: a button hands over its event key,
// an optional object and a sound name; the router plays the sound, lower-cases
// the key and calls the operation of the part of the game that owns the key.
// New buttons need no code, only a key listed in OnClickedUI.
//
// Persistent: made once and kept across scene loads; buttons find it through
// `instance` on every press.

#include <string>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class UIEventsManager : public engine::Component, public ManagerInstance<UIEventsManager, InstancePolicy::FirstWins> {
 public:
  static constexpr const char* kDefaultClickSound = "click_button";

  const char* typeName() const override { return "UIEventsManager"; }

  bool logEnabled = false;

  // Plays soundName (unless empty), then dispatches the lower-cased key. A
  // key that matches nothing does nothing.
  void OnClickedUI(const std::string& key, engine::GameObject* item, const std::string& soundName);

  static void Reflect(engine::TypeBuilder<UIEventsManager>& t);

  void Awake() override;
  void OnDestroy() override;
  ~UIEventsManager() override;

 private:
  // False when the key is not one this router knows.
  bool Dispatch(const std::string& key, engine::GameObject* item);

  std::unordered_set<std::string> unknownKeysWarned_;
};

}  // namespace velorin
