/*
 * Sells boosters for coins. One table of kinds drives the registration of the templates and the
 * building of each popup. A press on a package button runs BuyButtonClick, which checks the purse,
 * takes the coins, saves the stock and hands the result on: a begin booster goes to the open level
 * popup, another kind to the booster bar and the board. Prices and package sizes come from
 * Configure. TemplateName ties a kind to its popup's object name, which is used with "(Clone)"
 * added to find and close it.
 */
#include "ui/ui_booster_popup.h"

#include "board/board.h"
#include "level/configure.h"
#include "level/game_data.h"
#include "platform/templates.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "ui/animated_button.h"
#include "ui/booster_bar.h"
#include "ui/popup.h"
#include "ui/popup_kit.h"
#include "ui/ui_level_popup.h"

namespace pondara {

using namespace PopupKit;

namespace {

// Gives the level popup's slot, counted from 1, for a begin booster. Zero stands for the other
// kinds, so BuyButtonClick also uses the result as its test for which way to go.
int BeginSlot(BOOSTER_TYPE type) {
    switch (type) {
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES: return 1;
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER: return 2;
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER: return 3;
        default: return 0;
    }
}

struct Kind {
    BOOSTER_TYPE type;
    const char* title;
    const char* picture;
};

// The template builders keep references to these entries, so the table must live as long as the
// program.
constexpr Kind kKinds[] = {
    {BOOSTER_TYPE::SINGLE_BREAKER, "Hammer", "Art/UI/booster_single"},
    {BOOSTER_TYPE::ROW_BREAKER, "Row blast", "Art/UI/booster_row"},
    {BOOSTER_TYPE::COLUMN_BREAKER, "Column blast", "Art/UI/booster_column"},
    {BOOSTER_TYPE::RAINBOW_BREAKER, "Rainbow", "Art/UI/booster_rainbow"},
    {BOOSTER_TYPE::OVEN_BREAKER, "Oven swap", "Art/UI/booster_oven"},
    {BOOSTER_TYPE::BEGIN_FIVE_MOVES, "+5 moves", "Art/UI/booster_five_moves"},
    {BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER, "Start rainbow", "Art/UI/booster_begin_rainbow"},
    {BOOSTER_TYPE::BEGIN_BOMB_BREAKER, "Start bomb", "Art/UI/booster_begin_bomb"},
};

}  // namespace

// The first number belongs to package 1, the second to package 2. Without a Configure the result
// is {0, 0} as well.
std::pair<int, int> UIBoosterPopup::Prices(BOOSTER_TYPE type) {
    const Configure* c = Configure::instance;
    if (!c) return {0, 0};
    switch (type) {
        case BOOSTER_TYPE::SINGLE_BREAKER: return {c->singleBreakerCost1, c->singleBreakerCost2};
        case BOOSTER_TYPE::COLUMN_BREAKER: return {c->columnBreakerCost1, c->columnBreakerCost2};
        case BOOSTER_TYPE::ROW_BREAKER: return {c->rowBreakerCost1, c->rowBreakerCost2};
        case BOOSTER_TYPE::RAINBOW_BREAKER: return {c->rainbowBreakerCost1, c->rainbowBreakerCost2};
        case BOOSTER_TYPE::OVEN_BREAKER: return {c->ovenBreakerCost1, c->ovenBreakerCost2};
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES: return {c->beginFiveMovesCost1, c->beginFiveMovesCost2};
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER: return {c->beginRainbowCost1, c->beginRainbowCost2};
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER: return {c->beginBombBreakerCost1, c->beginBombBreakerCost2};
        default: return {0, 0};
    }
}

const char* UIBoosterPopup::TemplateName(BOOSTER_TYPE type) {
    switch (type) {
        case BOOSTER_TYPE::SINGLE_BREAKER: return "SingleBoosterPopup";
        case BOOSTER_TYPE::COLUMN_BREAKER: return "ColumnBoosterPopup";
        case BOOSTER_TYPE::ROW_BREAKER: return "RowBoosterPopup";
        case BOOSTER_TYPE::RAINBOW_BREAKER: return "RainbowBoosterPopup";
        case BOOSTER_TYPE::OVEN_BREAKER: return "OvenBoosterPopup";
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES: return "BeginBooster1Popup";
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER: return "BeginBooster2Popup";
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER: return "BeginBooster3Popup";
        default: return "";
    }
}

void UIBoosterPopup::Start() {
    auto [p1, p2] = Prices(booster);
    // Two zeros mean there is no price to show, so the labels keep the text they were built with.
    if (p1 == 0 && p2 == 0) return;
    if (Text* t = cost1.get()) t->SetText(std::to_string(p1));
    if (Text* t = cost2.get()) t->SetText(std::to_string(p2));
}

void UIBoosterPopup::ButtonClickAudio() { ClickSound(); }

Routine UIBoosterPopup::ResetButtonClick() {
    co_await Wait(1.0);
    clicking = false;
}

void UIBoosterPopup::BuyButtonClick(int package) {
    // The lock is set before the other checks, so a press that ends in the shop or finds no
    // Configure also blocks further presses until ResetButtonClick clears it a second later.
    if (clicking) return;
    clicking = true;
    StartCoroutine(ResetButtonClick());
    const Configure* c = Configure::instance;
    GameData* data = GameData::instance;
    if (!c || !data) return;
    auto [p1, p2] = Prices(booster);
    // The package is 1 or 2, as BuildBoosterPopup binds it to the buttons.
    int amount = package == 1 ? c->package1Amount : package == 2 ? c->package2Amount : 0;
    int price = package == 1 ? p1 : package == 2 ? p2 : 0;
    // With a price of 100, a purse of 99 opens the shop and changes nothing, while a purse of
    // exactly 100 buys and is left with 0.
    if (data->GetPlayerCoin() < price) {
        if (PopupOpener* shop = shopPopup.get()) shop->OpenPopup();
        return;
    }
    data->SavePlayerCoin(data->GetPlayerCoin() - price);
    CoinPaySound();
    // This must come before Bought below: that goes on to BeginBoosterClick, which reads the stock
    // and would open the purchase popup again if it still found less than 1.
    Booster::SaveStock(booster, amount);

    if (int slot = BeginSlot(booster)) {
        if (GameObject* go = GameObject::Find("LevelPopup(Clone)"))
            if (auto* level = go->GetComponent<UILevelPopup>()) level->Bought(slot, amount);
        ClosePopupNamed(std::string(TemplateName(booster)) + "(Clone)");
        return;
    }
    if (Booster* bar = Booster::instance) {
        if (Text* label = bar->AmountLabel(booster)) label->SetText(std::to_string(amount));
        bar->ActiveBooster(booster);
    }
    std::string name = std::string(TemplateName(booster)) + "(Clone)";
    // The board goes back to waiting for a swap only if this popup is open under its template
    // name.
    if (GameObject::Find(name)) {
        ClosePopupNamed(name);
        if (Board* b = Board::Find()) b->state = GAME_STATE::WAITING_USER_SWAP;
    }
}

// Only gives the board back, if there is one. The closing itself is done by the close button's
// handler, which calls this first and then Popup::Close.
void UIBoosterPopup::CloseButtonClick() {
    ClickSound();
    if (Board* b = Board::Find()) b->state = GAME_STATE::WAITING_USER_SWAP;
}

namespace {

void BuildBoosterPopup(GameObject& go, const Kind& kind) {
    const float height = 640;
    Transform* root = Frame(go, kind.title, height);
    auto* popup = go.AddComponent<UIBoosterPopup>();
    popup->booster = kind.type;
    auto* shop = go.AddComponent<PopupOpener>();
    shop->popupPrefab = Templates::Load("Prefabs/UI/ShopPopupPlay");
    popup->shopPopup = shop;
    Picture("Icon", root, kind.picture, {130, 130}, {0, 150});
    const Configure* c = Configure::instance;
    int amounts[2] = {c ? c->package1Amount : 0, c ? c->package2Amount : 0};
    Ref<Text>* costs[2] = {&popup->cost1, &popup->cost2};
    // k counts from 0 for the layout, while object names and packages count from 1: k = 0 builds
    // "Amount1" and "BuyButton1" at x = -130 and buys package 1. The amounts are written here, but
    // the prices stay "0" until Start fills them in.
    for (int k = 0; k < 2; ++k) {
        float x = k == 0 ? -130.f : 130.f;
        std::string n = std::to_string(k + 1);
        InkLabel("Amount" + n, root, "x" + std::to_string(amounts[k]), 44, {200, 60}, {x, 30});
        AnimatedButton* buy = WideButton("BuyButton" + n, root, "Art/UI/button_wide_green", {x, -60},
                                         On(go, &UIBoosterPopup::BuyButtonClick, k + 1));
        buy->transform().localScale = {0.85f, 0.85f, 1};
        Transform* bt = &buy->transform();
        Picture("Coin", bt, "Art/UI/coin", {46, 46}, {-62, 4});
        *costs[k] = Label("Cost", bt, "0", 40, {140, 56}, {30, 4});
    }
    // The handler holds a Ref and tests it on each press, because the popup may be gone by then.
    Ref<GameObject> self = go.ref();
    RoundButton("CloseButton", root, "Art/UI/button_close", {0, -200}, [self] {
        GameObject* g = self.get();
        if (!g) return;
        if (auto* p = g->GetComponent<UIBoosterPopup>()) p->CloseButtonClick();
        if (auto* p = g->GetComponent<Popup>()) p->Close();
    });
}

}  // namespace

void RegisterBoosterPopups() {
    ComponentRegistry::Register<UIBoosterPopup>("UIBoosterPopup");
    // Capturing the entry by reference is sound because the loop variable refers to the static
    // table, not to a copy.
    for (const Kind& kind : kKinds)
        Templates::Register(std::string("Prefabs/UI/") + UIBoosterPopup::TemplateName(kind.type),
                            [&kind](GameObject& go) { BuildBoosterPopup(go, kind); });
}

}  // namespace pondara
