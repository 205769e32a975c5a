#pragma once
// A tween that plays by itself whenever its object becomes active: scale from → to and the
// alpha of the object's sprite from → to (flashes, stripe beams, effect glows).
#include <cstdint>
#include <memory>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace pondara {

class AutoTween : public Component {
public:
    Vec2 scaleFrom{1, 1}, scaleTo{1, 1};
    float alphaFrom = 1, alphaTo = 1;
    float duration = 0.5f;
    float delay = 0;
    Ease ease = Ease::OutCubic;
    // Removes the object when done (a pooled effect goes back to its pool instead).
    bool destroyAfter = false;
    // Which parts animate: those the template names (code may set them).
    bool animateScale = false, animateAlpha = false;

    // {"scaleFrom": [x, y], "scaleTo": [x, y], "alphaFrom", "alphaTo", "duration", "delay",
    //  "ease": "OutCubic", "destroyAfter"}
    void Load(const nlohmann::json& params) override;
    std::unique_ptr<Component> CopySettings() const override;
    bool ResetToSettings(const Component& prototype) override { return AssignSettings(*this, prototype); }
    // Starts again from the beginning.
    void Restart();
    bool finished() const { return finished_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(float t);
    uint64_t tween_ = 0;
    bool finished_ = false;
};

}  // namespace pondara
