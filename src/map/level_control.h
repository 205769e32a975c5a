#pragma once
// Reveals the map's level buttons in blocks of ten, up to the block of the highest opened level.
#include <vector>

#include "platform/object.h"

namespace pondara {

class LevelControl : public Component {
public:
    std::vector<Ref<GameObject>> _level;  // the level buttons, in level order
    int32_t level = 0;

    void Start() override { CheckMapOpen(); }
    void CheckMapOpen();
    // How many buttons are shown for an opened level.
    static int ShownButtons(int openedLevel);
};

}  // namespace pondara
