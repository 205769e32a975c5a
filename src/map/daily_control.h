#pragma once
// The daily gift popup ("DaiLyGiftPopupMap"): four day buttons worth 10, 20, 50 and 100 coins,
// each covered until its day comes; and the check that lets the next day come once 24 hours have
// passed since the last one was taken.
#include <vector>

#include "platform/object.h"

namespace pondara {

class DailyControl : public Component {
public:
    // Entry d − 1 covers day d's button; a covered button can not be pressed.
    std::vector<Ref<GameObject>> Daily_Disable_Image_Day;

    void Start() override;
    void ShowGiftByDay(int indexDay);
    // Day button d. Pays only the day that is available now, so a second tap on a day (or a tap
    // on a covered one) pays nothing.
    void PressGetGiftByDay(int indexDay);
    void UpdateCoinAmountLabel();
    void actionBack_MenuGame();

private:
    // A covered day shows a tick once taken and a padlock while still to come.
    void ShowCoverMarks();
};

// Runs the gift's day advance when its scene starts.
class LoadCheckGiftDaily : public Component {
public:
    void Start() override;
};

}  // namespace pondara
