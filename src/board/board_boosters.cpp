// The in-level boosters on the board: what the armed booster does to the piece the player touches.
// No booster spends a move; each lets go of the swap lock through the destroy-matches routine.
#include "board/board.h"
#include "board/booster_link.h"
#include "level/configure.h"
#include "level/level_loader.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace pondara {

namespace {

// Without a loader this gives 0, which none of the tutorial levels tested below matches.
int CurrentLevel() { return LevelLoader::instance ? LevelLoader::instance->level : 0; }

bool TutorialAtStep(int step) { return TutorialLink::current && TutorialLink::current->step() == step; }

void SpendArmedBooster() {
    if (BoosterLink::current) BoosterLink::current->BoosterComplete();
}

// A rainbow piece caught by a booster clears a colour of its own choosing first.
void DestroyWithRainbowClear(Item* piece) {
    // The colour is drawn from the loader, so without one the rainbow piece is simply destroyed.
    // The clear comes first, while the piece is still on the board.
    if (piece->type == ITEM_TYPE::COOKIE_RAINBOW && LevelLoader::instance)
        piece->DestroyItemsSameColor(LevelLoader::instance->RandomColor());
    piece->Destroy(false);
}

float SwapTime() { return Configure::instance ? Configure::instance->swapTime : 0.2f; }

}  // namespace

// Splits by booster: the oven booster needs a movable piece and acts over two touches, the others
// need a destroyable one and act at once. A touch that fails its test returns with the booster
// still armed and the swap lock unchanged.
void Board::DestroyBoosterItems(Item* boosterItem) {
    if (!boosterItem) return;
    if (boosterItem->Destroyable() && booster != BOOSTER_TYPE::OVEN_BREAKER) {
        // The rainbow booster takes a colour, and only a plain piece has one to give.
        if (booster == BOOSTER_TYPE::RAINBOW_BREAKER && !boosterItem->IsCookie()) return;
        lockSwap = true;
        switch (booster) {
            case BOOSTER_TYPE::SINGLE_BREAKER: DestroySingleBooster(boosterItem); break;
            case BOOSTER_TYPE::COLUMN_BREAKER: StartCoroutine(DestroyColumnBooster(boosterItem)); break;
            case BOOSTER_TYPE::ROW_BREAKER: StartCoroutine(DestroyRowBooster(boosterItem)); break;
            case BOOSTER_TYPE::RAINBOW_BREAKER: StartCoroutine(DestroyRainbowBooster(boosterItem)); break;
            default: break;
        }
        // Spent as soon as the effect has started, while a column, row or rainbow routine may
        // still be running. The oven booster spends itself at the end of its own routine, because
        // its first touch can be taken back.
        SpendArmedBooster();
        int level = CurrentLevel();
        if ((level == 7 || level == 12 || level == 15 || level == 18) && TutorialAtStep(2))
            TutorialLink::current->Hide();
    } else if (booster == BOOSTER_TYPE::OVEN_BREAKER && boosterItem->Movable()) {
        StartCoroutine(DestroyOvenBooster(boosterItem));
    }
}

void Board::DestroySingleBooster(Item* item) {
    HideHint();
    BoardSound::Play("singleBooster");
    DestroyWithRainbowClear(item);
    FindMatches();
}

Routine Board::DestroyLineBooster(std::vector<Item*> line, const char* sound) {
    HideHint();
    BoardSound::Play(sound);
    // The waits below let other pieces die in between, for instance when a rainbow piece in the
    // line clears a colour. The references then read null and the entry is skipped, though its 0.1
    // s still passes: 9 entries take 0.9 s.
    std::vector<Ref<Item>> pieces(line.begin(), line.end());
    for (const Ref<Item>& ref : pieces) {
        if (Item* piece = ref.get()) DestroyWithRainbowClear(piece);
        co_await Wait(0.1);
    }
    // Runs are looked for once, after the whole line has been handled, so the board does not
    // refill from here halfway through.
    FindMatches();
}

Routine Board::DestroyColumnBooster(Item* item) {
    Node* n = item->node.get();
    if (!n) co_return;
    // The line is collected before the first piece goes, so the touched piece may be destroyed
    // along with the rest.
    co_await DestroyLineBooster(ColumnItems(n->j), "columnBooster");
}

Routine Board::DestroyRowBooster(Item* item) {
    Node* n = item->node.get();
    if (!n) co_return;
    co_await DestroyLineBooster(RowItems(n->i), "rowBooster");
}

Routine Board::DestroyRainbowBooster(Item* item) {
    HideHint();
    BoardSound::Play("rainbowBooster");
    item->DestroyItemsSameColor(item->color);
    co_await FixedStep();
}

// The first touch is remembered in ovenTouchItem and its cell marked. Touching the same cell again
// takes the choice back at no cost; touching another cell trades the two pieces and spends the
// booster.
Routine Board::DestroyOvenBooster(Item* item) {
    HideHint();
    Ref<Item> second(item);
    Item* first = ovenTouchItem.get();
    if (!first) {
        ovenTouchItem = item;
        if (Node* n = item->node.get()) n->AddOvenBoosterActive();
        BoardSound::Play("buttonClick");
        co_return;
    }
    Node* firstNode = first->node.get();
    Node* secondNode = item->node.get();
    if (!firstNode || !secondNode) co_return;
    if (firstNode->OrderOnBoard() == secondNode->OrderOnBoard()) {
        firstNode->RemoveOvenBoosterActive();
        ovenTouchItem = nullptr;
        BoardSound::Play("buttonClick");
        co_return;
    }
    lockSwap = true;
    if (CurrentLevel() == 25 && TutorialAtStep(2)) TutorialLink::current->Hide();
    secondNode->AddOvenBoosterActive();
    BoardSound::Play("ovenBooster");
    BoardSound::Play("buttonClick");
    // Raw pointers may dangle after the wait, so pieces and cells are held by reference and read
    // again afterwards. Both positions are taken before either tween starts, so each piece heads
    // for the other's starting place.
    Ref<Item> firstRef(first);
    Ref<Node> a(firstNode), b(secondNode);
    Vec3 firstAt = first->transform().position();
    Vec3 secondAt = item->transform().position();
    Tweens::Move(first->gameObject(), secondAt, SwapTime()).SetEase(Ease::Linear);
    Tweens::Move(item->gameObject(), firstAt, SwapTime()).SetEase(Ease::Linear);
    co_await Wait(SwapTime());

    Node* na = a.get();
    Node* nb = b.get();
    Item* pa = firstRef.get();
    Item* pb = second.get();
    if (na) na->RemoveOvenBoosterActive();
    if (nb) nb->RemoveOvenBoosterActive();
    // If a piece or cell has gone during the wait nothing is traded, but the marks are removed and
    // the booster is still spent.
    if (na && nb && pa && pb) {
        // The two trade cells for good: there is no swap back, whether or not a run results.
        na->item = pb;
        nb->item = pa;
        pa->node = nb;
        pb->node = na;
        pa->transform().SetParent(&nb->transform(), true);
        pb->transform().SetParent(&na->transform(), true);
    }
    co_await EndOfFrame();
    // Forgotten before runs are looked for, so the next oven touch counts as a first one.
    ovenTouchItem = nullptr;
    SpendArmedBooster();
    co_await Wait(0.1);
    FindMatches();
    co_await FixedStep();
}

}  // namespace pondara
