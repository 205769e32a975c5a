// Hints while the board waits for the player, and the regeneration of a board without moves.
#include "board/board.h"

#include <algorithm>

#include "level/configure.h"
#include "level/level_loader.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/tween.h"

namespace pondara {

namespace {
// Recolouring rounds (one a frame) before the board is given back without a move.
constexpr int kMaxRegenerateRounds = 60;

bool ShowHintEnabled() { return Configure::instance && Configure::instance->showHint; }

// Stops a piece's hint shake and puts a resting piece back on its cell.
void StopHintShake(Item* piece) {
    if (Tweens::Kill(piece->hintTweenId()) == 0) return;
    Board* b = piece->board.get();
    Node* n = piece->node.get();
    if (b && n && !piece->dropping) piece->transform().localPosition = b->NodeLocalPosition(n->i, n->j);
}
}  // namespace

Routine Board::CheckHint() {
    checkHintCall += 1;
    if (checkHintCall > 1) {
        checkHintCall -= 1;
        co_return;
    }
    if (!ShowHintEnabled() || moveLeft < 1) co_return;
    HideHint();
    co_await Until([this] { return state == GAME_STATE::WAITING_USER_SWAP && !lockSwap; }, 0.1);
    if (GetHintByRainbowItem() || GetHintByBreaker() || GetHintByColor()) {
        StartCoroutine(ShowHint());
        checkHintCall -= 1;
        co_return;
    }
    if (GameObject::Find("NoMatchesdPopup(Clone)") || regenerationGaveUp_) {
        checkHintCall -= 1;
        co_return;
    }
    lockSwap = true;
    state = GAME_STATE::NO_MATCHES_REGENERATING;
    BoardSound::Play("UIPopupNoMatches");
    BoardPopups::Open(noMatchesPopup);
    co_await Wait(1.0);
    BoardPopups::Close("NoMatchesdPopup(Clone)");
    co_await Wait(0.5);
    Vec3 home = transform().position();
    Camera* cam = Camera::main();
    float away = cam ? cam->worldWidth() : 2 * (720.f / 1280.f) * 6.4f;
    Tweens::Move(gameObject(), {-away, home.y, home.z}, 0.5f).SetEase(Ease::OutBack);
    co_await Wait(0.5);
    NoMoveRegenerate();
    int rounds = 1;
    while (!GetHintByColor()) {
        if (rounds >= kMaxRegenerateRounds) {
            // Too few plain pieces can move for any colouring to give a move: the level can not
            // go on. The board comes back into view under the lose popup.
            regenerationGaveUp_ = true;
            break;
        }
        NoMoveRegenerate();
        ++rounds;
        co_await EndOfFrame();
    }
    Tweens::Move(gameObject(), {0, home.y, home.z}, 0.5f).SetEase(Ease::OutBack);
    co_await Wait(0.5);
    if (regenerationGaveUp_) {
        EndBrokenLevel(Format("no recolouring of the board gives a move (%d tries)", kMaxRegenerateRounds));
        checkHintCall -= 1;
        co_return;
    }
    state = GAME_STATE::WAITING_USER_SWAP;
    StartCoroutine(DestroyMatches());
    checkHintCall -= 1;
}

Routine Board::ShowHint() {
    showHintCall += 1;
    if (showHintCall > 1) {
        showHintCall -= 1;
        co_return;
    }
    if (!ShowHintEnabled()) co_return;
    co_await Wait(Configure::instance ? Configure::instance->hintDelay : 5.0);
    co_await Until([this] { return state == GAME_STATE::WAITING_USER_SWAP && !lockSwap; }, 0.1);
    auto inHint = [this](const Item* p) {
        for (const auto& h : hintItems)
            if (h.get() == p) return true;
        return false;
    };
    for (Item* p : GetListItems()) {
        if (inHint(p)) continue;
        StopHintShake(p);
        p->transform().localRotation = 0;
    }
    std::vector<Item*> shaking;
    for (const auto& h : hintItems)
        if (Item* p = h.get()) shaking.push_back(p);
    for (Item* p : shaking) {
        Ref<Item> keep(p);
        Tweens::PunchPosition(p->gameObject(), {0, 0.4f, 1}, 2.5f)
            .SetId(p->hintTweenId())
            .SetEase(Ease::OutBack)
            .OnComplete([this, keep] {
                if (Item* piece = keep.get()) OnCompleteShowHint(piece);
            });
    }
    if (hintItems.empty()) {
        showHintCall -= 1;
        StartCoroutine(CheckHint());
        co_return;
    }
    co_await Wait(1.5);
    showHintCall -= 1;
    StartCoroutine(CheckHint());
}

void Board::OnCompleteShowHint(Item* item) {
    if (item) Tweens::Rotate(item->gameObject(), 0, 0.2f);
}

void Board::HideHint() {
    for (const auto& h : hintItems) {
        Item* p = h.get();
        if (!p) continue;
        StopHintShake(p);
        Tweens::Rotate(p->gameObject(), 0, 0.2f);
    }
    hintItems.clear();
}

bool Board::GetHintByRainbowItem() {
    for (Node* n : nodes) {
        Item* p = n ? n->item.get() : nullptr;
        if (!p || p->type != ITEM_TYPE::COOKIE_RAINBOW || !p->Movable()) continue;
        for (Node* side : {n->LeftNeighbor(), n->RightNeighbor(), n->TopNeighbor(), n->BottomNeighbor()}) {
            if (side && side->item && side->item->Movable()) {
                hintItems = {Ref<Item>(p)};
                return true;
            }
        }
    }
    return false;
}

bool Board::GetHintByBreaker() {
    for (Node* n : nodes) {
        Item* p = n ? n->item.get() : nullptr;
        if (!p || !p->IsBreaker() || !p->Movable()) continue;
        for (Node* side : {n->LeftNeighbor(), n->RightNeighbor(), n->TopNeighbor(), n->BottomNeighbor()}) {
            Item* other = side ? side->item.get() : nullptr;
            if (other && other->IsBreaker() && other->Movable()) {
                hintItems = {Ref<Item>(other), Ref<Item>(p)};
                return true;
            }
        }
    }
    return false;
}

void Board::CheckHintNode(Node* node, int color, bool needMove) {
    Item* p = node ? node->item.get() : nullptr;
    if (!p || p->color != color) return;
    if (p->Matchable() && (!needMove || p->Movable())) hintItems.emplace_back(p);
}

std::vector<int>& Board::Shuffle(std::vector<int>& list) {
    for (int n = static_cast<int>(list.size()); n >= 2; --n) {
        int k = Random::Range(0, n);
        std::swap(list[static_cast<size_t>(n - 1)], list[static_cast<size_t>(k)]);
    }
    return list;
}

bool Board::GetHintByColor() {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader) return false;
    std::vector<int> colors = loader->usingColors;
    Shuffle(colors);
    struct Pattern {
        int mi, mj, ai, aj, bi, bj;
    };
    static const Pattern patterns[12] = {
        {1, 0, 0, -1, 0, -2}, {-1, 0, 0, -1, 0, -2}, {1, 0, 0, 1, 0, 2},    {-1, 0, 0, 1, 0, 2},
        {0, 1, -1, 0, -2, 0}, {0, 1, 1, 0, 2, 0},    {0, -1, -1, 0, -2, 0}, {0, -1, 1, 0, 2, 0},
        {0, -1, 0, 1, 0, 2},  {0, 1, 0, -1, 0, -2},  {-1, 0, 1, 0, 2, 0},   {1, 0, -1, 0, -2, 0},
    };
    for (int c : colors) {
        for (int j = 0; j < columns_; ++j) {
            for (int i = 0; i < rows_; ++i) {
                Node* cell = GetNode(i, j);
                if (!cell || !cell->item || !cell->item->Movable()) continue;
                for (const Pattern& p : patterns) {
                    hintItems.clear();
                    CheckHintNode(GetNode(i + p.mi, j + p.mj), c, true);
                    CheckHintNode(GetNode(i + p.ai, j + p.aj), c, false);
                    CheckHintNode(GetNode(i + p.bi, j + p.bj), c, false);
                    if (hintItems.size() == 3) return true;
                }
                hintItems.clear();
                // The middle patterns: the moved piece completes a line through this cell.
                Node* around[4] = {cell->LeftNeighbor(), cell->RightNeighbor(), cell->TopNeighbor(),
                                   cell->BottomNeighbor()};
                Item* found[4] = {};
                int h = 0, v = 0;
                for (int k = 0; k < 4; ++k) {
                    Item* q = around[k] ? around[k]->item.get() : nullptr;
                    if (q && q->Matchable() && q->color == c) {
                        found[k] = q;
                        hintItems.emplace_back(q);
                        (k < 2 ? h : v) += 1;
                    }
                }
                if (hintItems.size() == 3) {
                    Item* side = hintItems[h < v ? 0 : 2].get();
                    if (side && side->Movable()) return true;
                } else if (hintItems.size() == 4) {
                    Item* l = found[0];
                    Item* r = found[1];
                    Item* t = found[2];
                    Item* b = found[3];
                    if (l->Movable()) {
                        hintItems = {Ref<Item>(l), Ref<Item>(t), Ref<Item>(b)};
                        return true;
                    }
                    if (r->Movable()) {
                        hintItems = {Ref<Item>(r), Ref<Item>(t), Ref<Item>(b)};
                        return true;
                    }
                    if (t->Movable()) {
                        hintItems = {Ref<Item>(l), Ref<Item>(r), Ref<Item>(t)};
                        return true;
                    }
                    if (b->Movable()) {
                        hintItems = {Ref<Item>(l), Ref<Item>(r), Ref<Item>(b)};
                        return true;
                    }
                }
                hintItems.clear();
            }
        }
    }
    return false;
}

void Board::NoMoveRegenerate() {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader) return;
    for (Item* p : GetListItems()) {
        if (!p->Movable() || !p->IsCookie()) continue;
        int c = loader->RandomColor();
        if (c < 1) continue;
        p->color = c;
        p->ChangeSpriteAndType(c);
    }
}

}  // namespace pondara
