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
    // A kill count of 0 means this piece had no hint shake running, so its position is left alone.
    if (Tweens::Kill(piece->hintTweenId()) == 0) return;
    Board* b = piece->board.get();
    Node* n = piece->node.get();
    // A piece that is dropping keeps its position, since snapping it to its cell here would cut
    // across the fall.
    if (b && n && !piece->dropping) piece->transform().localPosition = b->NodeLocalPosition(n->i, n->j);
}
}  // namespace

// Waits until the player may swap, then looks for a hint and hands it to ShowHint, which starts
// this routine again after the shake. When no hint is found, the board slides out of view, is
// recoloured until a colour move exists, and slides back.
Routine Board::CheckHint() {
    checkHintCall += 1;
    // The counter keeps one search alive at a time: a call that arrives while another waits raises
    // it to 2, takes its own count back and leaves.
    if (checkHintCall > 1) {
        checkHintCall -= 1;
        co_return;
    }
    if (!ShowHintEnabled() || moveLeft < 1) co_return;
    HideHint();
    co_await Until([this] { return state == GAME_STATE::WAITING_USER_SWAP && !lockSwap; }, 0.1);
    // The searches stop at the first success, so hintItems holds the pieces of that one hint.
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
    // Without a camera the slide is 2 * 0.5625 * 6.4 = 7.2 world units.
    float away = cam ? cam->worldWidth() : 2 * (720.f / 1280.f) * 6.4f;
    Tweens::Move(gameObject(), {-away, home.y, home.z}, 0.5f).SetEase(Ease::OutBack);
    co_await Wait(0.5);
    NoMoveRegenerate();
    // The recolouring just made counts as the first, so the limit of 60 is reached after exactly
    // 60 recolourings, each followed by a search.
    int rounds = 1;
    // Only the colour search is repeated: recolouring touches nothing but movable cookies, so it
    // brings no new rainbow or breaker.
    while (!GetHintByColor()) {
        if (rounds >= kMaxRegenerateRounds) {
            // Too few plain pieces can move for any colouring to give a move: the level can not
            // go on. The board comes back into view under the lose popup.
            regenerationGaveUp_ = true;
            break;
        }
        NoMoveRegenerate();
        ++rounds;
        // Giving up the frame between rounds keeps the game running during a long search.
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
    // The random colours may have lined up runs by themselves, so the board is searched for
    // matches before play goes on.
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
    // Pieces left over from an earlier hint stop shaking and stand upright before the new ones
    // start.
    for (Item* p : GetListItems()) {
        if (inHint(p)) continue;
        StopHintShake(p);
        p->transform().localRotation = 0;
    }
    std::vector<Item*> shaking;
    for (const auto& h : hintItems)
        if (Item* p = h.get()) shaking.push_back(p);
    for (Item* p : shaking) {
        // The tween can outlast its piece, so the callback holds a Ref and asks it again instead
        // of keeping the bare pointer.
        Ref<Item> keep(p);
        Tweens::PunchPosition(p->gameObject(), {0, 0.4f, 1}, 2.5f)
            .SetId(p->hintTweenId())
            .SetEase(Ease::OutBack)
            .OnComplete([this, keep] {
                if (Item* piece = keep.get()) OnCompleteShowHint(piece);
            });
    }
    // The hint may have been cleared during the waits above; then a new search starts at once.
    if (hintItems.empty()) {
        showHintCall -= 1;
        StartCoroutine(CheckHint());
        co_return;
    }
    co_await Wait(1.5);
    // The count is given back before CheckHint starts, because that routine may start ShowHint
    // again, which would turn away if this call still counted.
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

namespace {
void SetHint(Board& board, const std::vector<int>& cells) {
    board.hintItems.clear();
    for (Item* p : board.ItemsAt(cells.data(), cells.data() + cells.size())) board.hintItems.emplace_back(p);
}
}  // namespace

bool Board::GetHintByRainbowItem() {
    // The grid and the cell list keep their storage between calls; Read replaces the contents with
    // the live board each time.
    thread_local BoardGrid grid;
    thread_local std::vector<int> cells;
    grid.Read(*this);
    if (!HintByRainbow(grid, cells)) return false;
    SetHint(*this, cells);
    return true;
}

bool Board::GetHintByBreaker() {
    thread_local BoardGrid grid;
    thread_local std::vector<int> cells;
    grid.Read(*this);
    if (!HintByBreaker(grid, cells)) return false;
    SetHint(*this, cells);
    return true;
}

void Board::CheckHintNode(Node* node, int color, bool needMove) {
    Item* p = node ? node->item.get() : nullptr;
    if (!p || p->color != color) return;
    if (p->Matchable() && (!needMove || p->Movable())) hintItems.emplace_back(p);
}

std::vector<int>& Board::Shuffle(std::vector<int>& list) {
    // Each step swaps the last open slot with a random one and then closes it. This relies on
    // Range leaving out its upper bound: with five entries the first k must lie in 0 to 4.
    for (int n = static_cast<int>(list.size()); n >= 2; --n) {
        int k = Random::Range(0, n);
        std::swap(list[static_cast<size_t>(n - 1)], list[static_cast<size_t>(k)]);
    }
    return list;
}

bool Board::GetHintByColor() {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader) return false;
    thread_local std::vector<int> colors;
    // Shuffling a copy leaves the loader's own colour order untouched.
    colors = loader->usingColors;
    Shuffle(colors);
    thread_local BoardGrid grid;
    grid.Read(*this);
    thread_local std::vector<int> cells;
    if (HintByColor(grid, colors, cells)) {
        SetHint(*this, cells);
        return true;
    }
    // A search that looked at some movable piece leaves no hint behind.
    bool looked = false;
    for (int k = 0; k < grid.size() && !looked; ++k) looked = grid[k].exists && grid.Movable(k);
    if (!colors.empty() && looked) hintItems.clear();
    return false;
}

void Board::NoMoveRegenerate() {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader) return;
    for (Item* p : GetListItems()) {
        // Caged pieces, fixed pieces and specials keep their look; only movable cookies draw a new
        // colour.
        if (!p->Movable() || !p->IsCookie()) continue;
        int c = loader->RandomColor();
        // A drawn colour below 1 leaves the piece as it was.
        if (c < 1) continue;
        p->color = c;
        p->ChangeSpriteAndType(c);
    }
}

}  // namespace pondara
