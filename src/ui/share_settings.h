#pragma once
// What a shared result links to: the game's store page and the picture shown with it.
namespace pondara::ShareSettings {
inline constexpr const char* kStoreLink = "https://play.google.com/store/apps/details?id=com.nuvex.pondara";
inline constexpr const char* kPictureLink = "https://nuvex.games/pondara/share.png";
}  // namespace pondara::ShareSettings
