/*
 * Switches on the map's level buttons at start, in whole blocks of ten, and never more than the
 * list holds.
 */
#include "map/level_control.h"

#include <algorithm>
#include <string>

#include "level/game_data.h"
#include "platform/log.h"

namespace pondara {

int LevelControl::ShownButtons(int openedLevel) {
    if (openedLevel > 80) return 81;
    // Rounds up: 11 gives 10 * 2 = 20, 80 gives 80, and 0 still gives 10.
    return 10 * std::max(1, (openedLevel + 9) / 10);
}

void LevelControl::CheckMapOpen() {
    level = GameData::instance ? GameData::instance->openedLevel : 1;
    Debug::Log("Level Open ------ = " + std::to_string(level));
    int n = std::min(ShownButtons(level), static_cast<int>(_level.size()));
    for (int i = 0; i < n; ++i) {
        if (GameObject* go = _level[i].get()) go->SetActive(true);
        Debug::Log("------ " + std::to_string(i));
    }
}

}  // namespace pondara
