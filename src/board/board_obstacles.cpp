// Obstacles and collectibles: waffles, cages, marshmallows, chocolates, rock candies,
// gingerbreads and collectibles.
#include <algorithm>

#include "board/board.h"
#include "level/configure.h"
#include "level/level_loader.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/tween.h"

namespace pondara {

namespace {
// Counts what the level still needs of each obstacle or collectible, and wears down, spawns, moves
// or collects those pieces. Targets sit in slots 1 to 4, and the generators weigh what stands on
// the board against what the slots still ask for. Waffle and cage hits report to the collecting
// methods before the object is destroyed, because the flying icon starts from its position. Damage
// to neighbours goes through one shared guard and one shared walk over the four sides.
// MoveGingerbread has to run before GenerateGingerbread in a turn, since it sets the flag that
// holds back new ones.
int SlotsLeft(const Board& b, const LevelLoader& loader, TARGET_TYPE type) {
    int left = 0;
    for (int k = 1; k <= 4; ++k)
        if (loader.TargetType(k) == type) left += b.TargetLeft(k);
    return left;
}

// A null loader gives false, so callers may use the loader freely once this has returned true. A
// slot counts even when nothing is left to collect in it.
bool HasTarget(const LevelLoader* loader, TARGET_TYPE type) {
    if (!loader) return false;
    for (int k = 1; k <= 4; ++k)
        if (loader->TargetType(k) == type) return true;
    return false;
}

// Colours outside 1 to 6 give an empty path, which CookieEffectOn takes as no effect at all.
std::string CookieExplosionOf(int color) {
    switch (color) {
        case 1: return Configure::BlueCookieExplosion();
        case 2: return Configure::GreenCookieExplosion();
        case 3: return Configure::OrangeCookieExplosion();
        case 4: return Configure::PurpleCookieExplosion();
        case 5: return Configure::RedCookieExplosion();
        case 6: return Configure::YellowCookieExplosion();
        default: return {};
    }
}

void CookieEffectOn(Item& piece) {
    std::string path = CookieExplosionOf(piece.color);
    if (path.empty()) return;
    Board* b = piece.board.get();
    BoardEffects::Spawn(path, piece.transform().position(), b ? &b->transform() : nullptr);
}
}  // namespace

// ---------------------------------------------------------------- waffles and cages

void Node::WaffleExplode() {
    Waffle* w = waffle.get();
    Item* piece = item.get();
    if (!w || !piece) return;
    // Only a cookie, a breaker or a rainbow standing on the cell wears the waffle; under any other
    // piece, or an empty cell, it keeps its layers.
    if (!(piece->IsCookie() || piece->IsBreaker() || piece->type == ITEM_TYPE::COOKIE_RAINBOW)) return;
    BoardSound::Play("WaffleExplodeAudio");
    // Each layer is reported, not just the last: a WAFFLE_3 is collected on three hits, going to
    // WAFFLE_2, then WAFFLE_1, then away. The call comes first because it needs the waffle's
    // position.
    if (Board* b = board.get()) b->CollectWaffle(w);
    // The type drops even when the renderer or the sprite is not found, so the number of hits
    // needed does not depend on the picture.
    auto lower = [w](WAFFLE_TYPE to, const std::string& path) {
        w->type = to;
        if (auto* r = w->gameObject()->GetComponent<SpriteRenderer>())
            if (auto sprite = BoardArt::TemplateSprite(path)) r->SetSprite(sprite);
    };
    switch (w->type) {
        case WAFFLE_TYPE::WAFFLE_3: lower(WAFFLE_TYPE::WAFFLE_2, Configure::Waffle2()); break;
        case WAFFLE_TYPE::WAFFLE_2: lower(WAFFLE_TYPE::WAFFLE_1, Configure::Waffle1()); break;
        // On the last layer the node's pointer is cleared along with the object, so a later hit
        // stops at the first check.
        default:
            Object::Destroy(w->gameObject());
            waffle = nullptr;
            break;
    }
}

// Removes the cage but leaves the caged piece in its cell. The piece only shows its colour effect,
// if it belongs to the cookie family, and then runs ResetDestroying.
void Node::CageExplode() {
    Cage* c = cage.get();
    if (!c) return;
    Item* piece = item.get();
    if (piece && IsCookieFamilyType(piece->type)) CookieEffectOn(*piece);
    if (Board* b = board.get()) b->CollectCage(c);
    BoardSound::Play("CageExplodeAudio");
    Object::Destroy(c->gameObject());
    cage = nullptr;
    if (piece) piece->StartCoroutine(piece->ResetDestroying());
}

// ---------------------------------------------------------------- neighbours

namespace {
// Obstacles and collectibles do not pass damage on, which keeps one broken marshmallow from
// setting off a chain through its neighbours. A null item also gives false, so callers may read
// the item after a true result. Nothing spreads during PRE_WIN_AUTO_PLAYING.
bool DamagesNeighbours(const Board& b, const Item* item) {
    if (!item || item->IsMarshmallow() || item->IsCollectible() || item->IsGingerbread() || item->IsChocolate() ||
        item->IsRockCandy())
        return false;
    return b.state != GAME_STATE::PRE_WIN_AUTO_PLAYING;
}

// Hits the four side neighbours that satisfy the predicate, without diagonals. The item must not
// be null; the callers make sure of that through DamagesNeighbours.
template <class Pred>
void DestroyAround(Item* item, Pred kind) {
    Node* n = item->node.get();
    if (!n) return;
    // The neighbours are gathered before the first one is destroyed, since a destruction can
    // change the cells around it. The Refs let a piece that has gone in the meantime be skipped.
    std::vector<Ref<Item>> hit;
    for (Node* side : {n->TopNeighbor(), n->RightNeighbor(), n->BottomNeighbor(), n->LeftNeighbor()})
        if (side && side->item && kind(side->item.get())) hit.emplace_back(side->item.get());
    for (const auto& ref : hit)
        if (Item* p = ref.get()) p->Destroy(false);
}
}  // namespace

void Board::DestroyNeighborItems(Item* item) {
    DestroyMarshmallow(item);
    DestroyChocolate(item);
    DestroyRockCandy(item);
}

void Board::DestroyMarshmallow(Item* item) {
    if (!DamagesNeighbours(*this, item)) return;
    DestroyAround(item, [](const Item* p) { return p->IsMarshmallow(); });
}

void Board::DestroyChocolate(Item* item) {
    if (!DamagesNeighbours(*this, item)) return;
    DestroyAround(item, [](const Item* p) { return p->IsChocolate(); });
}

void Board::DestroyRockCandy(Item* item) {
    if (!DamagesNeighbours(*this, item)) return;
    // The colour is read after the guard because the item may be null until then. Only rock candy
    // of this same colour breaks.
    int c = item->color;
    DestroyAround(item, [c](const Item* p) { return p->IsRockCandy() && p->color == c; });
}

// ---------------------------------------------------------------- marshmallows

int Board::MarshmallowOnBoard() const {
    int n = 0;
    // Asked for every new piece of a refill: counted in place, no list made.
    for (const Node* cell : nodes)
        if (const Item* p = cell ? cell->item.get() : nullptr) n += p->IsMarshmallow() ? 1 : 0;
    return n;
}

bool Board::CheckGenerateMarshmallow() const {
    LevelLoader* loader = LevelLoader::instance;
    if (!HasTarget(loader, TARGET_TYPE::MARSHMALLOW)) return false;
    int left = SlotsLeft(*this, *loader, TARGET_TYPE::MARSHMALLOW);
    // The level may hold more marshmallows than it still needs, by a fixed margin. With a margin
    // of 2 and 5 left to collect, a new one is allowed at 6 on the board and refused at 7.
    return MarshmallowOnBoard() < loader->marshmallowMoreThanTarget + left;
}

// ---------------------------------------------------------------- gingerbread

bool Board::IsGingerbreadTarget() const { return HasTarget(LevelLoader::instance, TARGET_TYPE::GINGERBREAD); }

std::vector<Item*> Board::GingerbreadOnBoard() const {
    std::vector<Item*> found;
    for (Item* p : GetListItems())
        if (p->IsGingerbread()) found.push_back(p);
    return found;
}

// Climbs over cells without a tile to the first real cell and gives its piece if that can move. If
// it is empty or its piece is fixed, the answer is the piece of the last cell passed below it,
// which is the start node's own piece when there was no gap. Null means no real cell lies above.
Item* Board::GetUpperItem(Node* node) const {
    if (!node) return nullptr;
    Node* below = node;
    Node* cell = node->TopNeighbor();
    while (cell && (!cell->tile || cell->tile->NoTile())) {
        below = cell;
        cell = cell->TopNeighbor();
    }
    if (!cell) return nullptr;
    if (cell->item && cell->item->Movable()) return cell->item.get();
    return below->item.get();
}

bool Board::MoveGingerbread() {
    // The flag is still set when the method returns, so further calls give false for as long as it
    // stands.
    if (!IsGingerbreadTarget() || movingGingerbread) return false;
    movingGingerbread = true;
    // The list is made once, before any swap, so each gingerbread climbs at most one step per
    // call.
    auto gingerbreads = GingerbreadOnBoard();
    float swapTime = Configure::instance ? Configure::instance->swapTime : 0.2f;
    LevelLoader* loader = LevelLoader::instance;
    for (Item* g : gingerbreads) {
        Node* cell = g->node.get();
        if (!cell) continue;
        Item* upper = GetUpperItem(cell);
        // A gingerbread under a fixed piece gets itself back from GetUpperItem, fails the
        // IsGingerbread test and stays put. A cage on its cell or another gingerbread above holds
        // it as well.
        if (upper && upper->node && !upper->IsGingerbread() && !cell->cage) {
            g->neighborNode = upper->node;
            g->swapItem = upper;
            touchedItem = g;
            swappedItem = upper;
            g->SwapItem();
            // The climb is done with its target; a later drag must find its own.
            g->neighborNode = nullptr;
            g->swapItem = nullptr;
            // The climber is drawn over the piece it trades places with until its tween ends.
            g->SetSortingOrder(1);
            // The tween may finish after the piece is gone, so the callback holds a Ref and not
            // the raw pointer.
            Ref<Item> climber(g);
            Tweens::MoveLocal(g->gameObject(), NodeLocalPosition(g->node->i, g->node->j), swapTime)
                .SetEase(Ease::Linear)
                .OnComplete([climber] {
                    if (Item* p = climber.get()) p->SetSortingOrder(0);
                });
            Tweens::MoveLocal(upper->gameObject(), NodeLocalPosition(upper->node->i, upper->node->j), swapTime)
                .SetEase(Ease::Linear);
        } else if (!upper || !upper->node) {
            // With no piece to trade with above, the gingerbread turns into a plain cookie of a
            // random colour. Without a loader the colour is 0 and the piece stays as it is.
            BoardSound::Play("gingerbreadExplode");
            int c = loader ? loader->RandomColor() : 0;
            if (c >= 1) {
                g->color = c;
                g->ChangeSpriteAndType(c);
                // A gingerbread has no colour children: it takes the plain piece's picture.
                if (g->transform().childCount() < 6) g->ShowTemplateSprite(Configure::CookiePrefab(c));
            }
            skipGenerateGingerbread = true;
        }
    }
    // True means that gingerbreads were present, not that one of them moved.
    return !gingerbreads.empty();
}

bool Board::GenerateGingerbread() {
    LevelLoader* loader = LevelLoader::instance;
    if (!IsGingerbreadTarget() || skipGenerateGingerbread || !loader) return false;
    if (SlotsLeft(*this, *loader, TARGET_TYPE::GINGERBREAD) < 1) return false;
    if (static_cast<int>(GingerbreadOnBoard().size()) >= loader->maxGingerbread) return false;
    if (generatingGingerbread) return false;
    // The draw comes first in the condition, so it is made even when a skip is no longer allowed.
    // A 0 skips the turn, but after two skips in a row the third passing call goes ahead whatever
    // is drawn.
    if (Random::Range(0, 2) == 0 && skipGingerbreadCount < 2) {
        skipGingerbreadCount += 1;
        return false;
    }
    generatingGingerbread = true;
    skipGingerbreadCount = 0;
    const auto& markers = loader->gingerbreadMarkers;
    if (markers.empty()) return false;
    int column = markers[static_cast<size_t>(Random::Range(0, static_cast<int>(markers.size())))];
    // New gingerbreads start in the last row, in a marked column, and MoveGingerbread lifts them
    // from there.
    Node* cell = GetNode(rows_ - 1, column);
    if (!cell || !cell->item) return false;
    cell->item->ChangeToGingerbread(loader->RandomGingerbread());
    return true;
}

void Item::ChangeToGingerbread(ITEM_TYPE check) {
    if (IsGingerbread()) return;
    Board* b = board.get();
    if (b && node) {
        Item* upper = b->GetUpperItem(node.get());
        // A gingerbread directly below another would be stuck, as the two do not swap, so the
        // change is refused.
        if (upper && upper->IsGingerbread()) return;
    }
    if (!IsGingerbreadType(check)) return;
    BoardSound::Play("GingerbreadAudio");
    // The effect has to come before the colour is overwritten, because it is picked by the old
    // cookie colour.
    CookieEffectOn(*this);
    type = check;
    // The colour becomes the place within the gingerbread types, counted from 1: GINGERBREAD_1
    // gives 0 + 1 = 1.
    color = ToInt(check) - ToInt(ITEM_TYPE::GINGERBREAD_1) + 1;
    effect = BREAKER_EFFECT::NORMAL;
    ShowTemplateSprite(Configure::ItemPrefab(check));
}

// ---------------------------------------------------------------- collectibles

ITEM_TYPE Board::ColorToCollectible(int color) {
    // Colours 1 to 20 map onto consecutive types, so colour 3 is COLLECTIBLE_1 + 2; anything else
    // gives NONE.
    if (color < 1 || color > 20) return ITEM_TYPE::NONE;
    return static_cast<ITEM_TYPE>(ToInt(ITEM_TYPE::COLLECTIBLE_1) + color - 1);
}

// Colour 0 stands for every colour.
int Board::CollectibleOnBoard(int color) const {
    int n = 0;
    for (Item* p : GetListItems())
        if (p->IsCollectible() && (color == 0 || p->color == color)) ++n;
    return n;
}

std::vector<ITEM_TYPE> Board::CheckGenerateCollectible() const {
    LevelLoader* loader = LevelLoader::instance;
    if (!HasTarget(loader, TARGET_TYPE::COLLECTIBLE)) return {};
    // The cap only decides whether anything is offered; the list below is not cut to the room that
    // remains.
    if (CollectibleOnBoard(0) >= loader->collectibleMaxOnBoard) return {};
    std::vector<ITEM_TYPE> kinds;
    for (int k = 1; k <= 4; ++k) {
        if (loader->TargetType(k) != TARGET_TYPE::COLLECTIBLE) continue;
        int c = loader->TargetColor(k);
        int onBoard = CollectibleOnBoard(c);
        int left = TargetLeft(k);
        // One entry is added per missing piece: with 1 on the board and 3 left to collect, the
        // kind is listed twice. Enough pieces on the board add none.
        for (int n = onBoard; n < left; ++n) kinds.push_back(ColorToCollectible(c));
    }
    return kinds;
}

// Takes at most one collectible per call. DestroyMatches treats true as a reason for another
// round, so the next one is found after the board has dropped again.
bool Board::CollectCollectible() {
    LevelLoader* loader = LevelLoader::instance;
    if (!HasTarget(loader, TARGET_TYPE::COLLECTIBLE)) return false;
    const auto& columns = loader->collectibleCollectColumnMarkers;
    const auto& cells = loader->collectibleCollectNodeMarkers;
    for (Item* p : GetListItems()) {
        if (!p->IsCollectible() || !p->node) continue;
        Node* n = p->node.get();
        // A column marker counts only in the last row, while a cell marker counts wherever it
        // lies.
        bool atColumn = n->i == rows_ - 1 && std::find(columns.begin(), columns.end(), n->j) != columns.end();
        bool atCell = std::find(cells.begin(), cells.end(), n->OrderOnBoard()) != cells.end();
        if (!atColumn && !atCell) continue;
        for (int k = 1; k <= 4; ++k) {
            // A slot that is already full is passed over, so a second slot of the same colour can
            // still take the piece.
            if (loader->TargetType(k) != TARGET_TYPE::COLLECTIBLE || loader->TargetColor(k) != p->color ||
                TargetLeft(k) <= 0)
                continue;
            TargetLeft(k) -= 1;
            // The icon takes its start from the piece, so it must be sent before the piece is
            // destroyed.
            SendFlyingIcon(p, "Flying Collectible", "Prefabs/Items/collectible_" + std::to_string(p->color), k, 1.f);
            p->Destroy(true);
            return true;
        }
    }
    return false;
}

}  // namespace pondara
