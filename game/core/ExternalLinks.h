#pragma once
// Every web address the game opens, in one place. They are opened only
// through engine::Application::OpenURL, which takes http and https alone.

#include <array>

namespace velorin::links {

// Store pages of this game and of the sequel.
inline constexpr const char* kGamePlayStore = "https://play.google.com/store/apps/details?id=com.velorin.game";
inline constexpr const char* kGameAppStore = "https://apps.apple.com/app/velorin/id1000000001";
inline constexpr const char* kChapterTwoPlayStore =
    "https://play.google.com/store/apps/details?id=com.velorin.chapter2";
inline constexpr const char* kChapterTwoAppStore = "https://apps.apple.com/app/velorin-chapter-two/id1000000002";

// The studio's pages, opened from the settings window.
inline constexpr const char* kPrivacyPage = "https://velorin.example/privacy";
inline constexpr const char* kTwitter = "https://twitter.com/velorin_game";
inline constexpr const char* kFacebook = "https://www.facebook.com/velorin.game";
inline constexpr const char* kInstagram = "https://www.instagram.com/velorin_game";
inline constexpr const char* kVideoChannel = "https://www.youtube.com/@velorin_game";
inline constexpr const char* kChatInvitation = "https://discord.gg/velorin";
inline constexpr const char* kDeveloperPage = "https://play.google.com/store/apps/developer?id=Velorin+Studio";
inline constexpr const char* kDeveloperPageIos = "https://apps.apple.com/developer/velorin-studio/id1000000000";
inline constexpr const char* kMerchShop = "https://velorin.example/shop";

inline constexpr std::array<const char*, 13> kAll = {
    kGamePlayStore, kGameAppStore, kChapterTwoPlayStore, kChapterTwoAppStore, kPrivacyPage,      kTwitter,  kFacebook,
    kInstagram,     kVideoChannel, kChatInvitation,      kDeveloperPage,      kDeveloperPageIos, kMerchShop};

}  // namespace velorin::links
