#pragma once
// A piece on the board: its kind and colour, the swap gesture, destruction, falling, and the
// conversions and explosions of special pieces.
#include <cstdint>
#include <vector>

#include "level/enums.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace pondara {

class Board;
class Node;
class SpriteRenderer;

class Item : public Component {
public:
    Item();

    Ref<Board> board;
    Ref<Node> node;
    int32_t color = 0;
    ITEM_TYPE type = ITEM_TYPE::NONE;
    ITEM_TYPE next = ITEM_TYPE::NONE;
    BREAKER_EFFECT effect = BREAKER_EFFECT::NORMAL;
    bool drag = false;
    bool nextSound = true;
    bool destroying = false;
    bool dropping = false;
    bool changing = false;
    // Seconds after its destruction starts that the piece pops from sight (a blast reaches far
    // pieces later than near ones); used once.
    float popDelay = 0;
    Vec3 mousePostion{};
    Vec3 deltaPosition{};
    Vec3 swapDirection{};
    Ref<Node> neighborNode;
    Ref<Item> swapItem;
    std::vector<Vec3> dropPath;

    // ---- kind queries (on this piece, or on `check`)
    bool IsCookie() const { return IsPlainCookieType(type); }
    bool IsColumnBreaker() const { return IsColumnBreaker(type); }
    bool IsRowBreaker() const { return IsRowBreaker(type); }
    bool IsBombBreaker() const { return IsBombBreaker(type); }
    bool IsXBreaker() const { return IsXBreaker(type); }
    bool IsBreaker() const { return IsBreaker(type); }
    static bool IsColumnBreaker(ITEM_TYPE check) { return IsColumnBreakerType(check); }
    static bool IsRowBreaker(ITEM_TYPE check) { return IsRowBreakerType(check); }
    static bool IsBombBreaker(ITEM_TYPE check) { return IsBombBreakerType(check); }
    static bool IsXBreaker(ITEM_TYPE check) { return IsXBreakerType(check); }
    static bool IsBreaker(ITEM_TYPE check) {
        return IsColumnBreaker(check) || IsRowBreaker(check) || IsBombBreaker(check) || IsXBreaker(check);
    }
    bool IsMarshmallow() const { return type == ITEM_TYPE::MARSHMALLOW; }
    bool IsGingerbread() const { return IsGingerbreadType(type); }
    bool IsChocolate() const { return IsChocolateType(type); }
    bool IsRockCandy() const { return IsRockCandyType(type); }
    bool IsCollectible() const { return IsCollectibleType(type); }
    bool Destroyable() const { return !IsCollectible(); }
    bool Matchable() const;
    bool Movable() const;

    // ---- conversions by colour (NONE for kinds outside the cookie family)
    static ITEM_TYPE GetCookie(ITEM_TYPE check);
    static ITEM_TYPE GetColumnBreaker(ITEM_TYPE check);
    static ITEM_TYPE GetRowBreaker(ITEM_TYPE check);
    static ITEM_TYPE GetBombBreaker(ITEM_TYPE check);
    static ITEM_TYPE GetXBreaker(ITEM_TYPE check);
    static ITEM_TYPE GetColRowBreaker(ITEM_TYPE check, Vec3 direction);

    // The kind the level placed at this piece's cell.
    ITEM_TYPE OriginCookieType() const;

    // ---- colour and look
    void GenerateColor(int except);
    void ChangeSpriteAndType(int itemColor);
    void ChangeToRainbow();
    void ChangeToBombBreaker();
    void ChangeToXBreaker();
    void ChangeToColRowBreaker();
    void SetRandomNextType();
    void ChangeToGingerbread(ITEM_TYPE check);
    // Sorting order of the piece and its colour children (1 lifts it above its neighbours).
    void SetSortingOrder(int order);

    // ---- swap gesture
    // Follows the finger while the piece is picked up; the board calls it every frame for the
    // pieces it handed a drag (so the frame loop need not visit every piece).
    void FollowDrag();
    Vec3 GetMousePosition() const;
    void SwapDirection(Vec3 delta);
    bool CheckHelpSwapable(SWAP_DIRECTION direction) const;
    void Swap(bool forced);
    void OnStartSwap();
    void OnCompleteSwap(bool forced);
    void SwapItem();
    void OnStartSwapBack();
    void OnCompleteSwapBack();
    void SwapItemBack();
    void Reset();

    // ---- destruction
    void Destroy(bool forced);
    void OnStartDestroy();
    void OnCompleteDestroy();
    Routine ResetDestroying();

    // ---- falling
    void Drop();
    void OnStartDrop() {}
    void OnCompleteDrop();

    // ---- explosions
    void CookieExplosion();
    void ColumnBreakerExplosion();
    void RowBreakerExplosion();
    void CrossBreakerExplosion();
    void BigColumnBreakerExplosion();
    void BigRowBreakerExplosion();
    void BombBreakerExplosion();
    void XBreakerExplosion();
    void BombXBreakerExplosion();
    void CrossXBreakerExplosion();
    void RainbowExplosion();
    void GingerbreadExplosion();
    void MarshmallowExplosion();
    void ChocolateExplosion();
    void RockCandyExplosion();
    void CollectibleExplosion();

    // ---- destroying areas
    void BombBreakerDestroy();
    void XBreakerDestroy();
    void ColumnDestroy(int col = -1);
    void RowDestroy(int row = -1);
    void DestroyItemsSameColor(int color);

    void ChangeItemsType(int color, ITEM_TYPE changeToType);
    void ChangeToBig();
    void CompleteChangeToBig();

    // ---- combinations of two swapped pieces
    static void RainbowDestroy(Item* thisItem, Item* otherItem);
    static void TwoColRowBreakerDestroy(Item* thisItem, Item* otherItem);
    static void TwoBombBreakerDestroy(Item* thisItem, Item* otherItem);
    static void TwoXBreakerDestory(Item* thisItem, Item* otherItem);
    static void ColRowBreakerAndBombBreakerDestroy(Item* thisItem, Item* otherItem);
    static void ColRowBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem);
    static void BombBreakerAndXBreakerDestroy(Item* thisItem, Item* otherItem);

    void OnDestroy() override;

    // Name of this piece's hint tween (one per piece, so stopping it leaves other tweens alone).
    const std::string& hintTweenId() const;

private:
    friend class Board;
    // Replaces the piece's own picture with that of a catalogue template and hides the colour children.
    void ShowTemplateSprite(const std::string& templatePath);
    // Destroys `items`, each popping when the blast from this piece reaches it.
    void DestroyArea(const std::vector<Item*>& items, float (*reachSeconds)(float cells));
    SpriteRenderer* renderer() const;

    // Whether this piece raised destroyingItems and has not given it back yet.
    bool countedDestroy_ = false;
    uint64_t serial_;
    // Named when first asked for: most pieces never show a hint.
    mutable std::string hintTweenId_;
};

}  // namespace pondara
