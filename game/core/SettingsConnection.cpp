/*
 * Holds the listener's id together with a handle to the manager that issued it, so disconnecting
 * reaches that same manager, and only while it still exists.
 */
#include "game/core/SettingsConnection.h"

#include "game/core/GameManager.h"

namespace velorin {

void SettingsConnection::Connect(std::function<void(const SettingChange&)> listener) {
  if (connected() || !GameManager::instance) return;
  manager_ = GameManager::instance;
  id_ = GameManager::instance->ConnectSettings(std::move(listener));
}

void SettingsConnection::Disconnect() {
  if (auto* manager = dynamic_cast<GameManager*>(manager_.get()); manager && id_) manager->DisconnectSettings(id_);
  id_ = 0;
  manager_ = nullptr;
}

}  // namespace velorin
