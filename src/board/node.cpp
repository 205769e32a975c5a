/*
 * Works out what one cell of the grid can do: who its neighbours are, which piece it creates,
 * which run it belongs to and where a falling piece reaches it from. Neighbours are looked up
 * through the board by row and column, so the cell keeps no links to them. Requests for a piece,
 * random or not, end in InstantiateItem, which ties piece and cell together. The fall queries
 * climb recursively through empty cells, and GetSourceNode and GetMovePath have to choose the same
 * way up.
 */
#include "board/node.h"

#include <algorithm>

#include "board/board.h"
#include "board/item.h"
#include "level/configure.h"
#include "level/level_loader.h"
#include "platform/log.h"
#include "platform/sprite_renderer.h"
#include "platform/template_pool.h"
#include "platform/templates.h"

namespace pondara {

// Rows count downwards, so di = -1 is the cell above: from (2, 3), At(-1, 1) asks for (1, 4).
// Callers must expect null.
Node* Node::At(int di, int dj) const {
    Board* b = board.get();
    return b ? b->GetNode(i + di, j + dj) : nullptr;
}

Node* Node::TopNeighbor() const { return At(-1, 0); }
Node* Node::BottomNeighbor() const { return At(1, 0); }
Node* Node::LeftNeighbor() const { return At(0, -1); }
Node* Node::RightNeighbor() const { return At(0, 1); }
Node* Node::TopLeftNeighbor() const { return At(-1, -1); }
Node* Node::TopRightNeighbor() const { return At(-1, 1); }
Node* Node::BottomLeftNeighbor() const { return At(1, -1); }
Node* Node::BottomRightNeighbor() const { return At(1, 1); }

int Node::OrderOnBoard() const {
    Board* b = board.get();
    return b ? b->NodeOrder(i, j) : 0;
}

bool Node::CanStoreItem() const { return Tile::TileNode(this); }

// Looser than CanStoreItem: any tile type but NONE lets a piece pass, while storing needs one of
// the two types TileNode accepts.
bool Node::CanGoThrough() const { return tile && tile->type != TILE_TYPE::NONE; }

// ---------------------------------------------------------------- the piece factory

Item* Node::GenerateItem(ITEM_TYPE type) {
    // The random kinds are settled to a concrete type first. NONE returns null and leaves the
    // cell's present item alone.
    switch (type) {
        case ITEM_TYPE::COOKIE_RAMDOM: return GenerateRandomCookie();
        case ITEM_TYPE::GINGERBREAD_RANDOM: return GenerateRandomGingerbread();
        case ITEM_TYPE::ROCK_CANDY_RANDOM: return GenerateRandomRockCandy();
        case ITEM_TYPE::NONE: return nullptr;
        default: return InstantiateItem(type);
    }
}

Item* Node::GenerateRandomCookie() {
    LevelLoader* loader = LevelLoader::instance;
    return InstantiateItem(loader ? loader->RandomCookie() : ITEM_TYPE::NONE);
}

Item* Node::GenerateRandomGingerbread() {
    LevelLoader* loader = LevelLoader::instance;
    // Only the colour of the drawn cookie is used. Without a loader it is 0, which the range check
    // turns into null.
    int c = loader ? ColorOfItemType(loader->RandomCookie()) : 0;
    if (c < 1 || c > 6) return nullptr;
    // Relies on the six gingerbread values following each other in colour order: colour 3 gives
    // GINGERBREAD_1 + 2.
    return InstantiateItem(static_cast<ITEM_TYPE>(ToInt(ITEM_TYPE::GINGERBREAD_1) + c - 1));
}

Item* Node::GenerateRandomRockCandy() {
    LevelLoader* loader = LevelLoader::instance;
    int c = loader ? ColorOfItemType(loader->RandomCookie()) : 0;
    if (c < 1 || c > 6) return nullptr;
    // The same arithmetic, so the ROCK_CANDY values must also be consecutive: colour 1 gives
    // ROCK_CANDY_1 itself.
    return InstantiateItem(static_cast<ITEM_TYPE>(ToInt(ITEM_TYPE::ROCK_CANDY_1) + c - 1));
}

Item* Node::InstantiateItem(ITEM_TYPE type) {
    Board* b = board.get();
    const Prefab* prefab = b ? b->ItemTemplate(type) : nullptr;
    // Leaving here keeps the cell's item as it was, since item is set only at the end.
    if (!prefab) return nullptr;
    // Pieces come and go by the hundred: a destroyed one is kept and comes back as a new one.
    GameObject* go = TemplatePool::Instantiate(prefab, &transform());
    if (!go) return nullptr;
    go->name = "Item";
    go->transform().localPosition = b->NodeLocalPosition(i, j);
    Item* piece = go->GetComponent<Item>();
    // An object from the pool may already carry its Item. It is used again, which is why the
    // fields below are all assigned anew.
    if (!piece) piece = go->AddComponent<Item>();
    piece->node = this;
    piece->board = b;
    piece->type = type;
    piece->color = ColorOfItemType(type);
    if (piece->IsCookie()) piece->ChangeSpriteAndType(piece->color);
    b->ClipToBoard(piece);
    // Completes the link in both directions. A piece the cell referred to before is not destroyed
    // here, only replaced.
    item = piece;
    return piece;
}

// ---------------------------------------------------------------- matching

CountedNodes& Node::FindMoreMatches(int color, CountedNodes& counted, FIND_DIRECTION direction) {
    // Walks outwards from this cell and adds to the caller's list. In a row of colours 2 2 2 5,
    // starting at the second cell, the cells are found in the order second, first, third; the 5
    // ends the walk.
    Item* piece = item.get();
    if (!piece || piece->destroying || piece->color != color || !piece->Matchable() || !piece->node) return counted;
    // Each neighbour asks back towards the cell it was called from, so without this test the
    // recursion would not end.
    for (const auto& entry : counted)
        if (entry.second == piece) return counted;
    counted.emplace_back(OrderOnBoard(), piece);
    if (direction == FIND_DIRECTION::COLUMN) {
        if (Node* top = TopNeighbor()) top->FindMoreMatches(color, counted, direction);
        if (Node* bottom = BottomNeighbor()) bottom->FindMoreMatches(color, counted, direction);
    } else if (direction == FIND_DIRECTION::ROW) {
        if (Node* left = LeftNeighbor()) left->FindMoreMatches(color, counted, direction);
        if (Node* right = RightNeighbor()) right->FindMoreMatches(color, counted, direction);
    }
    return counted;
}

std::vector<Item*> Node::FindMatches(FIND_DIRECTION direction, int matches) {
    Board* b = board.get();
    if (!b || !item || !item->Matchable()) return {};
    // Grid and run are kept per thread to reuse their storage. The grid is read again on each call
    // because the pieces may have moved since.
    thread_local BoardGrid grid;
    thread_local std::vector<int> run;
    grid.Read(*b);
    RunThrough(grid, OrderOnBoard(), direction, matches, run);
    return b->ItemsAt(run.data(), run.data() + run.size());
}

// ---------------------------------------------------------------- falling

bool Node::CanGenerateNewItem() const {
    if (!CanStoreItem()) return false;
    Board* b = board.get();
    if (!b) return false;
    // Looks up the column to row 0: a hole or a piece that cannot move blocks the way for a new
    // one. In row 0 the loop does not run, so being able to store a piece is enough.
    for (int r = i - 1; r >= 0; --r) {
        Node* above = b->GetNode(r, j);
        if (!above || !above->CanGoThrough()) return false;
        if (above->item && !above->item->Movable()) return false;
    }
    return true;
}

Node* Node::GetSourceNode() const {
    // Climbs through empty cells first. A piece straight above is not returned; sources are found
    // up-left or up-right of a cell on the way.
    if (Node* top = TopNeighbor(); top && !top->item && top->CanGoThrough())
        if (Node* source = top->GetSourceNode()) return source;
    // Left is tried before right. A side whose climb finds nothing, or whose piece cannot move, is
    // passed over.
    for (Node* side : {TopLeftNeighbor(), TopRightNeighbor()}) {
        if (!side) continue;
        if (!side->item && side->CanGoThrough()) {
            if (Node* source = side->GetSourceNode()) return source;
        } else if (side->item && side->item->Movable()) {
            return side;
        }
    }
    return nullptr;
}

std::vector<Vec3> Node::GetMovePath() const {
    std::vector<Vec3> path;
    Board* b = board.get();
    if (!b) return path;
    // The path starts at the destination and runs up towards the source. If (3, 2) is reached
    // through the empty (2, 2) from a piece at (1, 1), it holds (3, 2) and then (2, 2).
    path.push_back(b->NodeLocalPosition(i, j));
    // Climb the same way GetSourceNode does, stopping before the cell that holds the source piece.
    if (Node* top = TopNeighbor(); top && !top->item && top->CanGoThrough() && top->GetSourceNode()) {
        auto rest = top->GetMovePath();
        path.insert(path.end(), rest.begin(), rest.end());
        return path;
    }
    // Must keep the left-then-right order of GetSourceNode, or the path would lead to another
    // piece than the one chosen.
    for (Node* side : {TopLeftNeighbor(), TopRightNeighbor()}) {
        if (!side) continue;
        if (!side->item && side->CanGoThrough()) {
            // Asked before the path is extended, so that a dead end adds no points.
            if (side->GetSourceNode()) {
                auto rest = side->GetMovePath();
                path.insert(path.end(), rest.begin(), rest.end());
                return path;
            }
        } else if (side->item && side->item->Movable()) {
            return path;
        }
    }
    return path;
}

// ---------------------------------------------------------------- oven booster marker

void Node::AddOvenBoosterActive() {
    Board* b = board.get();
    if (!b) return;
    GameObject* marker = Templates::Instantiate(Templates::Load(Configure::BoosterActive()), &transform());
    if (!marker) return;
    marker->transform().localPosition = b->NodeLocalPosition(i, j);
    ovenActive = marker;
}

void Node::RemoveOvenBoosterActive() {
    // Clearing the reference afterwards makes a second removal do nothing.
    if (GameObject* marker = ovenActive.get()) Object::Destroy(marker);
    ovenActive = nullptr;
}

}  // namespace pondara
