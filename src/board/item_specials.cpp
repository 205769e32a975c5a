// What happens when a piece's destruction starts: its waffle, its target, its neighbours and its
// explosion; the areas special pieces clear; the combinations of two swapped special pieces.
#include <array>
#include <cmath>

#include "board/board.h"
#include "board/destroy_look.h"
#include "board/item.h"
#include "board/node.h"
#include "level/configure.h"
#include "level/draw_layers.h"
#include "level/level_loader.h"
#include "platform/sprite_renderer.h"
#include "platform/templates.h"
#include "platform/tween.h"

namespace pondara {

namespace {
using PathOf = std::string (*)();
// Each table holds functions instead of finished strings, so no path is built until ByColor first
// uses that table. Entry 0 belongs to colour 1, here and in the tables below.
const PathOf kStriped[6] = {&Configure::ColRowBreaker1, &Configure::ColRowBreaker2, &Configure::ColRowBreaker3,
                            &Configure::ColRowBreaker4, &Configure::ColRowBreaker5, &Configure::ColRowBreaker6};
// One animation per colour serves all directions: callers turn it by 0 degrees for a column, 90
// for a row, and 45 and -45 for the diagonals.
const PathOf kStripe[6] = {&Configure::ColumnBreakerAnimation1, &Configure::ColumnBreakerAnimation2,
                           &Configure::ColumnBreakerAnimation3, &Configure::ColumnBreakerAnimation4,
                           &Configure::ColumnBreakerAnimation5, &Configure::ColumnBreakerAnimation6};
// A blast of three lines shows one of these instead of three ordinary stripes.
const PathOf kBigStripe[6] = {&Configure::BigColumnBreakerAnimation1, &Configure::BigColumnBreakerAnimation2,
                              &Configure::BigColumnBreakerAnimation3, &Configure::BigColumnBreakerAnimation4,
                              &Configure::BigColumnBreakerAnimation5, &Configure::BigColumnBreakerAnimation6};
const PathOf kBombExplosion[6] = {&Configure::BreakerExplosion1, &Configure::BreakerExplosion2,
                                  &Configure::BreakerExplosion3, &Configure::BreakerExplosion4,
                                  &Configure::BreakerExplosion5, &Configure::BreakerExplosion6};
// The order is the colour numbering: colour 1 takes the blue burst, colour 3 the orange one.
// Gingerbread and rock candy use this table too, so moving an entry changes their bursts as well.
const PathOf kCookieExplosion[6] = {&Configure::BlueCookieExplosion,   &Configure::GreenCookieExplosion,
                                    &Configure::OrangeCookieExplosion, &Configure::PurpleCookieExplosion,
                                    &Configure::RedCookieExplosion,    &Configure::YellowCookieExplosion};

// Named once per table: a cookie's explosion is asked for with every piece cleared.
template <const PathOf (&table)[6]>
const std::string& ByColor(int color) {
    // Each table gets its own copy of this function and so its own array, filled on the first
    // call. A path that changed later would not be picked up.
    static const std::array<std::string, 6> paths = [] {
        std::array<std::string, 6> named;
        for (size_t k = 0; k < named.size(); ++k) named[k] = table[k]();
        return named;
    }();
    // The function returns a reference, so the fallback has to outlive the call as well.
    static const std::string none;
    // Colour 3 reads paths[2]. Colour 0 or 7 gets the empty string, which Effect and Stripe take
    // as nothing to show.
    return (color >= 1 && color <= 6) ? paths[static_cast<size_t>(color - 1)] : none;
}

// A stripe animation over the piece, in front of the board, gone after a second.
void Stripe(Item& piece, const std::string& path, float degrees) {
    if (path.empty()) return;
    Board* b = piece.board.get();
    Vec3 at = piece.transform().position();
    at.z = -12;
    // The stripe hangs under the board and not under the piece, because the piece has already
    // begun its destruction and the stripe is to last a full second.
    GameObject* stripe = Templates::Instantiate(Templates::Load(path), at, b ? &b->transform() : nullptr);
    if (!stripe) return;
    stripe->transform().localRotation = degrees;
    // A blast stops at the board's edge.
    if (b) b->ClipToBoard(stripe);
    Object::Destroy(stripe, 1.f);
}

// Spawns a burst at the piece's present position, under the board if it has one. An empty path,
// such as that of a piece without a colour, shows nothing.
void Effect(Item& piece, const std::string& path) {
    if (path.empty()) return;
    Board* b = piece.board.get();
    BoardEffects::Spawn(path, piece.transform().position(), b ? &b->transform() : nullptr);
}

// Turns raw pointers into Refs ahead of a loop that destroys pieces. One destruction can set off
// others, so a later entry may be gone when its turn comes; DestroyArea tests each Ref for null.
std::vector<Ref<Item>> Refs(const std::vector<Item*>& items) {
    std::vector<Ref<Item>> refs;
    refs.reserve(items.size());
    for (Item* p : items) refs.emplace_back(p);
    return refs;
}
}  // namespace

// ---------------------------------------------------------------- start of a destruction

void Item::OnStartDestroy() {
    Board* b = board.get();
    // The waffle, the collecting and the neighbours are handled whatever the effect is, even for
    // NONE, which only suppresses the piece's own explosion.
    if (Node* n = node.get()) n->WaffleExplode();
    if (b) {
        b->CollectItem(this);
        b->DestroyNeighborItems(this);
    }
    // The combinations set the effect before they call Destroy, and this switch turns it into a
    // blast. A piece left at NORMAL explodes according to its type.
    switch (effect) {
        case BREAKER_EFFECT::NORMAL:
            // The first test that holds wins. Since the type is read only now, a combination can
            // change how a piece explodes by replacing its type before destroying it.
            if (IsCookie())
                CookieExplosion();
            else if (IsGingerbread())
                GingerbreadExplosion();
            else if (IsMarshmallow())
                MarshmallowExplosion();
            else if (IsChocolate())
                ChocolateExplosion();
            else if (IsRockCandy())
                RockCandyExplosion();
            else if (IsCollectible())
                CollectibleExplosion();
            else if (IsBombBreaker())
                BombBreakerExplosion();
            else if (IsXBreaker())
                XBreakerExplosion();
            else if (type == ITEM_TYPE::COOKIE_RAINBOW)
                RainbowExplosion();
            else if (IsColumnBreaker())
                ColumnBreakerExplosion();
            else if (IsRowBreaker())
                RowBreakerExplosion();
            break;
        case BREAKER_EFFECT::BIG_ROW_BREAKER: BigRowBreakerExplosion(); break;
        case BREAKER_EFFECT::BIG_COLUMN_BREAKER: BigColumnBreakerExplosion(); break;
        case BREAKER_EFFECT::CROSS: CrossBreakerExplosion(); break;
        case BREAKER_EFFECT::CROSS_X_BREAKER: CrossXBreakerExplosion(); break;
        case BREAKER_EFFECT::BOMB_X_BREAKER: BombXBreakerExplosion(); break;
        case BREAKER_EFFECT::NONE: break;
    }
}

// ---------------------------------------------------------------- explosions

void Item::CookieExplosion() {
    BoardSound::Play("CookieCrushAudio");
    Transform& t = transform();
    // The first six children are taken as one per colour, so colour 4 plays child 3. A piece with
    // fewer children skips the animation but still gets its sound and burst.
    if (color >= 1 && color <= 6 && t.childCount() >= 6)
        BoardAnimation::Play(t.GetChild(color - 1)->gameObject(), "animation", false);
    Effect(*this, ByColor<kCookieExplosion>(color));
}

// The -1 stands for the piece's own column. The area is cleared first; the burst and the upright
// stripe are only for show.
void Item::ColumnBreakerExplosion() {
    BoardSound::Play("ColRowBreakerExplodeAudio");
    ColumnDestroy(-1);
    Effect(*this, ByColor<kStriped>(color));
    Stripe(*this, ByColor<kStripe>(color), 0);
}

// Works as the column version does, with the same stripe laid flat by a turn of 90 degrees.
void Item::RowBreakerExplosion() {
    BoardSound::Play("ColRowBreakerExplodeAudio");
    RowDestroy(-1);
    Effect(*this, ByColor<kStriped>(color));
    Stripe(*this, ByColor<kStripe>(color), 90);
}

// Clears both lines through this cell with a single sound. A piece met in the second line that is
// already being destroyed keeps its earlier delay, because DestroyArea sets popDelay only on
// pieces not yet destroying.
void Item::CrossBreakerExplosion() {
    BoardSound::Play("ColRowBreakerExplodeAudio");
    ColumnDestroy(-1);
    RowDestroy(-1);
    Effect(*this, ByColor<kStriped>(color));
    Stripe(*this, ByColor<kStripe>(color), 0);
    Stripe(*this, ByColor<kStripe>(color), 90);
}

void Item::BigColumnBreakerExplosion() {
    BoardSound::Play("ColRowBreakerExplodeAudio");
    if (Node* n = node.get()) {
        // From column 4 this clears columns 3, 4 and 5. From column 0 the first call passes -1,
        // which ColumnDestroy reads as the own column, so columns 0 and 1 are cleared.
        int j = n->j;
        ColumnDestroy(j - 1);
        ColumnDestroy(j);
        ColumnDestroy(j + 1);
    }
    // The colour is worked out from the type here, while the smaller blasts read the color field.
    Stripe(*this, ByColor<kBigStripe>(ColorOfItemType(type)), 0);
}

void Item::BigRowBreakerExplosion() {
    BoardSound::Play("ColRowBreakerExplodeAudio");
    if (Node* n = node.get()) {
        // Same scheme as for columns: row 4 clears 3, 4 and 5, and at row 0 the -1 again means the
        // own row.
        int i = n->i;
        RowDestroy(i - 1);
        RowDestroy(i);
        RowDestroy(i + 1);
    }
    Stripe(*this, ByColor<kBigStripe>(ColorOfItemType(type)), 90);
}

// Also serves as the first half of BombXBreakerExplosion, so a change here alters that combination
// too.
void Item::BombBreakerExplosion() {
    BoardSound::Play("BombExplodeAudio");
    BombBreakerDestroy();
    Effect(*this, ByColor<kBombExplosion>(color));
}

// The two stripes, at 45 and -45 degrees, follow the diagonals that XBreakerDestroy clears.
void Item::XBreakerExplosion() {
    BoardSound::Play("ColRowBreakerExplodeAudio");
    XBreakerDestroy();
    Effect(*this, ByColor<kStriped>(color));
    Stripe(*this, ByColor<kStripe>(color), 45);
    Stripe(*this, ByColor<kStripe>(color), -45);
}

// Runs both explosions in full, so both areas, sounds and effects come from the single piece.
void Item::BombXBreakerExplosion() {
    BombBreakerExplosion();
    XBreakerExplosion();
}

void Item::CrossXBreakerExplosion() {
    CrossBreakerExplosion();
    XBreakerExplosion();
}

// Clears nothing itself. The pieces a rainbow takes with it are chosen beforehand, by
// RainbowDestroy or, when a blast hits the rainbow, by DestroyArea.
void Item::RainbowExplosion() {
    BoardSound::Play("RainbowExplodeAudio");
    Effect(*this, Configure::RainbowExplosion());
}

void Item::GingerbreadExplosion() {
    BoardSound::Play("GingerbreadExplodeAudio");
    Effect(*this, ByColor<kCookieExplosion>(color));
}

void Item::MarshmallowExplosion() {
    BoardSound::Play("MarshmallowExplodeAudio");
    Effect(*this, Configure::MarshmallowExplosion());
}

void Item::ChocolateExplosion() {
    BoardSound::Play("ChocolateExplodeAudio");
    Effect(*this, Configure::ChocolateExplosion());
}

void Item::RockCandyExplosion() {
    BoardSound::Play("RockCandyExplodeAudio");
    Effect(*this, ByColor<kCookieExplosion>(color));
}

void Item::CollectibleExplosion() { BoardSound::Play("CollectibleExplodeAudio"); }

// ---------------------------------------------------------------- areas

void Item::DestroyArea(const std::vector<Item*>& items, float (*reachSeconds)(float cells)) {
    // Taken once before the loop, so that every delay is measured from the same point while pieces
    // are being destroyed.
    Vec3 source = transform().position();
    for (const auto& ref : Refs(items)) {
        Item* p = ref.get();
        if (!p) continue;
        // The distance is turned into cells, so a piece two cells away waits reachSeconds(2) and a
        // diagonal neighbour about reachSeconds(1.41). A piece already being destroyed keeps the
        // delay it has.
        if (!p->destroying)
            p->popDelay = reachSeconds((p->transform().position() - source).magnitude() / Board::NodeSize());
        // A rainbow caught in a blast has no swap partner to name a colour, so a random one is
        // drawn. Without a level loader it is just destroyed.
        if (p->type == ITEM_TYPE::COOKIE_RAINBOW && LevelLoader::instance)
            p->DestroyItemsSameColor(LevelLoader::instance->RandomColor());
        p->Destroy(false);
    }
}

void Item::BombBreakerDestroy() {
    Board* b = board.get();
    // The delay follows a spreading ring here, and a beam for lines and diagonals. A piece without
    // a cell has no centre to clear around.
    if (b && node) DestroyArea(b->ItemAround(node.get()), &DestroyLook::RingReachSeconds);
}

void Item::XBreakerDestroy() {
    Board* b = board.get();
    if (b && node) DestroyArea(b->XCrossItems(node.get()), &DestroyLook::BeamReachSeconds);
}

void Item::ColumnDestroy(int col) {
    Board* b = board.get();
    if (!b) return;
    // Only the -1 form needs the piece to stand in a cell; an explicit column works without one.
    if (col == -1) {
        if (!node) return;
        col = node->j;
    }
    DestroyArea(b->ColumnItems(col), &DestroyLook::BeamReachSeconds);
}

void Item::RowDestroy(int row) {
    Board* b = board.get();
    if (!b) return;
    // As for columns, -1 is replaced by the row of the piece's own cell.
    if (row == -1) {
        if (!node) return;
        row = node->i;
    }
    DestroyArea(b->RowItems(row), &DestroyLook::BeamReachSeconds);
}

void Item::DestroyItemsSameColor(int sameColor) {
    Board* b = board.get();
    if (!b) return;
    // Only the colour is compared, so pieces other than cookies are taken too. They are queued in
    // the board's shared list, which DestroySameColorList then works through.
    for (Item* p : b->GetListItems())
        if (p->color == sameColor) b->sameColorList.emplace_back(p);
    b->DestroySameColorList();
}

void Item::ChangeItemsType(int sameColor, ITEM_TYPE changeToType) {
    Board* b = board.get();
    if (!b) return;
    for (Item* p : b->GetListItems()) {
        // Unlike DestroyItemsSameColor this takes plain cookies only, so special pieces of the
        // same colour are not converted.
        if (p->color != sameColor || !p->IsCookie()) continue;
        Effect(*p, Configure::RainbowExplosion());
        // Column and row types lead to the same call, which is not told the direction the swapped
        // piece had.
        if (IsColumnBreaker(changeToType) || IsRowBreaker(changeToType))
            p->ChangeToColRowBreaker();
        else if (IsBombBreaker(changeToType))
            p->ChangeToBombBreaker();
        else if (IsXBreaker(changeToType))
            p->ChangeToXBreaker();
        b->changingList.emplace_back(p);
    }
    // Called after the loop, so the whole list is converted and queued before any destruction is
    // asked for.
    b->DestroyChangingList();
}

void Item::ChangeToBig() {
    // A second call while the piece is growing would start another tween and complete the change
    // twice.
    if (changing) return;
    changing = true;
    if (SpriteRenderer* r = renderer()) r->sortingLayer = Layers::Effect;
    float duration = Configure::instance ? Configure::instance->changingTime : 0.3f;
    // The destruction waits for the end of the growth, so the effect set by the caller must stay
    // in place until then.
    Tweens::Scale(gameObject(), {2.5f, 2.5f, 1}, duration).SetEase(Ease::Linear).OnComplete([this] {
        CompleteChangeToBig();
    });
}

void Item::CompleteChangeToBig() {
    // The board is read before Destroy, so that the search for matches does not depend on what the
    // piece still refers to afterwards.
    Board* b = board.get();
    Destroy(false);
    if (b) b->FindMatches();
}

// ---------------------------------------------------------------- combinations

void Item::RainbowDestroy(Item* thisItem, Item* otherItem) {
    // Swapping a rainbow with a collectible does nothing: neither piece is destroyed.
    if (!thisItem || !otherItem || thisItem->IsCollectible() || otherItem->IsCollectible()) return;
    bool thisRainbow = thisItem->type == ITEM_TYPE::COOKIE_RAINBOW;
    bool otherRainbow = otherItem->type == ITEM_TYPE::COOKIE_RAINBOW;
    if (thisRainbow && otherRainbow) {
        // With two rainbows there is no colour to pick, so the board handles the clearing and both
        // pieces then go as well.
        if (Board* b = thisItem->board.get()) b->DoubleRainbowDestroy();
        thisItem->Destroy(false);
        otherItem->Destroy(false);
        return;
    }
    if (!thisRainbow && !otherRainbow) return;
    Item* rainbow = thisRainbow ? thisItem : otherItem;
    Item* other = thisRainbow ? otherItem : thisItem;
    // A cookie of colour 5 takes all pieces of colour 5 with it, itself included, since it has
    // that colour too.
    if (other->IsCookie()) {
        rainbow->DestroyItemsSameColor(other->color);
        rainbow->Destroy(false);
    } else if (other->IsBreaker()) {
        // A breaker lends its kind to the cookies of its colour before they are destroyed. A
        // partner that is neither cookie nor breaker leaves the rainbow unused.
        rainbow->ChangeItemsType(other->color, other->type);
        rainbow->Destroy(false);
    }
}

void Item::TwoColRowBreakerDestroy(Item* thisItem, Item* otherItem) {
    if (!thisItem || !otherItem) return;
    auto colRow = [](const Item* p) { return p->IsColumnBreaker() || p->IsRowBreaker(); };
    if (!colRow(thisItem) || !colRow(otherItem)) return;
    Board* b = thisItem->board.get();
    // The directions of the two pieces do not matter: two column breakers still clear one column
    // and one row, crossing at thisItem. The partner gets NONE so that it adds no line of its own.
    thisItem->effect = BREAKER_EFFECT::CROSS;
    otherItem->effect = BREAKER_EFFECT::NONE;
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    if (b) b->FindMatches();
}

void Item::TwoBombBreakerDestroy(Item* thisItem, Item* otherItem) {
    if (!thisItem || !otherItem || !thisItem->IsBombBreaker() || !otherItem->IsBombBreaker()) return;
    Board* b = thisItem->board.get();
    // No effect is set, so each bomb clears the area around its own cell.
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    if (b) b->FindMatches();
}

void Item::TwoXBreakerDestory(Item* thisItem, Item* otherItem) {
    if (!thisItem || !otherItem || !thisItem->IsXBreaker() || !otherItem->IsXBreaker()) return;
    Board* b = thisItem->board.get();
    // As with two bombs, each piece keeps its own blast, and the diagonals start from two cells.
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    if (b) b->FindMatches();
}

void Item::ColRowBreakerAndBombBreakerDestroy(Item* thisItem, Item* otherItem) {
    if (!thisItem || !otherItem) return;
    auto colRow = [](const Item* p) { return p->IsColumnBreaker() || p->IsRowBreaker(); };
    Item* breaker = nullptr;
    Item* bomb = nullptr;
    if (colRow(thisItem) && otherItem->IsBombBreaker()) {
        breaker = thisItem;
        bomb = otherItem;
    } else if (thisItem->IsBombBreaker() && colRow(otherItem)) {
        breaker = otherItem;
        bomb = thisItem;
    } else {
        return;
    }
    // The striped piece gives the direction: a column breaker clears three columns, a row breaker
    // three rows.
    breaker->effect = breaker->IsColumnBreaker() ? BREAKER_EFFECT::BIG_COLUMN_BREAKER : BREAKER_EFFECT::BIG_ROW_BREAKER;
    // The bomb must lose its type before the blast reaches it, or it would explode as a bomb too.
    // It is not destroyed here; beside the breaker it lies within the three lines.
    bomb->type = GetCookie(bomb->type);
    // Destroy and FindMatches follow later, from CompleteChangeToBig, when the piece has grown.
    breaker->ChangeToBig();
}

void Item::ColRowBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem) {
    if (!thisItem || !otherItem) return;
    auto colRow = [](const Item* p) { return p->IsColumnBreaker() || p->IsRowBreaker(); };
    if (!((thisItem->IsXBreaker() && colRow(otherItem)) || (colRow(thisItem) && otherItem->IsXBreaker()))) return;
    Board* b = thisItem->board.get();
    // The blast is centred on thisItem, whichever of the two kinds it is. Both changes come before
    // the Destroy calls, because OnStartDestroy reads effect and type.
    thisItem->effect = BREAKER_EFFECT::CROSS_X_BREAKER;
    otherItem->type = GetCookie(otherItem->type);
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    if (b) b->FindMatches();
}

void Item::BombBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem) {
    if (!thisItem || !otherItem) return;
    if (!((thisItem->IsXBreaker() && otherItem->IsBombBreaker()) ||
          (thisItem->IsBombBreaker() && otherItem->IsXBreaker())))
        return;
    Board* b = thisItem->board.get();
    // Same pattern: thisItem carries the joint blast, and the partner's type is replaced so that
    // it does not fire its own.
    thisItem->effect = BREAKER_EFFECT::BOMB_X_BREAKER;
    otherItem->type = GetCookie(otherItem->type);
    thisItem->Destroy(false);
    otherItem->Destroy(false);
    if (b) b->FindMatches();
}

}  // namespace pondara
