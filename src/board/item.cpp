/*
 * Carries a board piece from drag to swap, through destruction and through falling. Tween
 * callbacks drive the flow: swapped pieces trade cells when the slide ends, and a destroyed piece
 * gives up its cell when its destruction tween completes. Piece and cell point at each other, so
 * both links have to change together. The board's destroyingItems and droppingItems count running
 * work, and flags on the piece record what it still owes them. A kind stored in `next` before
 * destruction becomes the new piece in that cell.
 */
#include "board/item.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "board/board.h"
#include "board/destroy_look.h"
#include "board/node.h"
#include "board/tutorial_swap_cells.h"
#include "level/configure.h"
#include "level/draw_layers.h"
#include "level/level_check.h"
#include "level/level_loader.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/templates.h"
#include "platform/tween.h"

namespace pondara {

namespace {
// Much longer than the pop itself: even a piece popped by the far end of a beam (0.6 s delay plus
// 0.26 s) is out of sight by 0.86 s, before the cell is released.
constexpr float kDestroyDuration = 1.2f;
uint64_t nextItemSerial = 1;

float SwapTime() { return Configure::instance ? Configure::instance->swapTime : 0.2f; }
float DropTimePerCell() { return Configure::instance ? Configure::instance->dropTime : 0.1f; }

}  // namespace

Item::Item() : serial_(nextItemSerial++) {}

const std::string& Item::hintTweenId() const {
    if (hintTweenId_.empty()) hintTweenId_ = "HintAnimation#" + std::to_string(serial_);
    return hintTweenId_;
}

SpriteRenderer* Item::renderer() const { return gameObject() ? gameObject()->GetComponent<SpriteRenderer>() : nullptr; }

bool Item::Matchable() const {
    return !(type == ITEM_TYPE::COOKIE_RAINBOW || IsMarshmallow() || IsChocolate() || IsRockCandy() || IsCollectible());
}

// Chocolate and rock candy stay put by kind, while a CAGE_1 cage pins whatever piece sits in its
// cell. A piece without a node counts as movable unless its kind forbids it.
bool Item::Movable() const {
    if (IsChocolate() || IsRockCandy()) return false;
    Node* n = node.get();
    if (n && n->cage && n->cage->type == CAGE_TYPE::CAGE_1) return false;
    return true;
}

// ---------------------------------------------------------------- conversions by colour

namespace {
// Member `offset` (0 plain, 1 column, 2 row, 3 bomb) of the colour of a cookie-family kind.
ITEM_TYPE FamilyMember(ITEM_TYPE check, int offset) {
    if (!IsCookieFamilyType(check)) return ITEM_TYPE::NONE;
    int c = ColorOfItemType(check);
    // Relies on the enum holding four consecutive members per colour, starting at 3 for colour 1.
    // A row breaker of colour 3 is 3 + 4 * 2 + 2 = 13. Reordering ITEM_TYPE breaks this
    // arithmetic.
    return static_cast<ITEM_TYPE>(3 + 4 * (c - 1) + offset);
}
}  // namespace

ITEM_TYPE Item::GetCookie(ITEM_TYPE check) { return FamilyMember(check, 0); }
ITEM_TYPE Item::GetColumnBreaker(ITEM_TYPE check) { return FamilyMember(check, 1); }
ITEM_TYPE Item::GetRowBreaker(ITEM_TYPE check) { return FamilyMember(check, 2); }
ITEM_TYPE Item::GetBombBreaker(ITEM_TYPE check) { return FamilyMember(check, 3); }
ITEM_TYPE Item::GetXBreaker(ITEM_TYPE check) {
    if (!IsCookieFamilyType(check)) return ITEM_TYPE::NONE;
    // X breakers lie outside the groups of four, in their own run ordered by colour, so colour 3
    // is COOKIE_1_X_BREAKER plus 2.
    return static_cast<ITEM_TYPE>(ToInt(ITEM_TYPE::COOKIE_1_X_BREAKER) + ColorOfItemType(check) - 1);
}
// A mostly horizontal direction gives a row breaker; a vertical one, or an exact tie, gives a
// column breaker. The sign of the direction does not matter.
ITEM_TYPE Item::GetColRowBreaker(ITEM_TYPE check, Vec3 direction) {
    return std::fabs(direction.x) > std::fabs(direction.y) ? GetRowBreaker(check) : GetColumnBreaker(check);
}

ITEM_TYPE Item::OriginCookieType() const {
    LevelLoader* loader = LevelLoader::instance;
    Node* n = node.get();
    Board* b = board.get();
    if (!loader || !n || !b) return ITEM_TYPE::NONE;
    // A negative order would turn into a huge size_t here, so the single bound check below also
    // turns it into NONE.
    size_t order = static_cast<size_t>(b->NodeOrder(n->i, n->j));
    return order < loader->itemLayerData.size() ? loader->itemLayerData[order] : ITEM_TYPE::NONE;
}

// ---------------------------------------------------------------- colour and look

void Item::GenerateColor(int except) {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader || loader->usingColors.empty()) return;
    std::vector<int> neighbourColors;
    if (Node* n = node.get()) {
        // The neighbour below is not consulted. With colours 1 to 4 in play, `except` 2 and
        // neighbours of colours 1 and 3, the only candidate left is 4. If nothing is left, the
        // fallback may return `except` or a neighbour's colour.
        for (Node* around : {n->TopNeighbor(), n->LeftNeighbor(), n->RightNeighbor()})
            if (around && around->item) neighbourColors.push_back(around->item->color);
    }
    std::vector<int> candidates;
    for (int c : loader->usingColors) {
        if (c == except) continue;
        if (std::find(neighbourColors.begin(), neighbourColors.end(), c) != neighbourColors.end()) continue;
        candidates.push_back(c);
    }
    // Always a colour in play: from the candidates if any, otherwise from all the level's colours.
    const auto& pool = candidates.empty() ? loader->usingColors : candidates;
    color = pool[static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())))];
    ChangeSpriteAndType(color);
}

// Child k holds the picture of colour k + 1, so exactly one of the six stays active. The type
// changes even when the piece has fewer than six children; `color` is left to the caller.
void Item::ChangeSpriteAndType(int itemColor) {
    if (itemColor < 1 || itemColor > 6) return;
    type = PlainCookieOfColor(itemColor);
    Transform& t = transform();
    if (t.childCount() < 6) return;
    for (int k = 0; k < 6; ++k) t.GetChild(k)->gameObject()->SetActive(k == itemColor - 1);
    // A piece that showed a special picture goes back to its colour child.
    if (SpriteRenderer* r = renderer()) r->SetEnabled(false);
}

// An existing renderer is enabled even if the template has no picture, keeping its old sprite; a
// new renderer is added only when there is a picture to show. The colour children are hidden in
// both cases, so the two looks do not overlap.
void Item::ShowTemplateSprite(const std::string& templatePath) {
    if (SpriteRenderer* r = renderer()) {
        if (auto sprite = BoardArt::TemplateSprite(templatePath)) r->SetSprite(sprite);
        r->SetEnabled(true);
    } else if (auto sprite = BoardArt::TemplateSprite(templatePath)) {
        auto* added = gameObject()->AddComponent<SpriteRenderer>();
        added->sprite = sprite;
        added->size = {0.86f, 0.86f};
        added->sortingLayer = Layers::Item;
        if (Board* b = board.get()) b->ClipToBoard(this);
    }
    Transform& t = transform();
    for (int k = 0; k < 6 && k < t.childCount(); ++k) t.GetChild(k)->gameObject()->SetActive(false);
}

void Item::ChangeToRainbow() {
    // Zero lies outside the colours 1 to 6, so the rainbow piece does not carry its former colour
    // any longer.
    color = 0;
    type = ITEM_TYPE::COOKIE_RAINBOW;
    ShowTemplateSprite(Configure::ItemPrefab(type));
}

void Item::ChangeToBombBreaker() {
    // Only plain cookies convert. A piece that is already special keeps its kind, so a second call
    // changes nothing; the colour survives because the new kind is derived from the old one.
    if (!IsCookie()) return;
    type = GetBombBreaker(type);
    ShowTemplateSprite(Configure::ItemPrefab(type));
}

void Item::ChangeToXBreaker() {
    if (!IsCookie()) return;
    type = GetXBreaker(type);
    ShowTemplateSprite(Configure::ItemPrefab(type));
}

void Item::ChangeToColRowBreaker() {
    if (!IsCookie()) return;
    type = Random::Range(0, 2) == 0 ? GetColumnBreaker(type) : GetRowBreaker(type);
    ShowTemplateSprite(Configure::ItemPrefab(type));
}

// Changes neither the type nor the picture now: the choice among column, row and bomb breaker
// takes effect when this piece's destruction completes and `next` is generated in its cell.
void Item::SetRandomNextType() {
    if (!IsCookie()) return;
    switch (Random::Range(0, 3)) {
        case 0: next = GetColumnBreaker(type); break;
        case 1: next = GetRowBreaker(type); break;
        default: next = GetBombBreaker(type); break;
    }
}

void Item::SetSortingOrder(int order) {
    if (!gameObject()) return;
    for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) r->sortingOrder = order;
}

// ---------------------------------------------------------------- swap gesture

void Item::FollowDrag() {
    if (!drag) return;
    // Start minus current, so the signs are reversed: a finger moving right gives a negative x.
    // SwapDirection reads the delta with that convention. Once a direction is set, further
    // movement is ignored until Reset.
    deltaPosition = mousePostion - GetMousePosition();
    if (swapDirection == Vec3{}) SwapDirection(deltaPosition);
}

Vec3 Item::GetMousePosition() const {
    Camera* cam = Camera::main();
    if (!cam) return {};
    Vec3 p = cam->ScreenToWorldPoint(Input::mousePosition());
    p.z = 0;
    return p;
}

void Item::SwapDirection(Vec3 delta) {
    deltaPosition = delta;
    // Movement of up to 0.1 world units is treated as a resting finger and leaves the drag open.
    // An exact diagonal beyond that picks no neighbour and ends in Reset, which closes the drag.
    if (delta.magnitude() <= 0.1f) return;
    float dx = delta.x, dy = delta.y;
    Node* n = node.get();
    Node* neighbour = nullptr;
    SWAP_DIRECTION direction = SWAP_DIRECTION::NONE;
    if (std::fabs(dx) > std::fabs(dy)) {
        if (dx > 0) {
            swapDirection = {1, 0, 0};
            neighbour = n ? n->LeftNeighbor() : nullptr;
            direction = SWAP_DIRECTION::LEFT;
        } else {
            swapDirection = {-1, 0, 0};
            neighbour = n ? n->RightNeighbor() : nullptr;
            direction = SWAP_DIRECTION::RIGHT;
        }
    } else if (std::fabs(dy) > std::fabs(dx)) {
        if (dy > 0) {
            swapDirection = {0, 1, 0};
            neighbour = n ? n->BottomNeighbor() : nullptr;
            direction = SWAP_DIRECTION::BOTTOM;
        } else {
            swapDirection = {0, -1, 0};
            neighbour = n ? n->TopNeighbor() : nullptr;
            direction = SWAP_DIRECTION::TOP;
        }
    }
    // Only this drag's neighbour counts: an old target (a climb, an earlier drag) must not swap.
    neighborNode = n && neighbour && neighbour->item && neighbour->item->Movable() ? neighbour : nullptr;
    Node* target = neighborNode.get();
    Board* b = board.get();
    // The target's item is checked again through the Ref, and a tutorial may still veto the move.
    // Any refusal resets the gesture, so the player has to pick the piece up again.
    if (target && target->item && b && CheckHelpSwapable(direction)) {
        swapItem = target->item;
        b->touchedItem = this;
        b->swappedItem = swapItem;
        Swap(false);
    } else {
        Reset();
    }
}

namespace {
SWAP_DIRECTION OppositeDirection(SWAP_DIRECTION d) {
    switch (d) {
        case SWAP_DIRECTION::BOTTOM: return SWAP_DIRECTION::TOP;
        case SWAP_DIRECTION::TOP: return SWAP_DIRECTION::BOTTOM;
        case SWAP_DIRECTION::RIGHT: return SWAP_DIRECTION::LEFT;
        case SWAP_DIRECTION::LEFT: return SWAP_DIRECTION::RIGHT;
        default: return SWAP_DIRECTION::NONE;
    }
}
}  // namespace

// Returns both ends of the taught swap, since it can be made from either piece. With 9 columns,
// cell 40 and BOTTOM, row 4 column 4 becomes row 5, giving cell 49 with TOP as its direction. The
// first entry matching level and step wins; max() prevents division by zero when there is no
// board.
std::optional<TaughtSwap> FindTaughtSwap(int level, int step, int columns) {
    for (const TutorialSwap& t : TutorialSwaps()) {
        if (t.level != level || t.step != step) continue;
        int row = t.cell / std::max(columns, 1), column = t.cell % std::max(columns, 1);
        switch (t.direction) {
            case SWAP_DIRECTION::BOTTOM: ++row; break;
            case SWAP_DIRECTION::TOP: --row; break;
            case SWAP_DIRECTION::RIGHT: ++column; break;
            case SWAP_DIRECTION::LEFT: --column; break;
            default: return std::nullopt;
        }
        return TaughtSwap{t.cell, t.direction, row * columns + column, OppositeDirection(t.direction)};
    }
    return std::nullopt;
}

bool Item::CheckHelpSwapable(SWAP_DIRECTION direction) const {
    int level = LevelLoader::instance ? LevelLoader::instance->level : 0;
    int step = TutorialLink::current ? TutorialLink::current->step() : 0;
    Board* b = board.get();
    auto a = FindTaughtSwap(level, step, b ? b->columns() : 0);
    // Without a taught swap for this level and step each move is allowed. Otherwise the piece must
    // be one end of the pair and move towards the other end.
    if (!a) return true;
    Node* n = node.get();
    int cell = n ? n->OrderOnBoard() : -1;
    return (cell == a->cellA && direction == a->dirA) || (cell == a->cellB && direction == a->dirB);
}

// Needs the direction, neighbour and partner that SwapDirection has set. Both start positions are
// read after the hint is hidden, otherwise a shaken position would become a tween target. The
// callbacks hang on this piece's tween alone, so the pair is resolved once.
void Item::Swap(bool forced) {
    Item* other = swapItem.get();
    if (swapDirection == Vec3{} || !neighborNode || !other) return;
    // A shaking hint piece goes back to its cell before the two trade places.
    if (Board* b = board.get()) b->HideHint();
    Vec3 mine = transform().position();
    Vec3 theirs = other->transform().position();
    Tweens::Move(gameObject(), theirs, SwapTime())
        .SetEase(Ease::Linear)
        .OnStart([this] { OnStartSwap(); })
        .OnComplete([this, forced] { OnCompleteSwap(forced); });
    Tweens::Move(other->gameObject(), mine, SwapTime()).SetEase(Ease::Linear);
}

void Item::OnStartSwap() {
    SetSortingOrder(1);
    BoardSound::Play("SwapAudio");
    if (Board* b = board.get()) {
        // The lock covers the slide and what follows it; a refused swap releases it in
        // OnCompleteSwapBack. Setting dropTime to 1 restarts the score multiplier used in
        // OnCompleteDestroy.
        b->lockSwap = true;
        b->swapsStarted_ += 1;
        b->HideHint();
        b->dropTime = 1;
    }
    if (TutorialLink::current) TutorialLink::current->Hide();
}

void Item::OnCompleteSwap(bool forced) {
    SetSortingOrder(0);
    // The cells trade pieces before the matches are searched, because FindMatches has to see the
    // new arrangement. From here h belongs to this piece's new cell and t to the partner's.
    SwapItem();
    Board* b = board.get();
    Item* other = swapItem.get();
    if (!b || !other) {
        Reset();
        return;
    }
    Node* mine = node.get();
    Node* theirs = other->node.get();
    size_t h = mine ? mine->FindMatches(FIND_DIRECTION::NONE, 3).size() : 0;
    size_t t = theirs ? theirs->FindMatches(FIND_DIRECTION::NONE, 3).size() : 0;

    auto colouredOrSpecial = [](const Item* p) {
        return p->IsCookie() || p->IsBreaker() || p->type == ITEM_TYPE::COOKIE_RAINBOW;
    };
    // A rainbow combines with cookies, breakers or another rainbow, but not with a marshmallow,
    // for instance. Two breakers of any kind also combine, with no match of three needed.
    bool combination = (type == ITEM_TYPE::COOKIE_RAINBOW && colouredOrSpecial(other)) ||
                       (other->type == ITEM_TYPE::COOKIE_RAINBOW && colouredOrSpecial(this)) ||
                       (IsBreaker() && other->IsBreaker());

    bool checkSwap = Configure::instance ? Configure::instance->checkSwap : true;
    // A swap that achieves nothing slides back without costing a move. The cells have already been
    // traded, so OnCompleteSwapBack has to trade them again. A forced swap skips both this refusal
    // and the move charge below.
    if (!combination && h == 0 && t == 0 && !forced && checkSwap) {
        Vec3 mineAt = transform().position();
        Vec3 theirsAt = other->transform().position();
        Tweens::Move(gameObject(), theirsAt, SwapTime())
            .SetEase(Ease::Linear)
            .OnStart([this] { OnStartSwapBack(); })
            .OnComplete([this] { OnCompleteSwapBack(); });
        Tweens::Move(other->gameObject(), mineAt, SwapTime()).SetEase(Ease::Linear);
        return;
    }

    if (!forced) {
        b->moveLeft -= 1;
        if (b->UITop) b->UITop->DecreaseMoves(false);
    }

    if (combination) {
        // All seven handlers receive the pair in turn, so picking the right one is left to the
        // handlers. This branch returns without searching for ordinary matches.
        RainbowDestroy(this, other);
        TwoColRowBreakerDestroy(this, other);
        TwoBombBreakerDestroy(this, other);
        TwoXBreakerDestory(this, other);
        ColRowBreakerAndBombBreakerDestroy(this, other);
        ColRowBreakerAndXBreakerDestroy(this, other);
        BombBreakerAndXBreakerDestroy(this, other);
        Reset();
        return;
    }

    // Both pieces have moved by now, but GetColRowBreaker looks only at the axis. A match of 4
    // after a horizontal swap earns a row breaker, and more than 4 a rainbow. The chain rewards
    // one piece at most: with h and t both 4, this one gets it.
    Vec3 direction = transform().position() - other->transform().position();
    if (h == 4)
        next = GetColRowBreaker(type, direction);
    else if (t == 4)
        other->next = GetColRowBreaker(other->type, direction);
    else if (h > 4)
        next = ITEM_TYPE::COOKIE_RAINBOW;
    else if (t > 4)
        other->next = ITEM_TYPE::COOKIE_RAINBOW;

    // Has to follow the choice of `next`, which is read when a matched piece finishes its
    // destruction.
    b->FindMatches();
    Reset();
}

namespace {
// Puts `piece` in `cell` in the data and under the cell's object, keeping its place on screen.
void PlaceInCell(Item* piece, Node* cell) {
    // Overwrites the cell's link without clearing the piece's former cell, so callers place both
    // pieces of a pair to keep the links consistent.
    cell->item = piece;
    piece->node = cell;
    piece->transform().SetParent(&cell->transform(), true);
}
}  // namespace

// Leaves neighborNode and swapItem set on purpose for SwapItemBack: this piece now sits in
// neighborNode, and the partner's node is this piece's old cell.
void Item::SwapItem() {
    Node* mine = node.get();
    Node* target = neighborNode.get();
    Item* other = swapItem.get();
    if (!mine || !target || !other) return;
    PlaceInCell(other, mine);
    PlaceInCell(this, target);
}

void Item::OnStartSwapBack() {
    SetSortingOrder(1);
    BoardSound::Play("SwapBackAudio");
    if (TutorialLink::current && TutorialLink::current->help()) TutorialLink::current->HideOnSwapBack();
}

void Item::OnCompleteSwapBack() {
    SetSortingOrder(0);
    // Reset must come after this call, since SwapItemBack still needs neighborNode and swapItem.
    // The local position is then set exactly to the cell, and the board is unlocked once the links
    // are back in order.
    SwapItemBack();
    Board* b = board.get();
    if (Node* n = node.get(); n && b) transform().localPosition = b->NodeLocalPosition(n->i, n->j);
    Reset();
    if (b) {
        b->lockSwap = false;
        b->StartCoroutine(b->ShowHint());
    }
}

void Item::SwapItemBack() {
    Item* other = swapItem.get();
    Node* target = neighborNode.get();
    if (!other || !target) return;
    Node* old = other->node.get();
    if (!old) return;
    PlaceInCell(this, old);
    PlaceInCell(other, target);
}

void Item::Reset() {
    drag = false;
    swapDirection = {};
    neighborNode = nullptr;
    swapItem = nullptr;
}

// ---------------------------------------------------------------- destruction

void Item::Destroy(bool forced) {
    // Collectibles go only when forced, and a piece already being destroyed ignores further hits,
    // so it is counted and scored once.
    if (IsCollectible() && !forced) return;
    if (destroying) return;
    destroying = true;
    float delay = popDelay;
    // Cleared even if a cage absorbs the hit below, so that an old blast's delay cannot carry over
    // to a later destruction.
    popDelay = 0;
    Board* b = board.get();
    if (Node* n = node.get(); n && n->cage) {
        // The cage takes the hit in place of the piece: no counter is raised and no tween starts.
        // `destroying` stays set, which shuts out further hits until it is cleared, as
        // ResetDestroying does.
        n->CageExplode();
        return;
    }
    if (b) {
        b->destroyingItems += 1;
        b->regenerationGaveUp_ = false;
        // Remembers that destroyingItems was raised, so that either OnCompleteDestroy or OnDestroy
        // lowers it once.
        countedDestroy_ = true;
    }
    // The cell stays held for the whole destruction; the player sees the piece go at once.
    bool flinchOnly = IsChocolate() && type != ITEM_TYPE::CHOCOLATE_1_LAYER;
    Tweens::Custom(gameObject(), kDestroyDuration,
                   [look = DestroyLook::Popping(gameObject(), delay, flinchOnly)](float, float raw) mutable {
                       // `raw` runs from 0 to 1, so half way through the look is shown at 0.6 s.
                       // Popping was built when the tween was created and holds the piece's
                       // original scale and opacities.
                       look.Show(raw * kDestroyDuration);
                   })
        .SetEase(Ease::Linear)
        .OnStart([this] { OnStartDestroy(); })
        .OnComplete([this] { OnCompleteDestroy(); });
}

void Item::OnCompleteDestroy() {
    Board* b = board.get();
    Configure* cfg = Configure::instance;
    if (b) {
        int points = cfg ? (b->state == GAME_STATE::PRE_WIN_AUTO_PLAYING ? cfg->finishedScoreItem : cfg->scoreItem) : 0;
        // The board's dropTime multiplies the points: with 10 points per piece and dropTime 3,
        // this piece adds 30. Automatic play before a win uses its own value per piece.
        b->score += b->dropTime * points;
        if (b->UITop) {
            b->UITop->UpdateProgressBar(b->score);
            b->UITop->UpdateScoreAmount(b->score);
        }
    }
    Node* n = node.get();
    if (next == ITEM_TYPE::NONE) {
        if (n) {
            // Layered chocolate is replaced by the kind one lower in the enum, so its layer counts
            // must be consecutive there. Other pieces empty the cell, but only if it still holds
            // this piece; a replacement already put there is kept.
            if (IsChocolate() && type != ITEM_TYPE::CHOCOLATE_1_LAYER) {
                if (Item* thinner = n->InstantiateItem(static_cast<ITEM_TYPE>(ToInt(type) - 1)); thinner && b)
                    thinner->transform().localPosition = b->NodeLocalPosition(n->i, n->j);
            } else if (n->item.get() == this) {
                n->item = nullptr;
            }
        }
    } else {
        if (nextSound) {
            if (IsBombBreaker(next) || IsXBreaker(next))
                BoardSound::Play("BombBreakerAudio");
            else if (IsColumnBreaker(next) || IsRowBreaker(next))
                BoardSound::Play("ColRowBreakerAudio");
            else if (next == ITEM_TYPE::COOKIE_RAINBOW)
                BoardSound::Play("RainbowAudio");
        }
        if (n) {
            // The cell is emptied before the special piece is generated, so the old piece is no
            // longer its occupant.
            if (n->item.get() == this) n->item = nullptr;
            n->GenerateItem(next);
        }
    }
    if (destroying && b) {
        if (countedDestroy_) b->destroyingItems -= 1;
        if (dropping) b->droppingItems -= 1;
    }
    // Clearing both flags before the object is destroyed makes the later OnDestroy a no-op;
    // otherwise the board's counters would be lowered twice. A piece destroyed in mid-fall returns
    // its drop count here too.
    countedDestroy_ = false;
    dropping = false;
    Object::Destroy(gameObject());
}

void Item::OnDestroy() {
    // A piece removed by other means still gives back what it counted.
    Board* b = board.get();
    if (!b) return;
    if (countedDestroy_) b->destroyingItems -= 1;
    if (dropping) b->droppingItems -= 1;
    countedDestroy_ = false;
    dropping = false;
}

Routine Item::ResetDestroying() {
    // Lets the piece be hit again after the configured destroyTime, or 0.3 s without a
    // configuration.
    co_await Wait(Configure::instance ? Configure::instance->destroyTime : 0.3f);
    destroying = false;
}

// ---------------------------------------------------------------- falling

void Item::Drop() {
    if (dropping) return;
    // Set early to block a second call. The exits that start no tween clear it again and leave
    // droppingItems untouched, so the counter rises only when a completion callback will follow.
    dropping = true;
    Board* b = board.get();
    Node* n = node.get();
    if (!b || !n) {
        dropping = false;
        return;
    }
    Vec3 current = transform().localPosition;
    if (dropPath.size() < 2) {
        Vec3 target = b->NodeLocalPosition(n->i, n->j);
        // A piece within 0.1 of its cell on both axes is already home and does not fall.
        if (std::fabs(current.x - target.x) <= 0.1f && std::fabs(current.y - target.y) <= 0.1f) {
            dropping = false;
            return;
        }
        b->droppingItems += 1;
        // Time grows with height: three cells at 0.1 s per cell take 0.3 s, so pieces fall at the
        // same speed whatever the distance.
        float duration = (current.y - target.y) / Board::NodeSize() * DropTimePerCell();
        Tweens::MoveLocal(gameObject(), target, duration)
            .SetEase(Ease::Linear)
            .OnStart([this] { OnStartDrop(); })
            .OnComplete([this] { OnCompleteDrop(); });
        return;
    }
    b->droppingItems += 1;
    // Extends the route upwards, one cell at a time, to the piece's height. In cell units, a piece
    // at y 3 with a first waypoint at y 0 gets points at 1, 2 and 3 in front, so it falls straight
    // down that column before any bend.
    while (current.y - dropPath.front().y > 0.1f)
        dropPath.insert(dropPath.begin(), dropPath.front() + Vec3{0, Board::NodeSize(), 0});
    // Only the vertical distance counts, so sideways steps along the path add no time.
    float duration = (current.y - dropPath.back().y) / Board::NodeSize() * DropTimePerCell();
    // The path is in the board's frame; the tween moves in the world.
    Transform* frame = transform().parent();
    std::vector<Vec3> world;
    world.reserve(dropPath.size());
    for (const Vec3& p : dropPath) world.push_back(frame ? frame->TransformPoint(p) : p);
    Tweens::MovePath(gameObject(), std::move(world), duration)
        .SetEase(Ease::Linear)
        .OnStart([this] { OnStartDrop(); })
        .OnComplete([this] { OnCompleteDrop(); });
}

void Item::OnCompleteDrop() {
    // The flag is already down if the destruction has returned this drop's count, and lowering
    // droppingItems again would upset it. Clearing the path keeps the next fall from reusing this
    // route.
    if (!dropping) return;
    BoardSound::Play("DropAudio");
    dropPath.clear();
    if (Board* b = board.get()) b->droppingItems -= 1;
    dropping = false;
}

}  // namespace pondara
