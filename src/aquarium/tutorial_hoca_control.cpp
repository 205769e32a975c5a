/*
 * Runs a store with three kinds of items and a step-by-step guide, both remembered in PlayerPrefs.
 * On start the guide is prepared first, then the tank is rebuilt from the opened level and the
 * stored ownership strings. Priced purchases share one path, which receives the lists, preference
 * key and token prefix of a kind. The guide is a state machine over a stored step from 0 to 7, and
 * its handlers act on the step they expect, except the one that ends it from any step.
 */
#include "aquarium/tutorial_hoca_control.h"

#include "aquarium/constant_data.h"
#include "aquarium/labels.h"
#include "level/game_data.h"
#include "platform/log.h"
#include "platform/player_prefs.h"

namespace pondara {

namespace {
void Show(const Ref<GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
template <class T>
T* At(std::vector<T>& list, int zeroBased) {
    // Lists are filled by the scene and may differ in length, so callers test for null instead of
    // indexing. The signed comparison also rejects index 0 from a button, which arrives here as
    // -1.
    return zeroBased >= 0 && zeroBased < static_cast<int>(list.size()) ? &list[zeroBased] : nullptr;
}
}  // namespace

std::vector<std::string> TutorialHoCaControl::TutorialTexts() {
    return {
        "Hi! My name\u2019s Dezu, what\u2019s yours?",
        "Nice to meet you! This is your aquarium, and I\u2019m going to help you set it up.",
        "What good is an aquarium without any fish? Tap Store.",
        "Let\u2019s start by buying a Koi fish and touch on screen to call fish.",
        "You can decorate your aquarium however you want , but decorations cost coin",
        "Tap here to start the level and earn some coins!",
    };
}

TutorialHoCaControl::Kind TutorialHoCaControl::Fish() {
    // The lists are bound by reference, so a Kind sees the component's current entries and must
    // not outlive it.
    return {listFishKoiBuy, listBtnBuyFish, listPriceFishKoi, ConstantData::SAVEBUYFISH_HOCA, "fish"};
}
TutorialHoCaControl::Kind TutorialHoCaControl::Rong() {
    return {listRongBuy, listBtnRong, listPriceRong, ConstantData::SAVEBUYRONG_HOCA, "rong"};
}
TutorialHoCaControl::Kind TutorialHoCaControl::OcSo() {
    return {listOcSoBuy, listBtnOcSo, listPriceOcSo, ConstantData::SAVEBUYOC_HOCA, "oc"};
}

void TutorialHoCaControl::Start() {
    StartTutorial();
    RebuildTank();
}

int TutorialHoCaControl::tutorialStep() const { return PlayerPrefs::GetInt(TUTORIAL_HOCA, 0); }

void TutorialHoCaControl::SetStep(int step) { PlayerPrefs::SetInt(TUTORIAL_HOCA, step); }

void TutorialHoCaControl::SetTutorialText(const std::string& text) { SetLabelText(TextTutorial, text); }

std::string TutorialHoCaControl::TextAt(size_t index) const {
    // A scene may shorten the list; the guide then falls back to the shipped words.
    return index < listTextTutorial.size() ? listTextTutorial[index] : TutorialTexts()[index];
}

void TutorialHoCaControl::StartTutorial() {
    listTextTutorial = TutorialTexts();
    // The label is child 1, so the panel needs at least two children; otherwise TextTutorial keeps
    // its earlier value.
    if (TutorialPanel && TutorialPanel->transform().childCount() > 1)
        TextTutorial = Ref<GameObject>(TutorialPanel->transform().GetChild(1)->gameObject());
    int step = tutorialStep();
    // Step 7 is the finished guide. Steps 1 to 6 match neither branch, so panel and text stay as
    // the scene has them.
    if (step == 7) {
        Show(TutorialPanel, false);
    } else if (step == 0) {
        Show(TutorialPanel, true);
        SetTutorialText(listTextTutorial[0]);
        SetStep(1);
    }
}

void TutorialHoCaControl::RebuildTank() {
    GameData* data = GameData::instance;
    if (data) {
        SetLabelText(LevelText, std::to_string(data->openedLevel));
        for (size_t i = 0; i < listNumberLevelBuyFish.size(); ++i) {
            // An entry of 4 opens once openedLevel is 5, since 4 < 4 is false; an entry of 5 stays
            // locked until level 6.
            if (data->openedLevel - 1 < listNumberLevelBuyFish[i]) continue;
            if (auto* lock = At(listBeatLevelFish, static_cast<int>(i))) Show(*lock, false);
            if (auto* button = At(listBtnBuyFish, static_cast<int>(i) + 1)) Show(*button, true);
        }
    } else {
        Debug::LogError("Aquarium: no GameData; the fish locks stay closed");
    }
    // After the locks, so an owned fish whose lock just opened keeps its buy button hidden.
    RestoreOwned(Fish());
    RestoreOwned(Rong());
    RestoreOwned(OcSo());
}

void TutorialHoCaControl::RestoreOwned(const Kind& kind) {
    std::string value = PlayerPrefs::GetString(kind.key, "");
    for (int32_t n : OwnedItemNumbers(value)) {
        // Stored numbers count from 1, so item 3 is entry 2 of the lists.
        auto* object = At(kind.tankObjects, n - 1);
        if (!object) {
            // The store never writes such a token; a hand-edited value must not take the scene down.
            Debug::LogError(Format("Aquarium: %s holds an item %d that the tank does not have", kind.key.c_str(), n));
            continue;
        }
        Show(*object, true);
        if (auto* button = At(kind.buttons, n - 1)) Show(*button, false);
    }
}

// Checks run from price to game data, ownership and coins, and nothing is stored or shown until
// all of them pass.
void TutorialHoCaControl::Buy(const Kind& kind, int index) {
    int32_t* price = At(kind.prices, index - 1);
    if (!price) {
        Debug::LogError(Format("Aquarium: no %s %d in the store", kind.prefix, index));
        return;
    }
    GameData* data = GameData::instance;
    if (!data) {
        Debug::LogError("Aquarium: no GameData; nothing can be bought");
        return;
    }
    std::string value = PlayerPrefs::GetString(kind.key, "");
    // Two quick taps can both reach the handler before the hidden button stops the second one.
    if (OwnsItem(value, index)) return;
    // A purse equal to the price is enough: 100 coins buy an item costing 100 and leave 0.
    if (data->playerCoin < *price) {
        Show(PanelLoseCoin, true);
        return;
    }
    // Appends to the value read above, so nothing may write this key in between or that change
    // would be lost.
    PlayerPrefs::SetString(kind.key, AppendOwnedItem(value, kind.prefix, index));
    if (auto* object = At(kind.tankObjects, index - 1)) Show(*object, true);
    if (auto* button = At(kind.buttons, index - 1)) Show(*button, false);
    data->SavePlayerCoin(data->playerCoin - *price);
    SetLabelText(TextCoin, std::to_string(data->playerCoin));
}

void TutorialHoCaControl::UpdateCoinAmountLabel() {
    if (GameData* data = GameData::instance) SetLabelText(TextCoin, std::to_string(data->playerCoin));
}

void TutorialHoCaControl::PressBuyFishByIndex(int index) { Buy(Fish(), index); }
void TutorialHoCaControl::PressBuyRongByIndex(int index) { Buy(Rong(), index); }
void TutorialHoCaControl::PressBuyOcSoByIndex(int index) { Buy(OcSo(), index); }

void TutorialHoCaControl::PressBuyFish01Tutorial() {
    // Added to what is owned rather than written over it: a player who skipped the tutorial and
    // bought other fish first keeps them.
    std::string value = PlayerPrefs::GetString(ConstantData::SAVEBUYFISH_HOCA, "");
    if (!OwnsItem(value, 1)) PlayerPrefs::SetString(ConstantData::SAVEBUYFISH_HOCA, AppendOwnedItem(value, "fish", 1));
    if (auto* fish = At(listFishKoiBuy, 0)) Show(*fish, true);
    if (auto* button = At(listBtnBuyFish, 0)) Show(*button, false);
    // The fish is granted at any step, but the arrows, shop panel and text move on only at step 4.
    if (tutorialStep() != 4) return;
    Show(MuiTenCoin, true);
    Show(MuiTenBuyFish, false);
    Show(ShopFishHoCaPanel, false);
    SetTutorialText(TextAt(4));
    SetStep(5);
}

void TutorialHoCaControl::PressClosePanelLoseCoin() { Show(PanelLoseCoin, false); }

void TutorialHoCaControl::PressNextTutorial() {
    // Steps 3 and 4 are left out because they advance elsewhere: opening the store leads from 3 to
    // 4, and taking the first fish from 4 to 5.
    switch (tutorialStep()) {
        case 1:
            SetTutorialText(TextAt(1));
            SetStep(2);
            break;
        case 2:
            Show(MuiTenStore, true);
            SetTutorialText(TextAt(2));
            SetStep(3);
            break;
        case 5:
            Show(MuiTenPlay, true);
            Show(MuiTenCoin, false);
            SetTutorialText(TextAt(5));
            SetStep(6);
            break;
        default: break;
    }
}

void TutorialHoCaControl::PressStoreShowTutorial() {
    if (tutorialStep() != 3) return;
    Show(MuiTenBuyFish, true);
    Show(MuiTenStore, false);
    SetTutorialText(TextAt(3));
    SetStep(4);
}

// Accepts any current step. The panel is not hidden here; StartTutorial does that the next time it
// finds step 7.
void TutorialHoCaControl::PressMatch3Tutorial() { SetStep(7); }

}  // namespace pondara
