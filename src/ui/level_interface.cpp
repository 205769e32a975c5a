/*
 * Gathers the registrations of the level's interface in one call, which has to come before a popup
 * is opened by its template path or a "Booster" is created by its type name.
 */
#include "ui/level_interface.h"

#include "ui/booster_bar.h"
#include "ui/help.h"
#include "ui/level_banners.h"
#include "ui/ui_booster_popup.h"
#include "ui/ui_level_popup.h"
#include "ui/ui_lose_popup.h"
#include "ui/ui_settings.h"
#include "ui/ui_shop_popup_play.h"
#include "ui/ui_win_popup.h"

namespace pondara {

void RegisterLevelInterface() {
    RegisterLevelBanners();
    RegisterWinPopup();
    RegisterLosePopup();
    RegisterLevelPopup();
    RegisterBoosterPopups();
    RegisterShopPopupPlay();
    RegisterSettingsPopup();
    RegisterHelp();
    ComponentRegistry::Register<Booster>("Booster");
}

}  // namespace pondara
