// The board: creation, geometry, generation and touch input.
#include "board/board.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "level/configure.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/template_pool.h"
#include "platform/templates.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace pondara {

namespace {
// How many recolouring rounds the first fill may take before a level's fixed pieces are accepted
// as a run nothing can break.
constexpr int kMaxNoMatchRounds = 200;

// The sound a touched piece plays: colours 1 to 5 have their own, every other colour the sixth.
const char* TouchSoundName(int color) {
    static const char* names[] = {"SoundFish_1", "SoundFish_2", "SoundFish_3", "SoundFish_4", "SoundFish_5"};
    return (color >= 1 && color <= 5) ? names[color - 1] : "SoundFish_6";
}
}  // namespace

// ---------------------------------------------------------------- life cycle

Board* Board::Find() {
    // Looked up by object name on each call, so renaming the scene object makes this return null.
    GameObject* go = GameObject::Find("Board");
    return go ? go->GetComponent<Board>() : nullptr;
}

LevelResult Board::Result() const {
    LevelResult r;
    r.score = score;
    // Only the stars are limited, to 0 through 3; score, moves and targets are copied as they
    // stand.
    r.stars = std::clamp(star, 0, 3);
    r.movesLeft = moveLeft;
    r.targetsLeft = {target1Left, target2Left, target3Left, target4Left};
    return r;
}

void Board::Awake() {
    LevelLoader* loader = LevelLoader::instance;
    if (loader && loader->level == 0) {
        // No level chosen: the first one plays. A failure is logged and leaves an empty grid.
        [[maybe_unused]] bool loaded = loader->LoadLevel(true);
    }
    // Read after the load above, which may have just filled in the size. Negative sizes become 0,
    // which gives an empty grid.
    if (loader) {
        rows_ = std::max(0, loader->row);
        columns_ = std::max(0, loader->column);
    }
    CheckBackGround();
}

void Board::CheckBackGround() {
    int level = LevelLoader::instance ? LevelLoader::instance->level : 0;
    Debug::Log("level =--------------- " + std::to_string(level));
    // Levels 1 to 10 use background 0, 11 to 20 use 1, and so on up to 71 to 80 with 7; from 81 on
    // it is 8. Without a loader the level counts as 0 and also gets background 0.
    int index = level <= 10 ? 0 : level >= 81 ? 8 : (level - 1) / 10;
    for (size_t k = 0; k < _backGround.size(); ++k)
        if (GameObject* bg = _backGround[k].get()) bg->SetActive(static_cast<int>(k) == index);
}

void Board::Start() {
    LevelLoader* loader = LevelLoader::instance;
    // HandleTouch ignores input until the state becomes WAITING_USER_SWAP, so no piece can be
    // picked up while the grid is being built.
    state = GAME_STATE::PREPARING_LEVEL;
    if (loader) {
        moveLeft = loader->moves;
        target1Left = loader->target1Amount;
        target2Left = loader->target2Amount;
        target3Left = loader->target3Amount;
        target4Left = loader->target4Amount;
        // The definition may have been loaded after this board woke up.
        rows_ = std::max(0, loader->row);
        columns_ = std::max(0, loader->column);
    }
    // The order matters: boosters need existing pieces to change, and the recolouring comes after
    // them so that it also breaks up runs around the changed pieces while skipping those pieces
    // themselves.
    GenerateBoard();
    BeginBooster();
    GenerateNoMatches();
    StartCoroutine(StartTargetPopup());
}

// ---------------------------------------------------------------- grid and geometry

std::vector<Item*> Board::GetListItems() const {
    std::vector<Item*> items;
    items.reserve(nodes.size());
    for (Node* n : nodes)
        if (n && n->item) items.push_back(n->item.get());
    return items;
}

Vec3 Board::CalculateFirstNodePosition() {
    // Centres the grid on the board's origin, then lowers it by 1. With 9 rows and 9 columns of
    // size 1 the first cell is at (-4, 3).
    firstNodePosition = {-(columns_ - 1) * NodeSize() * 0.5f, (rows_ - 1) * NodeSize() * 0.5f - 1.f, 0};
    return firstNodePosition;
}

Vec3 Board::NodeLocalPosition(int i, int j) {
    // The zero vector marks a position not yet computed. A grid whose first cell really lies at
    // zero is just computed again with the same result. Once it is non-zero, a change of rows or
    // columns needs an explicit CalculateFirstNodePosition.
    if (firstNodePosition == Vec3{}) CalculateFirstNodePosition();
    return {firstNodePosition.x + j * NodeSize(), firstNodePosition.y - i * NodeSize(), 0};
}

Vec3 Board::NodeWorldPosition(int i, int j) { return transform().TransformPoint(NodeLocalPosition(i, j)); }

// ---------------------------------------------------------------- generation

void Board::GenerateBoard() {
    nodes.clear();
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < columns_; ++j) {
            GameObject* cell = TemplatePool::Instantiate(Templates::Load(Configure::NodePrefab()), &transform());
            if (!cell) cell = GameObject::Create("Node", &transform());
            cell->name = "Node " + std::to_string(NodeOrder(i, j));
            // Cells all stay at the board's origin; MakeLayer gives each layer object its own
            // offset in board coordinates. Moving a cell as well would shift its layers twice.
            cell->transform().localPosition = {};
            Node* node = cell->GetComponent<Node>();
            if (!node) node = cell->AddComponent<Node>();
            node->board = this;
            node->i = i;
            node->j = j;
            nodes.push_back(node);
        }
    }
    // Tiles come first because the border pass works on the tiles stored in the nodes, and the
    // item pass comes before the cages and boxes that go with the pieces.
    GenerateTileLayer();
    GenerateTileBorder();
    GenerateWaffleLayer();
    GenerateItemLayer();
    GenerateCageLayer();
    GenerateCollectibleBoxByColumn();
    GenerateCollectibleBoxByNode();
}

namespace {
template <class T>
T LayerAt(const std::vector<T>& layer, size_t order, T fallback) {
    // Layer data shorter than the grid is filled up with the fallback. A negative order cast to
    // size_t becomes huge and ends up there too.
    return order < layer.size() ? layer[order] : fallback;
}

// A layer object of a cell: an instance of the template under the cell, named and placed.
GameObject* MakeLayer(Board& board, Node& node, const std::string& templatePath, const char* name) {
    GameObject* go = TemplatePool::Instantiate(Templates::Load(templatePath), &node.transform());
    // Callers must handle null: the floor then builds a bare object, while the other layers leave
    // the cell without one.
    if (!go) return nullptr;
    go->name = name;
    go->transform().localPosition = board.NodeLocalPosition(node.i, node.j);
    return go;
}
}  // namespace

void Board::GenerateTileLayer() {
    LevelLoader* loader = LevelLoader::instance;
    for (Node* n : nodes) {
        // Without a loader the floor is still built, with type NONE in each cell, whereas the
        // waffle, item and cage passes return early.
        TILE_TYPE t = loader ? LayerAt(loader->tileLayerData, static_cast<size_t>(n->OrderOnBoard()), TILE_TYPE::NONE)
                             : TILE_TYPE::NONE;
        std::string path = t == TILE_TYPE::LIGHT_TILE  ? Configure::LightTilePrefab()
                           : t == TILE_TYPE::DARD_TILE ? Configure::DarkTilePrefab()
                                                       : Configure::NoneTilePrefab();
        GameObject* go = MakeLayer(*this, *n, path, "Tile");
        // Every cell has a floor, even when its picture is missing.
        if (!go) {
            go = GameObject::Create("Tile", &n->transform());
            go->transform().localPosition = NodeLocalPosition(n->i, n->j);
        }
        Tile* tile = go->GetComponent<Tile>();
        if (!tile) tile = go->AddComponent<Tile>();
        tile->type = t;
        tile->node = n;
        n->tile = tile;
    }
}

void Board::GenerateTileBorder() {
    for (Node* n : nodes)
        if (n->tile) n->tile->SetBorder();
}

void Board::GenerateWaffleLayer() {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader) return;
    for (Node* n : nodes) {
        WAFFLE_TYPE w = LayerAt(loader->waffleLayerData, static_cast<size_t>(n->OrderOnBoard()), WAFFLE_TYPE::NONE);
        std::string path = w == WAFFLE_TYPE::WAFFLE_1   ? Configure::Waffle1()
                           : w == WAFFLE_TYPE::WAFFLE_2 ? Configure::Waffle2()
                           : w == WAFFLE_TYPE::WAFFLE_3 ? Configure::Waffle3()
                                                        : std::string();
        // The empty path stands for a cell without a waffle, so node->waffle is left untouched.
        if (path.empty()) continue;
        GameObject* go = MakeLayer(*this, *n, path, "Waffle");
        if (!go) continue;
        Waffle* waffle = go->GetComponent<Waffle>();
        if (!waffle) waffle = go->AddComponent<Waffle>();
        waffle->type = w;
        waffle->node = n;
        n->waffle = waffle;
    }
}

void Board::GenerateItemLayer() {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader) return;
    for (Node* n : nodes) {
        if (!n->CanStoreItem()) continue;
        n->GenerateItem(LayerAt(loader->itemLayerData, static_cast<size_t>(n->OrderOnBoard()), ITEM_TYPE::NONE));
        // The mask goes with the cell's ability to hold a piece, not with the piece: a cell whose
        // item type is NONE gets one as well.
        MakeLayer(*this, *n, Configure::Mask(), "Mask");
    }
}

void Board::GenerateCageLayer() {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader) return;
    for (Node* n : nodes) {
        CAGE_TYPE c = LayerAt(loader->cageLayerData, static_cast<size_t>(n->OrderOnBoard()), CAGE_TYPE::NONE);
        if (c != CAGE_TYPE::CAGE_1) continue;
        GameObject* go = MakeLayer(*this, *n, Configure::Cage1(), "Cage");
        if (!go) continue;
        Cage* cage = go->GetComponent<Cage>();
        if (!cage) cage = go->AddComponent<Cage>();
        cage->type = c;
        cage->node = n;
        n->cage = cage;
    }
}

namespace {
bool HasCollectibleTarget(const LevelLoader& loader) {
    // Target slots are numbered from 1 to 4; one collectible target is enough for the boxes to be
    // made.
    for (int k = 1; k <= 4; ++k)
        if (loader.TargetType(k) == TARGET_TYPE::COLLECTIBLE) return true;
    return false;
}

void MakeBox(Board& board, Node& node) {
    if (GameObject* box = MakeLayer(board, node, Configure::CollectibleBox(), "Box"))
        box->transform().localPosition = board.NodeLocalPosition(node.i, node.j) + Vec3{0, -0.76f, 0};
}
}  // namespace

void Board::GenerateCollectibleBoxByColumn() {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader || !HasCollectibleTarget(*loader)) return;
    for (int c : loader->collectibleCollectColumnMarkers) {
        // A column marker means the bottom cell of that column. The null check drops markers for
        // which no cell is found.
        Node* n = GetNode(rows_ - 1, c);
        if (n && n->CanStoreItem()) MakeBox(*this, *n);
    }
}

void Board::GenerateCollectibleBoxByNode() {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader || !HasCollectibleTarget(*loader)) return;
    // These markers are cell orders, not columns, and any row may carry a box. CanStoreItem is not
    // asked here, unlike in the column version.
    const auto& markers = loader->collectibleCollectNodeMarkers;
    for (Node* n : nodes)
        if (std::find(markers.begin(), markers.end(), n->OrderOnBoard()) != markers.end()) MakeBox(*this, *n);
}

void Board::GenerateNoMatches() {
    auto runs = GetMatches(FIND_DIRECTION::NONE, 3);
    int rounds = 0;
    while (!runs.empty()) {
        // Recolouring one run can create another, so the search repeats after each round, and this
        // cap ends the loop when the runs never disappear.
        if (++rounds > kMaxNoMatchRounds) {
            // Only fixed pieces can be left in these runs: the level itself places them so.
            Debug::LogError(
                "GenerateNoMatches: the level's fixed pieces form a run that no recolouring breaks; "
                "the board keeps it");
            return;
        }
        for (const auto& run : runs) {
            int s = 0;
            for (Item* piece : run) {
                // Only pieces the level left random may change colour. Skipped pieces do not
                // advance s either, so the offsets count recoloured pieces alone.
                if (!piece || piece->OriginCookieType() != ITEM_TYPE::COOKIE_RAMDOM) continue;
                // A special piece placed by a begin booster keeps what the player paid for.
                if (!piece->IsCookie()) continue;
                // For a run of three random pieces of colour 2 the arguments are 2, 3 and 4, so
                // that equal neighbours are asked for different colours.
                piece->GenerateColor(piece->color + s);
                ++s;
            }
        }
        runs = GetMatches(FIND_DIRECTION::NONE, 3);
    }
}

void Board::BeginBooster() {
    Configure* cfg = Configure::instance;
    GameData* data = GameData::instance;
    if (!cfg) return;
    // Gathers the candidates afresh on each call, so the bomb breaker's pick sees the board as the
    // rainbow left it. Null means no piece qualifies, and the caller then changes nothing.
    auto randomMovableCookie = [this]() -> Item* {
        std::vector<Item*> pool;
        for (Item* p : GetListItems())
            if (p->IsCookie() && p->Movable()) pool.push_back(p);
        if (pool.empty()) return nullptr;
        return pool[static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())))];
    };
    if (cfg->beginFiveMoves) {
        // The stored count stops at 0 even if the flag was set with none left.
        if (data) data->SaveBeginFiveMoves(std::max(0, data->GetBeginFiveMoves() - 1));
        moveLeft += cfg->plusMoves;
    }
    if (cfg->beginRainbow) {
        // Clearing the flag keeps a later call from spending and placing the same booster again.
        cfg->beginRainbow = false;
        if (data) data->SaveBeginRainbow(std::max(0, data->GetBeginRainbow() - 1));
        if (Item* p = randomMovableCookie()) p->ChangeToRainbow();
    }
    if (cfg->beginBombBreaker) {
        cfg->beginBombBreaker = false;
        if (data) data->SaveBeginBombBreaker(std::max(0, data->GetBeginBombBreaker() - 1));
        if (Item* p = randomMovableCookie()) p->ChangeToBombBreaker();
    }
}

// ---------------------------------------------------------------- the board's area

Rect Board::BoardArea() {
    Vec3 first = NodeWorldPosition(0, 0);
    Vec3 last = NodeWorldPosition(rows_ - 1, columns_ - 1);
    float half = NodeSize() * 0.5f, margin = 0.1f;
    // The rectangle starts at its lower left corner, hence last.y, as rows run downwards. A 9 by 9
    // grid of size 1 at scale 1 spans 8 between outer centres, plus 0.6 on each side, giving 9.2.
    return {first.x - half - margin, last.y - half - margin, last.x - first.x + 2 * (half + margin),
            first.y - last.y + 2 * (half + margin)};
}

const Prefab* Board::ItemTemplate(ITEM_TYPE type) {
    const int v = ToInt(type);
    if (v < 0 || v >= kItemTypeCount) return nullptr;
    const size_t k = static_cast<size_t>(v);
    // The separate flag lets a null result be remembered too, so a type without a template is not
    // looked up again on every request.
    if (!itemTemplateLooked_[k]) {
        const std::string path = Configure::ItemPrefab(type);
        itemTemplates_[k] = path.empty() ? nullptr : Templates::Load(path);
        itemTemplateLooked_[k] = true;
    }
    return itemTemplates_[k];
}

void Board::ClipToBoard(Item* item) {
    if (item) ClipToBoard(item->gameObject());
}

namespace {
// Every picture of the tree, shown or not (a piece's colour children are mostly hidden).
void ClipTree(GameObject& go, const Rect& area) {
    // Children are visited whether active or not, because a picture that is switched on later must
    // already carry the clip.
    for (const auto& c : go.components())
        if (auto* r = ComponentCast<SpriteRenderer>(c.get())) {
            r->clipToWorldRect = true;
            r->worldClip = area;
        }
    for (const auto& child : go.children()) ClipTree(*child, area);
}
}  // namespace

void Board::ClipToBoard(GameObject* go) {
    // An empty grid has no first or last cell to measure, so the object keeps whatever clip it
    // had.
    if (!go || rows_ == 0 || columns_ == 0) return;
    ClipTree(*go, BoardArea());
}

void Board::LateUpdate() {
    // The board slides out of view and back while it is recoloured: the clip goes with it.
    Vec3 at = transform().position();
    // While the board stands still nothing is clipped here, so a piece made in the meantime needs
    // its own ClipToBoard call.
    if (at == clippedAt_) return;
    clippedAt_ = at;
    for (Item* p : GetListItems()) ClipToBoard(p);
}

// ---------------------------------------------------------------- touch input

Item* Board::ItemAtWorldPoint(Vec3 world) const {
    // Each piece's collider is a square one cell wide around it.
    const float half = NodeSize() * 0.5f;
    Item* best = nullptr;
    float bestDistance = 0;
    for (Node* n : nodes) {
        Item* p = n ? n->item.get() : nullptr;
        if (!p || p->isDestroyPending() || !p->gameObject()->activeInHierarchy()) continue;
        Vec3 at = p->transform().position();
        float dx = std::fabs(world.x - at.x), dy = std::fabs(world.y - at.y);
        if (dx > half || dy > half) continue;
        // Squares of moving pieces can overlap, so the nearest centre wins. The squared distance
        // is enough for comparing, and on a tie the piece met first in nodes stays.
        float d = dx * dx + dy * dy;
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

void Board::Update() {
    // A lost level that is continued is played on.
    if (state == GAME_STATE::WAITING_USER_SWAP) levelEnded_ = false;
    // Being at rest means no rainbow routine is running either; the time and the cascade round
    // count start over from here.
    if (IsIdle() && rainbowRoutines_ == 0) {
        restSeenAt_ = Time::timeAsDouble();
        cascadeRoundsSinceRest_ = 0;
        // A level whose cascade was cut off and that the player continues is played on: the
        // routine that was cut off never let go of the swap lock.
        if (cascadeGaveUp_ && state == GAME_STATE::WAITING_USER_SWAP) {
            cascadeGaveUp_ = false;
            lockSwap = false;
        }
    }
    if (turnEndPending_ && state == GAME_STATE::WAITING_USER_SWAP && matching == 0) {
        // Cleared before the coroutine starts, so the following frames do not start a second end
        // of turn.
        turnEndPending_ = false;
        StartCoroutine(DeferredEndOfTurn());
    }
    if (bonusPhase_ && Input::GetMouseButtonDown(0)) Engine::SetSpeedUp(kBonusSpeedUp);
    // Touch comes before following: a piece picked up in this frame is followed at once, and one
    // let go in this frame is dropped from the list without another move.
    HandleTouch();
    FollowDrags();
}

void Board::FollowDrags() {
    if (draggedItems_.empty()) return;
    draggedItems_.erase(
        std::remove_if(draggedItems_.begin(), draggedItems_.end(), [](const Ref<Item>& p) { return !p || !p->drag; }),
        draggedItems_.end());
    // Pieces still held from an earlier press go in the order of their cells, as the frame loop
    // would meet them under the board.
    if (draggedItems_.size() > 1)
        std::stable_sort(draggedItems_.begin(), draggedItems_.end(), [](const Ref<Item>& a, const Ref<Item>& b) {
            // A piece that has lost its node sorts last.
            auto order = [](const Ref<Item>& p) { return p->node ? p->node->OrderOnBoard() : INT32_MAX; };
            return order(a) < order(b);
        });
    // Loops over a copy, because FollowDrag may lead to changes in draggedItems_ that would
    // invalidate the iteration. Each piece is tested again just before its turn, since an earlier
    // one may have ended its drag.
    const std::vector<Ref<Item>> held = draggedItems_;
    for (const auto& ref : held)
        if (Item* p = ref.get(); p && p->drag && p->isActiveAndEnabled()) p->FollowDrag();
}

void Board::OnDestroy() {
    // Leaving the level mid-bonus must not leave the next scene fast.
    if (bonusPhase_) Engine::SetSpeedUp(1);
}

void Board::Select(Item* item) {
    // Shrinks the previous choice first, so at most one piece stays enlarged as the selection.
    ClearSelection();
    selectedItem_ = item;
    if (item) Tweens::Scale(item->gameObject(), {1.15f, 1.15f, 1}, 0.12f).SetEase(Ease::OutBack);
}

void Board::ClearSelection() {
    if (Item* item = selectedItem_.get()) Tweens::Scale(item->gameObject(), {1, 1, 1}, 0.1f);
    selectedItem_ = nullptr;
}

void Board::HandleTouch() {
    Configure* cfg = Configure::instance;
    if (state != GAME_STATE::WAITING_USER_SWAP || lockSwap || moveLeft <= 0 || (cfg && cfg->touchIsSwallowed)) {
        // A press under way when input closes is forgotten, so its later release counts neither as
        // a tap nor as a swap.
        pressActive_ = false;
        return;
    }
    Camera* cam = Camera::main();
    if (!cam) return;
    auto touchPoint = [cam] {
        Vec3 p = cam->ScreenToWorldPoint(Input::mousePosition());
        // Flattened to z 0 so that the distances compared with 0.1 below measure movement in the
        // plane alone.
        p.z = 0;
        return p;
    };

    if (Input::GetMouseButtonDown(0)) {
        if (BoardPointer::OverUI()) return;
        Vec3 at = touchPoint();
        Item* piece = ItemAtWorldPoint(at);
        pressActive_ = true;
        pressMoved_ = false;
        pressPosition_ = at;
        pressedItem_ = piece;
        if (booster != BOOSTER_TYPE::NONE) {
            // With a booster armed the press itself is the whole action: the release is ignored,
            // and a press beside the pieces uses nothing.
            pressActive_ = false;
            if (piece) DestroyBoosterItems(piece);
            return;
        }
        // The press stays active without a piece, so releasing it as a tap still clears an
        // existing selection.
        if (!piece) return;
        Transform& t = piece->transform();
        // A piece that cannot move gets its animation cleared and no drag, yet it remains the
        // pressed piece, so a tap on it cancels the selection.
        if (!piece->Movable()) {
            for (int k = 0; k < 6 && k < t.childCount(); ++k) {
                GameObject* child = t.GetChild(k)->gameObject();
                if (!child->activeSelf()) continue;
                BoardAnimation::Clear(child);
            }
            return;
        }
        Debug::Log("Item: " + piece->gameObject()->name);
        // Looks at the first six children at most and plays the sound and animation for those that
        // are active.
        for (int k = 0; k < 6 && k < t.childCount(); ++k) {
            GameObject* child = t.GetChild(k)->gameObject();
            if (!child->activeSelf()) continue;
            BoardSound::Play(TouchSoundName(piece->color));
            BoardAnimation::Play(child, "animation", false);
        }
        piece->drag = true;
        // A piece still listed from an earlier press must not be entered twice, or it would be
        // followed twice per frame.
        if (std::find(draggedItems_.begin(), draggedItems_.end(), piece) == draggedItems_.end())
            draggedItems_.emplace_back(piece);
        piece->mousePostion = at;
        piece->deltaPosition = {};
        skipGenerateGingerbread = false;
        movingGingerbread = false;
        generatingGingerbread = false;
        return;
    }

    // Stays set once the finger has gone further than 0.1, so dragging away and returning to the
    // start is not taken for a tap.
    if (pressActive_ && Input::GetMouseButton(0) && (touchPoint() - pressPosition_).magnitude() > 0.1f)
        pressMoved_ = true;

    if (Input::GetMouseButtonUp(0)) {
        if (!pressActive_) return;
        pressActive_ = false;
        Vec3 at = touchPoint();
        // The piece under the lifted finger may differ from the one picked up, so both have their
        // drag and swap direction reset.
        if (Item* released = ItemAtWorldPoint(at)) {
            released->drag = false;
            released->swapDirection = {};
        }
        Item* pressed = pressedItem_.get();
        // The piece picked up lets go too, wherever the finger was lifted.
        if (pressed && pressed->drag) {
            pressed->drag = false;
            pressed->swapDirection = {};
        }
        pressedItem_ = nullptr;
        if (pressMoved_ || (at - pressPosition_).magnitude() > 0.1f) {
            ClearSelection();
            return;
        }
        // A tap: the first chooses a piece, a tap on one of its neighbours swaps the two.
        Item* selected = selectedItem_.get();
        if (!selected) {
            if (pressed && pressed->Movable()) Select(pressed);
            return;
        }
        Node* from = selected->node.get();
        // Testing to for null below also covers a tap beside the pieces, since pressed is
        // dereferenced only after that test.
        Node* to = pressed ? pressed->node.get() : nullptr;
        ClearSelection();
        if (!from || !to || pressed == selected || !pressed->Movable()) return;
        // Only a sum of 1 is a neighbour; a diagonal gives 2 and ends here. Rows grow downwards,
        // so the cell below has di 1 and yields (0, NodeSize), while the cell to the right has dj
        // 1 and yields (-NodeSize, 0).
        int di = to->i - from->i, dj = to->j - from->j;
        if (std::abs(di) + std::abs(dj) != 1) return;
        // Exactly what a drag toward that neighbour gives: the finger's start minus its end.
        selected->SwapDirection(Vec3{-static_cast<float>(dj), static_cast<float>(di), 0} * NodeSize());
    }
}

}  // namespace pondara
