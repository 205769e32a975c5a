#pragma once
// The lucky wheel: twelve equal sectors worth 10 to 100 coins, a stored number of turns (two for
// a new player) and a countdown that gives one turn back some minutes after the turns ran out.
#include <string>

#include "platform/object.h"

namespace pondara {

class Text;
class Image;
class AnimatedButton;

class FortuneWheelManager : public Component {
public:
    bool _isStarted = false;
    float _sectorsAngles[12] = {};
    float _finalAngle = 0;
    float _startAngle = 0;
    float _currentLerpRotationTime = 0;
    Ref<AnimatedButton> TurnButton;
    Ref<GameObject> Circle;
    Ref<Text> _NumberTurnSpinText;
    int32_t NumberTurnSpin = 0;
    Ref<Text> timer;
    float TimeSecondsTotal = 0;
    Ref<GameObject> PanelLucky;
    Ref<GameObject> PanelPopupMap;
    int32_t TIME_lUCKKY_COUNTDOWN = 3;
    double diffInMinute = 0;
    Ref<Text> quantity;

    static constexpr float kTurnSeconds = 6.5f;
    static inline const std::string kTurnsKey = "NumberTurnSpin";
    static inline const std::string kTimeKey = "TimeLucky";
    static inline const std::string kRanOutKey = "isHet2VongQuay";

    // Coins of the sector at angle s (0, 30, …, 330); 30 for any other angle.
    static int PrizeForAngle(int s);

    void Start() override;
    void Update() override;
    void TurnWheel();
    void GiveAwardByAngle();
    void RewardCoins(int awardCoins);
    void PressClamLucky();

    // The prize of the turn that ended last (0 before any).
    int lastPrize() const { return lastPrize_; }

private:
    void ShowTurns();
    void RunCountdown();
    int lastPrize_ = 0;
    bool warnedBadTime_ = false;
};

}  // namespace pondara
