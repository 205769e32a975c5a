#include "map/shipped_levels.h"

#include <algorithm>

#include "level/configure.h"
#include "level/level_loader.h"

namespace pondara {

int ShippedLevelCount() {
    // The same count the win path opens levels by, so the map never shows one it can not reach.
    int count = LevelLoader::ShippedLevelCount();
    if (Configure::instance && Configure::instance->maxLevel > 0)
        count = std::min(count, Configure::instance->maxLevel);
    return count;
}

}  // namespace pondara
