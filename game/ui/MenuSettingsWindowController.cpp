/*
 * Hands the links of the settings window to the system through Application::OpenURL, with the
 * addresses taken from the class's own constants, and gives up the shared instance pointer when
 * the component goes away.
 */
#include "game/ui/MenuSettingsWindowController.h"

#include "engine/core/Application.h"

namespace velorin {

void MenuSettingsWindowController::OnDestroy() {
  // Cleared only while it still points here, so a window torn down late does not wipe the pointer
  // of a newer one.
  if (instance == this) instance = nullptr;
}

MenuSettingsWindowController::~MenuSettingsWindowController() {
  if (instance == this) instance = nullptr;
}

void MenuSettingsWindowController::OpenPrivacyURL() {
  engine::Application::OpenURL(privacyURL);
}
void MenuSettingsWindowController::OpenTwitterURL() {
  engine::Application::OpenURL(twitterURL);
}
void MenuSettingsWindowController::OpenYoutubeURL() {
  engine::Application::OpenURL(youtubeURL);
}
void MenuSettingsWindowController::OpenInstagramURL() {
  engine::Application::OpenURL(instagramURL);
}
void MenuSettingsWindowController::OpenFacebookURL() {
  engine::Application::OpenURL(facebookURL);
}
void MenuSettingsWindowController::OpenDiscordURL() {
  engine::Application::OpenURL(discordURL);
}
void MenuSettingsWindowController::OpenTarnwickGames() {
  engine::Application::OpenURL(tarnwickGamesAndroidURL);
}
void MenuSettingsWindowController::OpenMerchandisingShop() {
  engine::Application::OpenURL(merchShopURL);
}

}  // namespace velorin
