#pragma once
// Puts the settings button and its panel on a scene's canvas (the level map's). The wheel and
// daily gift entries open what the scene gives for them; the aquarium entry leaves for `homeScene`.
#include <functional>
#include <string>

namespace pondara {

class SettingPanel;
class Transform;

struct SettingPanelEntries {
    std::function<void()> openLuckyWheel;
    std::function<void()> openDailyGift;
    std::string homeScene;
};

SettingPanel* BuildSettingPanel(Transform* canvas, const SettingPanelEntries& entries);

}  // namespace pondara
