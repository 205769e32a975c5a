#include "map/shipped_levels.h"

#include <string>

#include "level/configure.h"
#include "platform/resources.h"

namespace pondara {

int ShippedLevelCount() {
    int last = Configure::instance ? Configure::instance->maxLevel : 83;
    int count = 0;
    while (count < last && Resources::Exists("Levels/" + std::to_string(count + 1) + ".json")) ++count;
    return count;
}

}  // namespace pondara
