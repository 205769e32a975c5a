#pragma once
// Stands in for a skeletal animation runtime on a piece's colour child: "animation" is a short
// squash-and-wiggle of the object made with tweens, after which it is back at rest.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace pondara {

class SkeletonAnimation : public Component {
public:
    static constexpr const char* kTouchAnimation = "animation";
    float animationDuration = 0.4f;

    // Plays the named animation ("animation"); an unknown name logs one line and plays nothing.
    void SetAnimation(const std::string& name, bool loop);
    // Stops at once and puts the object back at rest.
    void ClearAnimation();
    // The animation playing now; empty at rest.
    std::string currentAnimation() const { return current_; }
    bool loop() const { return loop_; }

    // {"animation": name to play when enabled, "loop": bool, "duration": seconds}
    void Load(const nlohmann::json& params) override;
    std::unique_ptr<Component> CopySettings() const override;
    bool ResetToSettings(const Component& prototype) override { return AssignSettings(*this, prototype); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Pose(float t);
    std::string current_;
    std::string autoPlay_;
    bool autoLoop_ = false;
    bool loop_ = false;
    bool atRest_ = true;
    Vec3 restScale_{1, 1, 1};
    float restRotation_ = 0;
    uint64_t tween_ = 0;
};

}  // namespace pondara
