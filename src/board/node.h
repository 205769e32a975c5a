#pragma once
// One cell of the grid: its layers, its neighbours, the piece factory, the match walk and the
// fall queries.
#include <utility>
#include <vector>

#include "board/tile.h"
#include "level/enums.h"
#include "platform/object.h"

namespace pondara {

class Board;
class Item;

// Pieces of a run keyed by their cell's order number, kept in the order they were found.
using CountedNodes = std::vector<std::pair<int, Item*>>;

class Node : public Component {
public:
    Ref<Board> board;
    Ref<Tile> tile;
    Ref<Waffle> waffle;
    Ref<Item> item;
    Ref<Cage> cage;
    Ref<GameObject> ovenActive;
    int32_t i = 0;
    int32_t j = 0;

    Node* TopNeighbor() const;
    Node* BottomNeighbor() const;
    Node* LeftNeighbor() const;
    Node* RightNeighbor() const;
    Node* TopLeftNeighbor() const;
    Node* TopRightNeighbor() const;
    Node* BottomLeftNeighbor() const;
    Node* BottomRightNeighbor() const;

    int OrderOnBoard() const;
    bool CanStoreItem() const;
    bool CanGoThrough() const;

    // ---- the piece factory
    Item* GenerateItem(ITEM_TYPE type);
    Item* GenerateRandomCookie();
    Item* GenerateRandomGingerbread();
    Item* GenerateRandomRockCandy();
    Item* InstantiateItem(ITEM_TYPE type);

    // ---- matching
    CountedNodes& FindMoreMatches(int color, CountedNodes& countedNodes, FIND_DIRECTION direction);
    // The run through this cell (empty when there is none of `matches` or more).
    std::vector<Item*> FindMatches(FIND_DIRECTION direction, int matches);

    // ---- falling
    bool CanGenerateNewItem() const;
    Node* GetSourceNode() const;
    std::vector<Vec3> GetMovePath() const;

    // ---- obstacles
    void WaffleExplode();
    void CageExplode();

    // ---- oven booster marker
    void AddOvenBoosterActive();
    void RemoveOvenBoosterActive();

private:
    Node* At(int di, int dj) const;
};

}  // namespace pondara
