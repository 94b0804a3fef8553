#pragma once
// The start-up scene's logo: plays the logo video once, then leaves for the
// configuration scene (or the menu, when the game manager already exists).
// A video that cannot play leaves at once, after a warning.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {
class VideoPlayer;
}

namespace velorin {

class LogoBehaviour : public engine::Component {
 public:
  static constexpr float kLeaveFade = 0.05f;

  const char* typeName() const override { return "LogoBehaviour"; }

  engine::Handle<engine::ui::VideoPlayer> vp;

  // The video player's notifications.
  void LogoIsPrepared(engine::ui::VideoPlayer* player);
  void EndReached(engine::ui::VideoPlayer* player);
  void OnErrorReceived(engine::ui::VideoPlayer* player, const std::string& message);
  // Leaves the start-up scene (once).
  void LoadConfigurationScene();

  static void Reflect(engine::TypeBuilder<LogoBehaviour>& t);

  void Start() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();

  int prepared_ = 0, ended_ = 0, failed_ = 0;
  bool left_ = false;
};

}  // namespace velorin
