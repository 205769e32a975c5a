#pragma once
// The level's target slots (part of the HUD, built by BuildLevelHud in ui_top.h): up to four
// icons with the amount still to collect, and a tick once the amount is reached. Flying icons
// from the board land on `target<k>`.
#include "board/board_hud.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace pondara {

class Text;
class Image;

class UITarget : public Component, public BoardTargetsHud {
public:
    Ref<Image> target1, target2, target3, target4;
    Ref<Text> target1Amount, target2Amount, target3Amount, target4Amount;
    Ref<Image> target1Tick, target2Tick, target3Tick, target4Tick;

    void Start() override;
    // One unit of target `target` (1..4) arrived; other numbers do nothing.
    void UpdateTargetAmount(int target) override;

    Image* Icon(int k) const;
    Text* Amount(int k) const;
    Image* Tick(int k) const;
};

}  // namespace pondara
