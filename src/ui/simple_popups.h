#pragma once
// The level's popups in their plain form: the target popup, three short banners, and the win and
// lose popups with the buttons that lead on. Built in code as templates at "Prefabs/UI/<name>",
// so the level scene's openers find them; each is a Popup with the "Popup" animator.
#include <string>

#include "platform/object.h"

namespace pondara {

// Registers "Prefabs/UI/TargetPopup", "Plus5MovesPopup", "NoMatchesdPopup", "CompletedPopup",
// "WinPopup" and "LosePopup". Safe to call more than once.
void RegisterSimplePopups();

// The buttons of the win and lose popups. Only the first press of any of them acts: a second
// one would start a second scene change.
class LevelEndButtons : public Component {
public:
    // Win: back to the map, which then points at the next level.
    void NextButtonClick();
    // Win or lose: back to the map.
    void MapButtonClick();
    // Lose: the same level again.
    void RetryButtonClick();

    bool leaving() const { return leaving_; }

    // Where the buttons lead; the scenes' registration names them.
    static inline std::string mapScene, playScene;

private:
    bool Leave();
    void Go(const std::string& scene);
    bool leaving_ = false;
};

// What the win popup shows for a score and the stars it earned (the coins are the reward that
// star count adds to the purse).
struct WinSummary {
    int level = 0;
    int score = 0;
    int stars = 0;  // clamped to 0..3
    int coins = 0;
};
WinSummary CurrentWinSummary();

// The win popup's part in the doubled coins: the live popup and the coins a watched video adds.
class UIWinPopup : public Component {
public:
    static inline UIWinPopup* IntanceUIWinPopup = nullptr;
    static inline int CoinX2Bonus = 0;

    void Awake() override { IntanceUIWinPopup = this; }
    void OnDestroy() override {
        if (IntanceUIWinPopup == this) IntanceUIWinPopup = nullptr;
    }
    // Shows the doubled coins and takes the offer away.
    void ShowTextCoinX2();
};

}  // namespace pondara
