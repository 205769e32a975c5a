/*
 * Flips a flag and puts the matching one of two pictures on the object's Image; the flag starts
 * true, so the first swap shows the disabled picture.
 */
#include "ui/sprite_swapper.h"

#include <nlohmann/json.hpp>

#include "platform/widgets/image.h"

namespace pondara {

void SpriteSwapper::Awake() { m_image = GetComponent<Image>(); }

void SpriteSwapper::SwapSprite() {
    // The flag flips even when no Image is found.
    m_swapped = !m_swapped;
    if (!m_image) m_image = GetComponent<Image>();
    if (Image* image = m_image.get()) image->sprite = m_swapped ? enabledSprite : disabledSprite;
}

void SpriteSwapper::Load(const nlohmann::json& params) {
    if (params.contains("enabled") && params["enabled"].is_string())
        enabledSprite = Sprites::Load(params["enabled"].get<std::string>());
    if (params.contains("disabled") && params["disabled"].is_string())
        disabledSprite = Sprites::Load(params["disabled"].get<std::string>());
}

}  // namespace pondara
