#pragma once
// The map's popups, built in code as templates: the coin shop (also opened from the aquarium),
// the daily gift and the prize wheels. The level start popup belongs to the level interface; the
// map opens it by its template path when the game has one.
namespace pondara {

inline constexpr const char* kLevelPopupTemplate = "Prefabs/UI/LevelPopup";
inline constexpr const char* kShopPopupTemplate = "Prefabs/UI/ShopPopupMap";
inline constexpr const char* kDailyGiftPopupTemplate = "Prefabs/UI/DaiLyGiftPopupMap";
inline constexpr const char* kSpinPopupTemplate = "Prefabs/UI/SpinPopupMap";

// Registers the three templates, the map's components by type name, the "clock" script command
// and the "rewards" section of the state dump. Safe to call more than once.
void RegisterMapExtensions();

}  // namespace pondara
