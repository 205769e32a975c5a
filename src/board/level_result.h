#pragma once
// How a level stands, as the end popups show it: a plain value, so that the interface never reads
// the board's fields.
#include <array>

namespace pondara {

struct LevelResult {
    int score = 0;
    int stars = 0;  // 0..3
    int movesLeft = 0;
    std::array<int, 4> targetsLeft{};  // per target slot, 1..4
};

}  // namespace pondara
