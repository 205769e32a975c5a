#pragma once
// A two-picture switch on an image (sound on / off).
#include <memory>

#include "platform/graphics.h"
#include "platform/object.h"

namespace pondara {

class Image;

class SpriteSwapper : public Component {
public:
    std::shared_ptr<Sprite> enabledSprite;
    std::shared_ptr<Sprite> disabledSprite;
    bool m_swapped = true;
    Ref<Image> m_image;

    void Awake() override;
    void SwapSprite();
    bool IsEnabled() const { return m_swapped; }

    // {"enabled": picture path, "disabled": picture path}
    void Load(const nlohmann::json& params) override;
};

}  // namespace pondara
