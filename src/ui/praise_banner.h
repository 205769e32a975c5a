#pragma once
// The praise banner after a big turn ("Good", "Great", "Excellent", "Amazing"): the board shows
// and hides the object and sets its picture; this component makes it pop in when it appears.
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace pondara {

class Sprite;

class PraiseBanner : public Component {
public:
    float popDuration = 0.35f;
    float popFrom = 0.3f;  // scale the banner grows from
    // World size of the picture: this height, narrower pictures keep their proportions, none
    // wider than maxWidth (the words differ in length, the board only swaps the picture).
    float height = 1.3f;
    float maxWidth = 6.4f;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Sizes the renderer for its current picture.
    void Fit();

    // The four banner pictures in the order the board indexes them (Good, Great, Excellent,
    // Amazing).
    static std::vector<std::shared_ptr<Sprite>> LoadSprites();

private:
    Vec3 restScale_{1, 1, 1};
    bool haveRest_ = false;
};

// The board's "ResultText": a world-space picture in front of the board at `worldPosition`,
// hidden until the board shows it. `height` is in world units.
GameObject* BuildPraiseBanner(Vec3 worldPosition, float height = 1.3f, Transform* parent = nullptr);

}  // namespace pondara
