#pragma once
// The aquarium's store (buying, rebuilding the tank from what is owned) and its first-visit
// tutorial. Lives on the scene object "Tutorial Controller", which the purchase manager finds by
// name to refresh TextCoin.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"
#include "ui/coin_label.h"

namespace pondara {

class TutorialHoCaControl : public Component, public CoinLabelOwner {
public:
    static inline const char* kObjectName = "Tutorial Controller";

    // ---- the catalogue: entry k − 1 belongs to item k
    std::vector<Ref<GameObject>> listFishKoiBuy;  // tank objects, hidden until owned
    std::vector<Ref<GameObject>> listBtnBuyFish;  // buy buttons
    std::vector<int32_t> listPriceFishKoi;
    std::vector<Ref<GameObject>> listRongBuy;
    std::vector<Ref<GameObject>> listBtnRong;
    std::vector<int32_t> listPriceRong;
    std::vector<Ref<GameObject>> listOcSoBuy;
    std::vector<Ref<GameObject>> listBtnOcSo;
    std::vector<int32_t> listPriceOcSo;
    // Fish locks, shifted by one: entry i belongs to fish i + 2 and unlocks listBtnBuyFish[i + 1].
    std::vector<Ref<GameObject>> listBeatLevelFish;
    std::vector<int32_t> listNumberLevelBuyFish;

    Ref<GameObject> PanelLoseCoin;  // not enough coins
    Ref<GameObject> TextCoin;       // the store's coin label
    Ref<GameObject> LevelText;      // the opened level

    // ---- the tutorial
    std::string TUTORIAL_HOCA = "TUTORIAL_HOCA";
    std::vector<std::string> listTextTutorial;
    Ref<GameObject> TutorialPanel;  // the guide; its child 1 carries the text label
    Ref<GameObject> TextTutorial;   // taken from the panel at start
    Ref<GameObject> MuiTenStore;
    Ref<GameObject> MuiTenBuyFish;
    Ref<GameObject> MuiTenCoin;
    Ref<GameObject> MuiTenPlay;
    Ref<GameObject> ShopFishHoCaPanel;

    void Start() override;
    // The store's coin label shows the purse (a coin purchase refreshes it by this object's name).
    void UpdateCoinAmountLabel() override;

    // Store buttons; `index` counts from 1.
    void PressBuyFishByIndex(int index);
    void PressBuyRongByIndex(int index);
    void PressBuyOcSoByIndex(int index);
    // The first fish, free: also the tutorial's buying step.
    void PressBuyFish01Tutorial();
    void PressClosePanelLoseCoin();

    // Tutorial buttons.
    void PressNextTutorial();
    void PressStoreShowTutorial();
    void PressMatch3Tutorial();

    // The tutorial step stored under "TUTORIAL_HOCA" (0 when never started).
    int tutorialStep() const;
    // The six texts of the guide, in order.
    static std::vector<std::string> TutorialTexts();

    // Scene start, split for callers that build the lists after Start (and for tests).
    void StartTutorial();
    void RebuildTank();

private:
    struct Kind {
        std::vector<Ref<GameObject>>& tankObjects;
        std::vector<Ref<GameObject>>& buttons;
        std::vector<int32_t>& prices;
        const std::string& key;
        const char* prefix;
    };
    Kind Fish();
    Kind Rong();
    Kind OcSo();
    void Buy(const Kind& kind, int index);
    void RestoreOwned(const Kind& kind);
    void SetStep(int step);
    void SetTutorialText(const std::string& text);
    std::string TextAt(size_t index) const;
};

}  // namespace pondara
