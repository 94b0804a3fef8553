#pragma once
// Takes the settings that belong to the engine to where they act: the
// graphics quality to the renderer's quality level, the music volume to the
// playlists' master volume and the sound volume to the master volume of the
// audio mixer. It listens to the game manager's setting changes (so also to
// the stored values it read at start-up) and sits beside the game manager.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/SettingsConnection.h"

namespace velorin {

class SettingsApplier : public engine::Component {
 public:
  const char* typeName() const override { return "SettingsApplier"; }

  void Apply(const SettingChange& change);

  void Awake() override { Connect(); }
  void Start() override { Connect(); }
  void OnDestroy() override { settings_.Disconnect(); }

 private:
  void Connect();
  SettingsConnection settings_;
};

}  // namespace velorin
