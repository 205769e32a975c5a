#pragma once
// The settings button of the level map and its panel: the lucky wheel and the daily gift (each
// with a notice mark while something waits there), the sound and music switches, and the way
// to the aquarium. The notices are worked out once, when the scene starts; a press on the
// settings button hides its dot until the next start.
#include "platform/object.h"

namespace pondara {

class SettingPanel : public Component {
public:
    Ref<GameObject> _settingPanel;
    bool _checkOpenSetngPanel = false;
    Ref<GameObject> _noticeSetting;         // the dot on the settings button
    Ref<GameObject> _imageNoticeLuckySpin;  // on the wheel entry
    Ref<GameObject> _imageNoticeDaily;      // on the daily gift entry

    void Start() override;
    void CheckNoticeSetting();
    void OpenCloseSettingPanel();
    // Leaves for the scene of the transition on this object (the aquarium).
    void PlayHoca();

private:
    static void ClickSound();
    static void Show(const Ref<GameObject>& go, bool shown);
};

}  // namespace pondara
