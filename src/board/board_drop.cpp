// Falling and refilling: one Drop() decides every piece's cell in the data, then starts the moves.
#include "board/board.h"

#include <algorithm>

#include "level/level_loader.h"
#include "platform/random.h"

namespace pondara {

namespace {
// Moves a piece to another cell in the data, keeping its place on screen.
void MoveInData(Item* piece, Node* from, Node* to) {
    to->item = piece;
    piece->transform().SetParent(&to->transform(), true);
    piece->node = to;
    // Emptied only if it still holds this piece, so a cell that has been given another one keeps
    // it.
    if (from && from->item.get() == piece) from->item = nullptr;
}
}  // namespace

// The order matters: pieces already on the board fall first, new ones fill what is left, Move()
// feeds cells from a source node, and motion starts once the data is settled. The zero vector
// means no given starting point.
void Board::Drop() {
    SetDropTargets();
    GenerateNewItems(true, Vec3{});
    Move();
    DropItems();
}

// Works on a snapshot of the board and applies the resulting moves in their order. They are cell
// indices, row by row: with 9 columns, 20 is row 2, column 2. The buffers are kept between calls
// because Move() comes here after every piece it shifts.
void Board::SetDropTargets() {
    thread_local BoardGrid grid;
    thread_local std::vector<std::pair<int, int>> moves;
    grid.Read(*this);
    StraightFalls(grid, moves);
    for (const auto& [from, to] : moves) {
        Node* cell = nodes[static_cast<size_t>(from)];
        MoveInData(cell->item.get(), cell, nodes[static_cast<size_t>(to)]);
    }
}

// With a nonzero `pos`, a world point, new pieces start one cell above it; otherwise above their
// own column. IsDrop false puts them straight into their cells.
void Board::GenerateNewItems(bool IsDrop, Vec3 pos) {
    LevelLoader* loader = LevelLoader::instance;
    bool marshmallowMade = false;
    bool fromPosition = !(pos == Vec3{});
    for (int j = 0; j < columns_; ++j) {
        int lowest = -1;
        int passThroughTop = 0;
        for (int r = 0; r < rows_; ++r) {
            Node* c = GetNode(r, j);
            if (!c || !c->tile || c->tile->type != TILE_TYPE::PASS_THROUGH) break;
            ++passThroughTop;
        }
        for (int r = rows_ - 1; r >= 0; --r) {
            Node* cell = GetNode(r, j);
            if (!cell || cell->item || !cell->CanGenerateNewItem()) continue;
            std::vector<ITEM_TYPE> collectibles;
            bool collectibleMayCome = false;
            // Collectibles enter only through the top row, in the marked columns, or in any column
            // when no markers are given.
            if (r == 0 && loader) {
                collectibles = CheckGenerateCollectible();
                const auto& markers = loader->collectibleGenerateMarkers;
                collectibleMayCome = !collectibles.empty() &&
                                     (markers.empty() || std::find(markers.begin(), markers.end(), j) != markers.end());
            }
            bool marshmallowMayCome = CheckGenerateMarshmallow();

            Vec3 start;
            if (fromPosition) {
                start = transform().InverseTransformPoint(pos) + Vec3{0, NodeSize(), 0};
            } else {
                // Rows are scanned upwards, so this stays at the first gap filled and all new
                // pieces of the column get the same lift. With rows 0 to 2 empty and no
                // pass-through tiles on top, each starts 3 * 0.96 = 2.88 above its cell, which
                // keeps their spacing.
                lowest = std::max(lowest, r);
                start = NodeLocalPosition(r, j) + Vec3{0, (lowest + 1 - passThroughTop) * NodeSize(), 0};
            }

            // The upper bound is exclusive, so this is an even chance. A collectible is tried
            // before a marshmallow, and at most one marshmallow is made per call.
            if (collectibleMayCome && Random::Range(0, 2) == 1) {
                cell->GenerateItem(
                    collectibles[static_cast<size_t>(Random::Range(0, static_cast<int>(collectibles.size())))]);
            } else if (marshmallowMayCome && Random::Range(0, 2) == 1 && !marshmallowMade) {
                cell->GenerateItem(ITEM_TYPE::MARSHMALLOW);
                marshmallowMade = true;
            } else {
                cell->GenerateItem(ITEM_TYPE::COOKIE_RAMDOM);
            }
            if (Item* piece = cell->item.get())
                piece->transform().localPosition = IsDrop ? start : NodeLocalPosition(r, j);
        }
    }
}

// World position of the first piece from row i onwards. An empty column gives the zero vector,
// which GenerateNewItems takes as no starting point.
Vec3 Board::ColumnFirstItemPosition(int i, int j) const {
    for (int r = i; r < rows_; ++r) {
        Node* c = GetNode(r, j);
        if (c && c->item) return c->item->transform().position();
    }
    return {};
}

void Board::Move() {
    for (int r = rows_ - 1; r >= 0; --r) {
        for (int j = 0; j < columns_; ++j) {
            Node* cell = GetNode(r, j);
            if (!cell || cell->item || !cell->CanStoreItem()) continue;
            Node* source = cell->GetSourceNode();
            if (!source || !source->item) continue;
            // Read before the piece leaves its column, since afterwards another piece, or none,
            // would be the first one.
            Vec3 first = ColumnFirstItemPosition(0, source->j);
            std::vector<Vec3> path = cell->GetMovePath();
            path.push_back(NodeLocalPosition(source->i, source->j));
            Item* piece = source->item.get();
            MoveInData(piece, source, cell);
            // The source position was added last, so after reversing the path begins where the
            // piece stands now.
            std::reverse(path.begin(), path.end());
            piece->dropPath = std::move(path);
            // The gap left behind is closed and refilled at once, so cells later in this scan can
            // find a piece at their source.
            SetDropTargets();
            GenerateNewItems(true, first);
        }
    }
}

void Board::DropItems() {
    for (int j = 0; j < columns_; ++j) {
        for (int r = rows_ - 1; r >= 0; --r) {
            Node* cell = GetNode(r, j);
            if (cell && cell->item) cell->item->Drop();
        }
    }
}

}  // namespace pondara
