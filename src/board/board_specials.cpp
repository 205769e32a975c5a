// The board's side of special pieces: the areas they clear and the rainbow routines.
#include <cstdlib>

#include "board/board.h"
#include "level/configure.h"
#include "platform/random.h"

namespace pondara {

// Lists the pieces in the areas that special pieces clear, and runs the timed routines that
// destroy pieces one after another or column by column. Cells off the board are left out of the
// area lists, but the square, row and column lists may hold null for an empty cell, so their users
// must check. The two list routines share the board's state through RainbowState, and every
// routine ends in FindMatches so the board settles again.
std::vector<Item*> Board::ItemAround(Node* node) const {
    std::vector<Item*> items;
    if (!node) return items;
    for (int i = node->i - 1; i <= node->i + 1; ++i)
        for (int j = node->j - 1; j <= node->j + 1; ++j)
            if (Node* n = GetNode(i, j)) items.push_back(n->item.get());
    return items;
}

// Collects both diagonals row by row, as far from the node's column as the row is from its own.
// For a node at row 4, column 3, row 2 has d = 2 and gives columns 1 and 5. Empty cells are left
// out.
std::vector<Item*> Board::XCrossItems(Node* node) const {
    std::vector<Item*> items;
    if (!node) return items;
    for (int r = 0; r < rows_; ++r) {
        if (r == node->i) {
            // Here d would be 0 and both diagonals would meet, so the centre is added apart to
            // keep it from being listed twice.
            if (node->item) items.push_back(node->item.get());
            continue;
        }
        int d = std::abs(r - node->i);
        for (int j : {node->j - d, node->j + d})
            if (Node* n = GetNode(r, j); n && n->item) items.push_back(n->item.get());
    }
    return items;
}

std::vector<Item*> Board::ColumnItems(int column) const {
    std::vector<Item*> items;
    for (int i = 0; i < rows_; ++i)
        if (Node* n = GetNode(i, column)) items.push_back(n->item.get());
    return items;
}

std::vector<Item*> Board::RowItems(int row) const {
    std::vector<Item*> items;
    for (int j = 0; j < columns_; ++j)
        if (Node* n = GetNode(row, j)) items.push_back(n->item.get());
    return items;
}

std::vector<Item*> Board::GetAllSpecialItems() const {
    std::vector<Item*> items;
    for (Item* p : GetListItems())
        if (p->type == ITEM_TYPE::COOKIE_RAINBOW || p->IsBreaker()) items.push_back(p);
    return items;
}

// Draws plain cookies without repeats, as each pick leaves the pool. Fewer than asked come back
// when the pool runs out, and none for a number of 0 or less.
std::vector<Item*> Board::GetRandomItems(int number) const {
    std::vector<Item*> pool;
    for (Item* p : GetListItems())
        if (p->IsCookie()) pool.push_back(p);
    std::vector<Item*> picked;
    while (number-- > 0 && !pool.empty()) {
        size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())));
        picked.push_back(pool[k]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return picked;
}

void Board::DestroySameColorList() { StartCoroutine(StartDestroySameColorList()); }
void Board::DestroyChangingList() { StartCoroutine(StartDestroyChangingList()); }
void Board::DoubleRainbowDestroy() { StartCoroutine(DestroyWholeBoard()); }

// Rainbow routines that overlap share one remembered state: the one the first of them found,
// put back when the last of them ends.
namespace {
struct RainbowState {
    static void Enter(Board& b, int& running, GAME_STATE& remembered) {
        // Only the first routine in saves the state. If A enters, B enters and A leaves, the count
        // goes 1, 2, 1 and the state stays DESTROYING_ITEMS until B leaves; saving on B's entry
        // would remember the wrong state.
        if (running++ == 0) remembered = b.state;
        b.state = GAME_STATE::DESTROYING_ITEMS;
    }
    static void Leave(Board& b, int& running, GAME_STATE remembered) {
        if (--running <= 0) {
            running = 0;
            b.state = remembered;
        }
    }
};
}  // namespace

Routine Board::StartDestroySameColorList() {
    RainbowState::Enter(*this, rainbowRoutines_, rainbowRestoreState_);
    co_await Wait(0.1);
    // Other routines may add to the list while this one works through it.
    for (size_t k = 0; k < sameColorList.size(); ++k) {
        Item* p = sameColorList[k].get();
        // The piece may have gone, or started going, since it was put on the list.
        if (!p || p->destroying) continue;
        BoardEffects::Spawn(Configure::RainbowExplosion(), p->transform().position(), &transform());
        p->Destroy(false);
        co_await Wait(0.1);
    }
    sameColorList.clear();
    // DestroyMatches ends the turn only in WAITING_USER_SWAP, so the remembered state has to be
    // back before that check is reached.
    RainbowState::Leave(*this, rainbowRoutines_, rainbowRestoreState_);
    FindMatches();
}

// Destroys one piece at a time and lets the board empty, drop and come to rest before the next, so
// each blast works on a settled board.
Routine Board::StartDestroyChangingList() {
    RainbowState::Enter(*this, rainbowRoutines_, rainbowRestoreState_);
    co_await Wait(0.5);
    for (size_t k = 0; k < changingList.size(); ++k) {
        if (Item* p = changingList[k].get()) p->Destroy(false);
        co_await Until([this] { return destroyingItems == 0; }, 0.1);
        co_await EndOfFrame();
        Drop();
        co_await Until([this] { return droppingItems == 0; }, 0.1);
        co_await EndOfFrame();
    }
    changingList.clear();
    RainbowState::Leave(*this, rainbowRoutines_, rainbowRestoreState_);
    FindMatches();
}

Routine Board::DestroyWholeBoard() {
    for (int c = 0; c < columns_; ++c) {
        // Refs are kept because destroying one piece may take others of the column with it.
        std::vector<Ref<Item>> column;
        for (Item* p : ColumnItems(c)) column.emplace_back(p);
        for (const auto& ref : column) {
            Item* p = ref.get();
            if (!p || !p->Destroyable()) continue;
            // The type is changed first, so Destroy works on the plain form that GetCookie gives
            // and not on the special piece.
            p->type = Item::GetCookie(p->type);
            BoardEffects::Spawn(Configure::RainbowExplosion(), p->transform().position(), &transform());
            p->Destroy(false);
        }
        co_await Wait(0.2);
    }
    FindMatches();
}

}  // namespace pondara
