#pragma once
// The booster bar below the board: the five in-level boosters with their lock pictures, stock
// badges and highlights. A press arms a booster (or opens its purchase popup when the stock is
// empty); the armed one acts on the next piece touched and is then spent.
#include <array>

#include "board/booster_link.h"
#include "level/enums.h"
#include "platform/object.h"

namespace pondara {

class Board;
class Text;
class PopupOpener;

class Booster : public Component, public BoosterLink {
public:
    static inline Booster* instance = nullptr;

    Ref<Board> board;
    Ref<GameObject> singleBooster, rowBooster, columnBooster, rainbowBooster, ovenBooster;
    Ref<GameObject> locksingleBooster, lockrowBooster, lockcolumnBooster, lockrainbowBooster, lockovenBooster;
    Ref<GameObject> soluongsingleBooster, soluongrowBooster, soluongcolumnBooster, soluongrainbowBooster,
        soluongovenBooster;
    Ref<GameObject> singleActive, rowActive, columnActive, rainbowActive, ovenActive;
    Ref<Text> singleAmount, rowAmount, columnAmount, rainbowAmount, ovenAmount;
    Ref<PopupOpener> singleBoosterPopup, rowBoosterPopup, columnBoosterPopup, rainbowBoosterPopup, ovenBoosterPopup;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SingleBoosterClick() { Click(BOOSTER_TYPE::SINGLE_BREAKER); }
    void RowBoosterClick() { Click(BOOSTER_TYPE::ROW_BREAKER); }
    void ColumnBoosterClick() { Click(BOOSTER_TYPE::COLUMN_BREAKER); }
    void RainbowBoosterClick() { Click(BOOSTER_TYPE::RAINBOW_BREAKER); }
    void OvenBoosterClick() { Click(BOOSTER_TYPE::OVEN_BREAKER); }

    void ShowPopup(BOOSTER_TYPE check);
    void ActiveBooster(BOOSTER_TYPE check);
    void CancelBooster(BOOSTER_TYPE check);
    void BoosterComplete() override;

    // The first level that offers an in-level booster, and its stock in the progress store.
    static int FirstLevel(BOOSTER_TYPE type);
    static int Stock(BOOSTER_TYPE type);
    static void SaveStock(BOOSTER_TYPE type, int amount);
    // The amount label of an in-level booster (null for other kinds).
    Text* AmountLabel(BOOSTER_TYPE type) const;

private:
    struct Slot {
        BOOSTER_TYPE type;
        GameObject* button;
        GameObject* lock;
        GameObject* badge;
        GameObject* active;
        Text* amount;
        PopupOpener* popup;
    };
    std::array<Slot, 5> Slots() const;
    void Click(BOOSTER_TYPE type);
    void SetOthersInteractable(BOOSTER_TYPE armed, bool interactable);
};

// Builds the booster bar and the pause button along the bottom of the level's canvas, with the
// purchase popups' openers; returns the bar's object (with its Booster).
GameObject* BuildBoosterBar(Transform* canvas, Board* board);

}  // namespace pondara
