#pragma once
// Checks a level document the way the game reads it, plus the rules that make it playable: no
// ready-made run of fixed pieces, targets that can be met, increasing star scores, collection
// points for collectibles, and tutorial swaps that really make a match.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_definition.h"

namespace pondara {

// A swap the tutorial of a level allows at one step: the piece in `cell` moves towards
// `direction` (the table the swap input uses; both views of a swap are listed there).
struct TutorialSwap {
    int level;
    int step;
    int cell;
    SWAP_DIRECTION direction;
};
// The taught swaps of the first tutorials, in step order.
const std::vector<TutorialSwap>& TutorialSwaps();

// The first move that the tutorial picture of a level points at, on the levels that teach an
// obstacle or a booster rather than a swap (there the swap input lets any swap through; the
// level file must still make the pictured move do what the picture says).
enum class TaughtLesson {
    Exchange,    // the pictured exchange makes a match
    Crab,        // ... and the match takes a crab (gingerbread) along
    Crystal,     // ... next to a crystal (rock candy) of the match's colour
    ThickCoral,  // ... next to coral (chocolate) of two layers or more
};
struct TaughtMove {
    int level;
    int cell;
    SWAP_DIRECTION direction;
    TaughtLesson lesson;
};
const std::vector<TaughtMove>& TaughtMoves();

// Problems of one level file, one line each ("" none). `levelNumber` enables the rules that
// depend on it (the tutorial swaps); pass nothing when the file is not a numbered level.
std::vector<std::string> CheckLevelDocument(std::string_view text, std::optional<int> levelNumber);
// The rules on numbers the game computes with (moves, star scores): the game refuses to load a
// level that breaks one, since it would show or count nonsense.
std::vector<std::string> CheckPlayableNumbers(const LevelDefinition& level);
// The same for a parsed definition (tests of the playability rules).
std::vector<std::string> CheckLevelRules(const LevelDefinition& level, std::optional<int> levelNumber);

}  // namespace pondara
