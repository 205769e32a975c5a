#pragma once
// The level's short popups: the target popup at level start and the three banners (five more
// moves, no moves left, targets done). Built in code as templates at "Prefabs/UI/<name>", so the
// level scene's openers find them.
#include <string>
#include <vector>

namespace pondara {

class Board;
class Transform;

// Registers "Prefabs/UI/TargetPopup", "Plus5MovesPopup", "NoMatchesdPopup" and "CompletedPopup".
void RegisterLevelBanners();

struct TargetEntry {
    std::string picture;  // template path
    int amount = 0;
};
// The level's targets as the loader has them; with a board, only what it still asks for.
std::vector<TargetEntry> LevelTargets(const Board* board);
// A row of target icons with their amounts, centred at `y`.
void TargetRow(Transform* parent, const std::vector<TargetEntry>& targets, float y, float pitch = 130);

}  // namespace pondara
