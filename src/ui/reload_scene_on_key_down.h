#pragma once
// A development key that loads the active scene again.
#include "platform/object.h"

namespace pondara {

class ReloadSceneOnKeyDown : public Component {
public:
    int reloadKey = 114;  // 'r'

    void Update() override;
    // {"key": keycode}
    void Load(const nlohmann::json& params) override;
};

}  // namespace pondara
