// Match finding and the special pieces that runs and crossings earn.
#include "board/board.h"

#include <algorithm>

namespace pondara {

std::vector<std::vector<Item*>> Board::GetMatches(FIND_DIRECTION direction, int matches) const {
    std::vector<std::vector<Item*>> lists;
    for (Node* n : nodes) {
        if (!n) continue;
        auto run = n->FindMatches(direction, matches);
        if (static_cast<int>(run.size()) >= matches) lists.push_back(std::move(run));
    }
    return lists;
}

void Board::FindMatches() { StartCoroutine(DestroyMatches()); }

namespace {
bool AnyMarked(const std::vector<Item*>& list) {
    for (Item* p : list)
        if (p && p->next != ITEM_TYPE::NONE) return true;
    return false;
}

bool Contains(const std::vector<Item*>& list, const Item* p) {
    return p && std::find(list.begin(), list.end(), p) != list.end();
}

// The piece of the run whose cell comes first in row-major order.
Item* FirstOf(const std::vector<Item*>& list) {
    Item* first = nullptr;
    for (Item* p : list)
        if (p && p->node && (!first || p->node->OrderOnBoard() < first->node->OrderOnBoard())) first = p;
    return first;
}

bool PieceOfListIn(const std::vector<Item*>& list, const Node* cell) {
    return cell && cell->item && Contains(list, cell->item.get());
}
}  // namespace

void Board::SetColRowBreakerCombine(const std::vector<Item*>& combine) {
    if (AnyMarked(combine)) return;
    Item* first = FirstOf(combine);
    if (!first) return;
    if (PieceOfListIn(combine, first->node->RightNeighbor()))
        first->next = Item::GetColumnBreaker(first->type);
    else if (PieceOfListIn(combine, first->node->BottomNeighbor()))
        first->next = Item::GetRowBreaker(first->type);
}

void Board::SetRainbowCombine(const std::vector<Item*>& combine) {
    if (AnyMarked(combine)) return;
    Item* first = FirstOf(combine);
    if (!first) return;
    if (PieceOfListIn(combine, first->node->RightNeighbor())) {
        if (combine.size() >= 3 && combine[2]) combine[2]->next = ITEM_TYPE::COOKIE_RAINBOW;
    } else {
        first->next = ITEM_TYPE::COOKIE_RAINBOW;
    }
}

void Board::SetBombBreakerOrXBreakerCombine(const std::vector<std::vector<Item*>>& lists) {
    for (const auto& row : lists) {
        for (Item* p : row) {
            if (!p || !p->node) continue;
            Node* cell = p->node.get();
            auto column = cell->FindMatches(FIND_DIRECTION::COLUMN, 3);
            if (column.size() < 3 || p->next != ITEM_TYPE::NONE) continue;
            Node* top = cell->TopNeighbor();
            Node* bottom = cell->BottomNeighbor();
            if (top && bottom) {
                if (PieceOfListIn(column, top) && PieceOfListIn(column, bottom)) {
                    p->next = Item::GetXBreaker(p->type);
                    return;
                }
                bool insideRow = PieceOfListIn(row, cell->LeftNeighbor()) && PieceOfListIn(row, cell->RightNeighbor());
                Node* top2 = top->TopNeighbor();
                if (top2 && PieceOfListIn(column, top) && PieceOfListIn(column, top2) && insideRow) {
                    p->next = Item::GetXBreaker(p->type);
                    return;
                }
                Node* bottom2 = bottom->BottomNeighbor();
                if (bottom2 && PieceOfListIn(column, bottom) && PieceOfListIn(column, bottom2) && insideRow) {
                    p->next = Item::GetXBreaker(p->type);
                    return;
                }
            }
            p->next = Item::GetBombBreaker(p->type);
        }
    }
}

void Board::ResolveMatchList(const std::vector<Item*>& list, size_t listCount) {
    if (list.size() == 3 && listCount >= 4)
        SetBombBreakerOrXBreakerCombine(GetMatches(FIND_DIRECTION::ROW, 3));
    else if (list.size() == 4)
        SetColRowBreakerCombine(list);
    else if (list.size() >= 5)
        SetRainbowCombine(list);
}

}  // namespace pondara
