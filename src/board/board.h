#pragma once
// The match-3 board of a level scene: the grid, its generation, the touch input, the turn cycle,
// falling and refilling, special pieces, obstacles, targets, hints and the end of the level.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/board_grid.h"
#include "board/board_hud.h"
#include "board/board_links.h"
#include "board/item.h"
#include "board/level_result.h"
#include "board/node.h"
#include "level/enums.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace pondara {

class Prefab;
class Sprite;
class Waffle;
class Cage;

class Board : public Component {
public:
    // Cells live and die with the board's object (they are its children).
    std::vector<Node*> nodes;
    GAME_STATE state = GAME_STATE::PREPARING_LEVEL;
    bool lockSwap = false;
    int32_t moveLeft = 0;
    int32_t dropTime = 0;
    int32_t score = 0;
    int32_t star = 0;
    int32_t target1Left = 0, target2Left = 0, target3Left = 0, target4Left = 0;
    BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;
    std::vector<Ref<Item>> boosterItems;
    Ref<Item> ovenTouchItem;
    int32_t destroyingItems = 0;
    int32_t droppingItems = 0;
    int32_t flyingItems = 0;
    int32_t matching = 0;
    bool movingGingerbread = false;
    bool generatingGingerbread = false;
    bool skipGenerateGingerbread = false;
    int32_t skipGingerbreadCount = 0;
    std::vector<Ref<Item>> changingList;
    std::vector<Ref<Item>> sameColorList;
    Ref<Item> touchedItem;
    Ref<Item> swappedItem;
    Ref<GameObject> target1, target2, target3, target4;
    HudLink<BoardTargetsHud> UITarget;
    HudLink<BoardHud> UITop;
    BoardPopup targetPopup, completedPopup, winPopup, losePopup, noMatchesPopup, plus5MovesPopup;
    int32_t checkHintCall = 0;
    int32_t showHintCall = 0;
    std::vector<Ref<Item>> hintItems;
    Vec3 firstNodePosition{};
    Ref<GameObject> _winEffect;
    std::array<Ref<GameObject>, 9> _backGround{};
    int32_t _numberShowAdsWinRemote = 0;
    int32_t _numberShowAdsLoseRemote = 0;
    int32_t _numberShowAdsWin = 0;
    int32_t _numberShowAdsLose = 0;
    Ref<GameObject> ResultText;
    std::vector<std::shared_ptr<Sprite>> listSprite;
    std::shared_ptr<Sprite> spriteResultCurrent;
    int32_t countResult = 0;
    bool isCheckSwap = false;

    // The level scene's board, if one is loaded.
    static Board* Find();
    // Score, stars, moves and what the targets still need, for the end popups.
    LevelResult Result() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // ---- grid
    int NodeOrder(int i, int j) const { return i * columns() + j; }
    Node* GetNode(int row, int column) const {
        if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return nullptr;
        size_t index = static_cast<size_t>(row * columns_ + column);
        return index < nodes.size() ? nodes[index] : nullptr;
    }
    static float NodeSize() { return 0.96f; }
    std::vector<Item*> GetListItems() const;
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // The cells as they stand now, as a value (runs, hints and falls are worked out on it).
    BoardGrid Grid() const { return BoardGrid::Of(*this); }
    // The pieces of the grid's cells, in the order given (null where a cell holds none).
    std::vector<Item*> ItemsAt(const int* begin, const int* end) const;

    // ---- geometry
    Vec3 CalculateFirstNodePosition();
    Vec3 NodeLocalPosition(int i, int j);
    // World position of a cell's centre.
    Vec3 NodeWorldPosition(int i, int j);

    // ---- generation
    void CheckBackGround();
    void GenerateBoard();
    void GenerateTileLayer();
    void GenerateTileBorder();
    void GenerateWaffleLayer();
    void GenerateItemLayer();
    void GenerateCageLayer();
    void GenerateCollectibleBoxByColumn();
    void GenerateCollectibleBoxByNode();
    void GenerateNoMatches();
    void BeginBooster();

    // ---- matching
    std::vector<std::vector<Item*>> GetMatches(FIND_DIRECTION direction, int matches) const;
    // Whether some run of three stands (what the turn cycle asks after each fall).
    bool AnyMatch() const;
    void FindMatches();
    void SetBombBreakerOrXBreakerCombine(const std::vector<std::vector<Item*>>& lists);
    void SetColRowBreakerCombine(const std::vector<Item*>& combine);
    void SetRainbowCombine(const std::vector<Item*>& combine);

    // ---- turn cycle
    Routine DestroyMatches();
    Routine StartTargetPopup();
    void TargetPopup() { StartCoroutine(StartTargetPopup()); }
    Routine Plus5MovesPopup();
    Routine ShowPopupAds();
    void ShowAds() { StartCoroutine(ShowPopupAds()); }
    // Whether nothing is being destroyed, falling, flying or resolving.
    bool IsIdle() const { return destroyingItems == 0 && droppingItems == 0 && flyingItems == 0 && matching == 0; }
    // A turn that settled while a popup held the board waits here for the board to come back.
    bool turnEndPending() const { return turnEndPending_; }
    // Whether the win or lose popup has been opened (until the board is handed back to the player).
    bool levelEnded() const { return levelEnded_; }
    // From the targets being met until the win popup: a tap then plays the rest faster.
    bool inBonusPhase() const { return bonusPhase_; }
    static constexpr int kBonusSpeedUp = 4;
    // Refills in one cascade after which the level is taken to be broken (real ones end in a few).
    // A cascade runs from the board leaving rest until it is back at rest, whichever routines
    // carry it; during the bonus play each of its passes counts alone.
    static constexpr int kMaxCascadeRounds = 60;
    // Game seconds one cascade may take before the level is taken to be broken.
    static constexpr double kMaxCascadeSeconds = 90;

    // ---- falling and refilling
    void Drop();
    void SetDropTargets();
    void GenerateNewItems(bool IsDrop, Vec3 pos);
    void Move();
    void DropItems();
    Vec3 ColumnFirstItemPosition(int i, int j) const;

    // ---- hints and regeneration
    void Hint() { StartCoroutine(CheckHint()); }
    Routine CheckHint();
    Routine ShowHint();
    void OnCompleteShowHint(Item* item);
    void HideHint();
    bool GetHintByRainbowItem();
    bool GetHintByBreaker();
    bool GetHintByColor();
    void CheckHintNode(Node* node, int color, bool needMove);
    static std::vector<int>& Shuffle(std::vector<int>& list);
    void NoMoveRegenerate();

    // ---- special pieces
    std::vector<Item*> ItemAround(Node* node) const;
    std::vector<Item*> XCrossItems(Node* node) const;
    std::vector<Item*> ColumnItems(int column) const;
    std::vector<Item*> RowItems(int row) const;
    void DestroySameColorList();
    void DestroyChangingList();
    void DoubleRainbowDestroy();
    Routine StartDestroySameColorList();
    Routine StartDestroyChangingList();
    Routine DestroyWholeBoard();
    std::vector<Item*> GetAllSpecialItems() const;
    std::vector<Item*> GetRandomItems(int number) const;

    // ---- obstacles and collectibles
    void DestroyNeighborItems(Item* item);
    void DestroyMarshmallow(Item* item);
    void DestroyChocolate(Item* item);
    void DestroyRockCandy(Item* item);
    bool CheckGenerateMarshmallow() const;
    int MarshmallowOnBoard() const;
    bool IsGingerbreadTarget() const;
    std::vector<Item*> GingerbreadOnBoard() const;
    Item* GetUpperItem(Node* node) const;
    bool MoveGingerbread();
    bool GenerateGingerbread();
    std::vector<ITEM_TYPE> CheckGenerateCollectible() const;
    int CollectibleOnBoard(int color) const;
    static ITEM_TYPE ColorToCollectible(int color);
    bool CollectCollectible();

    // ---- targets, score and completion
    void CollectItem(Item* item);
    void CollectWaffle(Waffle* waffle);
    void CollectCage(Cage* cage);
    Routine CollectItemAnim(Ref<GameObject> icon, int order);
    bool IsLevelCompleted() const;
    void ShowTextNotifiGood();
    Routine WaitHideResultText();
    int32_t& TargetLeft(int k);
    int32_t TargetLeft(int k) const;

    // ---- boosters (the armed one acts on the touched piece)
    void DestroyBoosterItems(Item* boosterItem);
    void DestroySingleBooster(Item* item);
    Routine DestroyColumnBooster(Item* item);
    Routine DestroyRowBooster(Item* item);
    Routine DestroyRainbowBooster(Item* item);
    Routine DestroyOvenBooster(Item* item);

    // ---- end of level
    Routine PreWinAutoPlay();
    void SaveLevelInfo();
    // Stars earned by a score with the level's thresholds.
    static int StarsForScore(int score, int score1Star, int score2Star, int score3Star);

    // The template pieces of a kind are made from; null when there is none. Looked up once per
    // kind: a template stays where it is until Engine::Reset, which the board does not outlive.
    const Prefab* ItemTemplate(ITEM_TYPE type);

    // Pieces show only inside the board's area, so those waiting above it stay hidden.
    void ClipToBoard(Item* item);
    void ClipToBoard(GameObject* go);

    // ---- input
    // The piece whose collider holds a world point (resting pieces only).
    Item* ItemAtWorldPoint(Vec3 world) const;
    // The piece chosen by a first tap, waiting for a tap on a neighbour; null when none.
    Item* selectedItem() const { return selectedItem_.get(); }

private:
    void HandleTouch();
    // Lets the pieces picked up follow the finger (see Item::FollowDrag).
    void FollowDrags();
    void Select(Item* item);
    void ClearSelection();
    Routine EndOfTurn();
    Routine DeferredEndOfTurn();
    // Marks and destroys the runs that stand now, run by run; how many runs there were.
    size_t DestroyStandingRuns();
    // The special a run earns, marked on `grid` (the board as it stands) and handed to the pieces.
    void ResolveMatchList(BoardGrid& grid, const std::vector<Item*>& list, size_t listCount);
    // Destroys the pieces of a column or row one every 0.1 s, then looks for runs.
    Routine DestroyLineBooster(std::vector<Item*> line, const char* sound);
    void WinAdsCounter();
    void LoseAdsCounter();
    // Ends a level that can not be played on (a cascade without end, no move that recolouring
    // can make) through the lose popup, with one log line saying why.
    void EndBrokenLevel(const std::string& why);
    // Sends the flying icon of a counted unit (named after its family) to target slot `slot`.
    void SendFlyingIcon(Component* from, const std::string& name, const std::string& iconTemplate, int slot,
                        float scale);

    Rect BoardArea();
    std::array<const Prefab*, kItemTypeCount> itemTemplates_{};
    std::array<bool, kItemTypeCount> itemTemplateLooked_{};
    // Scratch of DestroyStandingRuns (which never suspends, so routines can share it).
    BoardGrid passGrid_;
    RunList passRuns_;
    std::vector<std::vector<Item*>> passLists_;
    std::vector<Ref<Item>> passPieces_;
    std::vector<int> passCells_;
    // The pass grid's row runs, row by row, and which rows changed since they were found.
    std::vector<RunList> passRowRuns_;
    std::vector<uint8_t> passRowStale_;
    int rows_ = 0;
    Vec3 clippedAt_{1e9f, 0, 0};
    int columns_ = 0;
    bool turnEndPending_ = false;
    bool levelEnded_ = false;
    bool bonusPhase_ = false;
    // Swaps started so far. A turn lets go of the swap lock only if no swap began while it was
    // closing: a swap started in those last 0.2 s holds the lock itself until it is over.
    int32_t swapsStarted_ = 0;
    // Rainbow routines running at once; the first one's remembered state is put back by the last.
    int rainbowRoutines_ = 0;
    GAME_STATE rainbowRestoreState_ = GAME_STATE::WAITING_USER_SWAP;
    // Set when recolouring could not make a move; cleared when something is destroyed again.
    bool regenerationGaveUp_ = false;
    // Set when a cascade went past kMaxCascadeRounds and ended the level.
    bool cascadeGaveUp_ = false;
    // When the board was last seen at rest, and the refills into runs since then. A cascade that
    // routines hand on to each other (a rainbow's routine starts the next pass) is one cascade.
    double restSeenAt_ = 0;
    int cascadeRoundsSinceRest_ = 0;
    // The tap-to-swap selection and the press that may become a tap.
    Ref<Item> selectedItem_;
    Ref<Item> pressedItem_;
    // Pieces handed a drag and not yet let go.
    std::vector<Ref<Item>> draggedItems_;
    Vec3 pressPosition_{};
    bool pressActive_ = false;
    bool pressMoved_ = false;

    friend class Item;
};

}  // namespace pondara
