#pragma once
// The popup over the board when a level is won: the level, the score counting up, the stars
// earned one by one, the finished cake and the coins the stars brought. It offers twice the
// coins for a rewarded video, sharing the score, replaying, the next level and the map.
#include <string>

#include "platform/object.h"
#include "platform/routine.h"

namespace pondara {

class Image;
class Text;
class SceneTransition;
enum class ShareResult;

class UIWinPopup : public Component {
public:
    Ref<Text> levelText, scoreText, bonusText;
    Ref<Image> cake;
    Ref<Image> star1, star2, star3;
    Ref<Text> buttonText;
    Ref<SceneTransition> toMap;
    Ref<GameObject> x2RewardCoinBtn;
    // Coins the double-coins reward adds: the star reward of the last win popup with a star.
    static inline int32_t CoinX2Bonus = 0;
    // The last win popup that started; the rewarded-video handler reaches it here.
    static inline UIWinPopup* IntanceUIWinPopup = nullptr;
    std::string feedTo, feedLink, feedTitle = "Test Title", feedCaption = "Test Caption",
                                  feedDescription = "Test Description", feedImage, feedMediaSource;
    Ref<GameObject> _x2coinEffect;

    void Start() override;
    void OnDestroy() override;

    // Buttons.
    void Rewardx2CoinsBtn();
    void ShareWithFriends();
    void ReplayLevel();
    void MapAutoPopup();
    void HomeLevel();
    // The rewarded video paid out: the label shows the doubled coins.
    void ShowTextCoinX2();
    void ShareCallback(ShareResult result, const std::string& error);

    // The caption shared for a score.
    static std::string ShareCaption(int score);

private:
    Routine ShowResult(int score, int stars);
    // The replay, next and map buttons leave the level; only the first press acts.
    bool Leave();
    bool leaving_ = false;
};

// Registers "Prefabs/UI/WinPopup".
void RegisterWinPopup();

}  // namespace pondara
