#pragma once
// The settings window of the menu: volumes, look sensitivity, interface
// transparency, joystick size, graphics quality, tutorial, blood and light
// effects (each a control bound to its setting), and the links to the
// studio's pages, which open in the browser (http and https only).

#include "engine/core/TypeRegistry.h"
#include "game/core/ExternalLinks.h"
#include "game/ui/MenuWindow.h"
#include "game/util/ManagerInstance.h"

namespace velorin {

class MenuSettingsWindowController : public MenuWindow, public ManagerInstance<MenuSettingsWindowController> {
 public:
  // The pages the window opens. The social apps are reached through their
  // web addresses: those are the only kind the game hands to the system.
  static constexpr const char* privacyURL = links::kPrivacyPage;
  static constexpr const char* twitterURL = links::kTwitter;
  static constexpr const char* youtubeURL = links::kVideoChannel;
  static constexpr const char* instagramURL = links::kInstagram;
  static constexpr const char* facebookURL = links::kFacebook;
  static constexpr const char* discordURL = links::kChatInvitation;
  static constexpr const char* tarnwickGamesAndroidURL = links::kDeveloperPage;
  static constexpr const char* tarnwickGamesIOSURL = links::kDeveloperPageIos;
  static constexpr const char* merchShopURL = links::kMerchShop;

  const char* typeName() const override { return "MenuSettingsWindowController"; }

  void OpenPrivacyURL();
  void OpenTwitterURL();
  void OpenYoutubeURL();
  void OpenInstagramURL();
  void OpenFacebookURL();
  void OpenDiscordURL();
  void OpenTarnwickGames();
  void OpenMerchandisingShop();

  static void Reflect(engine::TypeBuilder<MenuSettingsWindowController>& t) { t.Base<MenuWindow>(); }

  void Awake() override { ClaimInstance(); }
  void OnDestroy() override;
  ~MenuSettingsWindowController() override;
};

}  // namespace velorin
