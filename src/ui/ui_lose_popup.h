#pragma once
// The popup over the board when the moves run out: five more moves for coins, two more for a
// rewarded video (or for a share asking friends for help), the map, or the level again.
#include <string>

#include "platform/object.h"
#include "ui/coin_label.h"

namespace pondara {

class Text;
class SceneTransition;
class PopupOpener;
enum class ShareResult;

class UILosePopup : public Component, public CoinLabelOwner {
public:
    Ref<SceneTransition> toMap;
    Ref<Text> keepCost;
    Ref<Text> coinText;
    Ref<Text> skipCost;
    Ref<PopupOpener> shopPopup;
    Ref<GameObject> watchAdsGetMovePanel;
    Ref<GameObject> InviteGetMovePanel;
    int32_t checkShowPanel = 0;

    void Start() override;

    void KeepButtonClick();
    void WatchAdsGetMoveBtn();
    void InviteFriendsGetMoveBtn();
    void ExitButtonClick();
    void ReplayButtonClick();
    void HandleResult(ShareResult result, const std::string& error);
    void CheckShowPanelKepPlay();
    // The purse after a purchase in the coin shop opened over this popup.
    void UpdateCoinAmountLabel() override;

private:
    bool Leave();
    bool leaving_ = false;
};

// Puts the board back in play with `moves` moves (the lose popup's continue, and the rewarded
// video's two moves) and closes the lose popup.
void ContinueLevel(int moves);

// Registers "Prefabs/UI/LosePopup".
void RegisterLosePopup();

}  // namespace pondara
