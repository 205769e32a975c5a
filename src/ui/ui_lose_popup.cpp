/*
 * Builds the popup shown when the moves run out and handles its buttons. The builder creates the
 * labels with "0" and ties each button to a UILosePopup method; Start then fills in the purse and
 * the prices. Paying and sharing both end in ContinueLevel, which gives the board new moves, puts
 * it back in play and closes the popup. The map and retry buttons pass through Leave first, so
 * only one of them can act, and then run the transition to the map scene.
 */
#include "ui/ui_lose_popup.h"

#include "board/board.h"
#include "level/configure.h"
#include "level/game_data.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/templates.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/text.h"
#include "ui/animated_button.h"
#include "ui/level_banners.h"
#include "ui/popup.h"
#include "ui/popup_kit.h"
#include "ui/scene_names.h"
#include "ui/scene_transition.h"
#include "ui/service_links.h"
#include "ui/share_settings.h"
#include "ui/ui_top.h"

namespace pondara {

using namespace PopupKit;

// The board and the top bar each hold their own move count, so both have to be set here. Set5Moves
// and Set2Moves also play the ring effect round the counter. Without a board only the popup is
// closed.
void ContinueLevel(int moves) {
    if (Board* board = Board::Find()) {
        board->moveLeft = moves;
        if (UITop* top = GameObject::FindObjectOfType<UITop>()) {
            if (moves == 5)
                top->Set5Moves();
            else if (moves == 2)
                top->Set2Moves();
            else
                top->ShowMoves();
        }
        board->checkHintCall = 0;
        // The pause button checks for this same state, so it works again from here on.
        board->state = GAME_STATE::WAITING_USER_SWAP;
        board->Hint();
    }
    // The popup is looked up by name, so a caller needs no pointer to it.
    ClosePopupNamed("LosePopup(Clone)");
}

// Replaces the "0" texts left by the builder. The purse and the prices come from two singletons,
// and either may be absent: its labels then show 0.
void UILosePopup::Start() {
    const GameData* data = GameData::instance;
    const Configure* c = Configure::instance;
    if (Text* t = coinText.get()) t->SetText(std::to_string(data ? data->GetPlayerCoin() : 0));
    if (Text* t = keepCost.get()) t->SetText(std::to_string(c ? c->keepPlayingCost : 0));
    if (Text* t = skipCost.get()) t->SetText(std::to_string(c ? c->skipLevelCost : 0));
    CheckShowPanelKepPlay();
}

// Reads the whole balance again instead of adding to the number shown, so calling it more than
// once does no harm.
void UILosePopup::UpdateCoinAmountLabel() {
    if (Text* t = coinText.get())
        t->SetText(std::to_string(GameData::instance ? GameData::instance->GetPlayerCoin() : 0));
}

// Shows one of the two free-move panels and hides the other. A stored value other than 0 forces
// the invite; a missing key counts as 0, and then the video decides. For example, 0 with a video
// ready makes `invite` false, so the video panel shows.
void UILosePopup::CheckShowPanelKepPlay() {
    checkShowPanel = PlayerPrefs::GetInt("CheckShowPanel", 0);
    // Without a video to show, asking friends is the free way on.
    bool invite = checkShowPanel != 0 || !AdsService::Get().IsRewardedVideoAvailable();
    if (GameObject* p = InviteGetMovePanel.get()) p->SetActive(invite);
    if (GameObject* p = watchAdsGetMovePanel.get()) p->SetActive(!invite);
}

// Sells the extra moves. A purse equal to the price is enough: at a price of 10, a purse of 10 is
// left with 0, while 9 opens the shop and takes nothing. This popup is not closed on the way to
// the shop, so the player can press again after buying coins.
void UILosePopup::KeepButtonClick() {
    ClickSound();
    GameData* data = GameData::instance;
    const Configure* c = Configure::instance;
    if (!data || !c) return;
    if (data->playerCoin < c->keepPlayingCost) {
        if (PopupOpener* shop = shopPopup.get()) shop->OpenPopup();
        return;
    }
    CoinPaySound();
    // SavePlayerCoin is given the new balance, not the amount spent.
    data->SavePlayerCoin(data->playerCoin - c->keepPlayingCost);
    ContinueLevel(5);
}

// Only starts the video. No moves are given here, because the reward is granted through
// ContinueLevel and not by this press.
void UILosePopup::WatchAdsGetMoveBtn() {
    Debug::Log("+2 move");
    ClickSound();
    AdsService::Get().ShowRewardedVideo();
}

void UILosePopup::InviteFriendsGetMoveBtn() {
    Debug::Log("+2 move");
    ClickSound();
    ShareRequest request;
    request.link = ShareSettings::kStoreLink;
    request.title = "Pondara";
    request.description = "Look!. Please help me!";
    request.pictureLink = ShareSettings::kPictureLink;
    // The answer arrives through a callback, perhaps after the popup has been destroyed. The
    // callback therefore holds a Ref and checks it instead of capturing `this`.
    Ref<UILosePopup> self(this);
    ShareService::Get().ShareLink(request, [self](ShareResult result, const std::string& error) {
        if (UILosePopup* p = self.get()) p->HandleResult(result, error);
    });
}

// A cancelled or failed share returns early and leaves the popup as it was, so the player can
// still choose another way on. An error text counts as a failure whatever the result says.
void UILosePopup::HandleResult(ShareResult result, const std::string& error) {
    if (result == ShareResult::Cancelled) {
        Debug::Log("Share Cancelled");
        return;
    }
    if (result == ShareResult::Failed || !error.empty()) {
        Debug::Log("Error on Share!");
        return;
    }
    Debug::Log("Success on share");
    ContinueLevel(2);
    // CheckShowPanelKepPlay reads this key, so the next lose popup goes back to offering the video
    // when one is available.
    PlayerPrefs::SetInt("CheckShowPanel", 0);
}

// A gate shared by the map and retry buttons. The first call returns true and sets `leaving_`,
// which is not cleared again, so a second press, or a press on the other button, cannot start
// another transition.
bool UILosePopup::Leave() {
    if (leaving_) return false;
    leaving_ = true;
    ClickSound();
    return true;
}

void UILosePopup::ExitButtonClick() {
    if (!Leave()) return;
    ShowLoadingCover();
    if (SceneTransition* t = toMap.get()) t->PerformTransition();
}

void UILosePopup::ReplayButtonClick() {
    if (!Leave()) return;
    // The retry also travels through the map scene. The level number is left in the configuration
    // before the transition starts, as this popup does not outlive the scene: on level 12,
    // autoPopup becomes 12.
    if (Configure* c = Configure::instance) c->autoPopup = CurrentLevel();
    ShowLoadingCover();
    if (SceneTransition* t = toMap.get()) t->PerformTransition();
}

namespace {

// A row that offers two free moves: its caption and the button that pays for them.
GameObject* FreeMovesPanel(const std::string& name, Transform* root, const std::string& caption,
                           const std::string& buttonName, const std::string& button, std::function<void()> handler) {
    // Both free-move panels are built at this same position, so they would overlap if
    // CheckShowPanelKepPlay did not hide one of them.
    GameObject* panel = Ui::CreateElement(name, root, {520, 110}, {0, -166});
    Transform* pt = &panel->transform();
    // The caption wraps inside its own box, which keeps the right side of the row free for the
    // button.
    InkLabel("Caption", pt, caption, 30, {340, 80}, {-80, 0})->wrap = true;
    RoundButton(buttonName, pt, button, {190, 0}, std::move(handler));
    return panel;
}

void BuildLosePopup(GameObject& go) {
    const float height = 760;
    Transform* root = Frame(go, "Out of moves", height);
    auto* popup = go.AddComponent<UILosePopup>();
    auto* toMap = go.AddComponent<SceneTransition>();
    toMap->scene = SceneNames::map;
    popup->toMap = toMap;
    auto* shop = go.AddComponent<PopupOpener>();
    // The shop's template is loaded while this popup is being built, so RegisterShopPopupPlay has
    // to run before that.
    shop->popupPrefab = Templates::Load("Prefabs/UI/ShopPopupPlay");
    popup->shopPopup = shop;

    InkLabel("Level", root, "Level " + std::to_string(CurrentLevel()), 38, {400, 50}, {0, 274});
    InkLabel("Message", root, "Still to collect:", 32, {480, 44}, {0, 228});
    TargetRow(root, LevelTargets(Board::Find()), 134, 120);

    // The purse, and five more moves for its price.
    Picture("Coin", root, "Art/UI/coin", {48, 48}, {-200, 6});
    popup->coinText = InkLabel("CoinText", root, "0", 34, {120, 48}, {-130, 6});
    AnimatedButton* keep =
        WideButton("KeepButton", root, "Art/UI/button_wide_orange", {90, 6}, On(go, &UILosePopup::KeepButtonClick));
    Transform* kt = &keep->transform();
    Label("KeepText", kt, "+5 moves", 32, {170, 44}, {-30, 18});
    Picture("KeepCoin", kt, "Art/UI/coin", {34, 34}, {-50, -20});
    popup->keepCost = Label("KeepCost", kt, "0", 30, {100, 40}, {10, -20});

    // What skipping the level would cost: a price to know, not a button.
    GameObject* skip = Ui::CreateElement("SkipPrice", root, {420, 44}, {0, -74});
    Transform* st = &skip->transform();
    InkLabel("SkipText", st, "Skip this level:", 28, {240, 40}, {-60, 0});
    Picture("SkipCoin", st, "Art/UI/coin", {32, 32}, {84, 0});
    popup->skipCost = InkLabel("SkipCost", st, "0", 28, {90, 40}, {150, 0});

    popup->watchAdsGetMovePanel = FreeMovesPanel("WatchAdsPanel", root, "Watch a video: 2 more moves", "VideoButton",
                                                 "Art/UI/button_video", On(go, &UILosePopup::WatchAdsGetMoveBtn));
    popup->InviteGetMovePanel =
        FreeMovesPanel("InvitePanel", root, "Ask friends for help: 2 more moves", "InviteButton", "Art/UI/button_share",
                       On(go, &UILosePopup::InviteFriendsGetMoveBtn));

    RoundButton("MapButton", root, "Art/UI/button_map", {-170, -290}, On(go, &UILosePopup::ExitButtonClick));
    WideButton("RetryButton", root, "Art/UI/button_wide_retry", {70, -290}, On(go, &UILosePopup::ReplayButtonClick));
}

}  // namespace

// Has to run before anything loads the popup by this path.
void RegisterLosePopup() {
    ComponentRegistry::Register<UILosePopup>("UILosePopup");
    Templates::Register("Prefabs/UI/LosePopup", BuildLosePopup);
}

}  // namespace pondara
