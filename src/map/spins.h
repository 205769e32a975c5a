#pragma once
// The reward wheel: eight sectors with their own odds, a free spin, and then a spin for a watched
// rewarded video. The price label alternates between "Free" and "Watch video" as prizes are
// claimed.
#include <string>
#include <vector>

#include "platform/object.h"

namespace pondara {

class Text;
class Image;
class AnimatedButton;
class Sprite;

class Spins : public Component {
public:
    Ref<GameObject> obj;  // the wheel that turns
    int32_t count = 10;   // seconds of a spin and its number of whole turns
    float angle = 360;
    int32_t numberItem = 0, oldnumberitem = 0;
    Ref<GameObject> spinsobj;
    Ref<AnimatedButton> spinsbtn;
    bool isfirst = false;
    Ref<GameObject> EffectPanel;
    Ref<Image> iconsRewarded;
    std::vector<std::shared_ptr<Sprite>> icons;
    Ref<Text> quantity;
    int32_t _quantity = 0;
    std::vector<Ref<GameObject>> spins_effect;
    Ref<GameObject> MenuSpin;
    Ref<Text> Spin_price_text;

    static inline const std::string kPriceKey = "NumberQuayThuong";

    struct Sector {
        int numberItem;
        int coins;
    };
    // The sector and its coins for a draw r in 0 to 99.
    static Sector SectorForDraw(int r);
    // Degrees (counter-clockwise, on the wheel) at which sector n is drawn: the one turned under
    // the pointer at the top is the one paid.
    static float SectorAngle(int n) { return 45.f * static_cast<float>(n); }

    void Start() override;
    void OnDestroy() override;
    void showTextFromNumerQuay(int number);
    void ResetSpins();
    void ShowSpins();
    void HideSpins();
    // The spin button: a free spin at once, or a spin for a rewarded video when one is offered.
    void spin();
    void PressByNumberQuay(int number);
    void actionQuaySpin();
    void Claim();

    bool spinning() const { return spinning_; }

private:
    void ResultStep();
    void SetSpinButtonLive(bool live);
    void OnRewardedVideo();
    bool spinning_ = false;
    bool waitingForVideo_ = false;
    int rewardToken_ = 0;
};

}  // namespace pondara
