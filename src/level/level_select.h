#pragma once
// Choosing the level before the level scene loads (command line, bots, tests).
#include <string>

namespace pondara {

// Sets the level loader up: level N from the shipped levels, or the level file at `levelFile`
// played as level N (level 100 when N is 0). False, with the reason logged, when the level can not
// be read; then the loader holds no half-read level.
[[nodiscard]] bool SelectLevel(int level, const std::string& levelFile);

}  // namespace pondara
