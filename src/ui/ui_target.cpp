/*
 * Fills the target slots from the loaded level and counts them down as collected pieces arrive.
 * Start asks LookFor how each slot should look, takes the picture from the matching template and
 * writes the amount. After that the amount label is itself the counter: UpdateTargetAmount reads
 * the number back from its text, lowers it and swaps the label for the tick at zero.
 */
#include "ui/ui_target.h"

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "level/configure.h"
#include "level/enums.h"
#include "level/level_loader.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"

namespace pondara {

namespace {

// How one slot is to be drawn. The default value means a hidden slot.
struct SlotLook {
    bool shown = false;
    std::string templatePath;  // empty: the icon keeps its picture
    float scale = 0;           // 0: the icon's scale is left alone
};

// Maps a target type to its look. `color` matters only for cookies and collectibles; the other
// types have one fixed template each.
SlotLook LookFor(TARGET_TYPE type, int color) {
    switch (type) {
        case TARGET_TYPE::COOKIE: return {true, Configure::CookiePrefab(color), 1.f};
        case TARGET_TYPE::MARSHMALLOW: return {true, Configure::Marshmallow(), 1.f};
        case TARGET_TYPE::WAFFLE: return {true, Configure::Waffle1(), 0.75f};
        case TARGET_TYPE::COLLECTIBLE: return {true, Configure::CollectiblePrefab(color), 1.f};
        case TARGET_TYPE::COLUMN_ROW_BREAKER: return {true, Configure::ColumnRowBreaker(), 0};
        case TARGET_TYPE::CAGE: return {true, Configure::Cage1(), 0.75f};
        case TARGET_TYPE::RAINBOW: return {true, Configure::CookieRainbow(), 0};
        case TARGET_TYPE::GINGERBREAD: return {true, Configure::GingerbreadGeneric(), 0};
        case TARGET_TYPE::CHOCOLATE: return {true, Configure::Chocolate1(), 0};
        case TARGET_TYPE::ROCK_CANDY: return {true, Configure::RockCandyGeneric(), 0};
        default: return {};  // NONE, SCORE, BOMB_BREAKER, X_BREAKER: nothing counts them
    }
}

// The picture a template shows on its root.
std::shared_ptr<Sprite> TemplatePicture(const std::string& path) {
    // Digs the image path out of the template's data, shaped like {"sprite": {"image": "path"}},
    // without creating an object from it. If a step is missing or has the wrong type the result is
    // null, and the caller keeps the icon's present picture.
    const Prefab* prefab = Templates::Load(path);
    if (!prefab || !prefab->data.is_object()) return nullptr;
    auto sprite = prefab->data.find("sprite");
    if (sprite == prefab->data.end() || !sprite->is_object()) return nullptr;
    auto image = sprite->find("image");
    if (image == sprite->end() || !image->is_string()) return nullptr;
    return Sprites::Load(image->get<std::string>());
}

}  // namespace

// Slots are numbered from 1. Any other number gives null, here and in Amount and Tick, so callers
// have to check the result.
Image* UITarget::Icon(int k) const {
    switch (k) {
        case 1: return target1.get();
        case 2: return target2.get();
        case 3: return target3.get();
        case 4: return target4.get();
        default: return nullptr;
    }
}

Text* UITarget::Amount(int k) const {
    switch (k) {
        case 1: return target1Amount.get();
        case 2: return target2Amount.get();
        case 3: return target3Amount.get();
        case 4: return target4Amount.get();
        default: return nullptr;
    }
}

Image* UITarget::Tick(int k) const {
    switch (k) {
        case 1: return target1Tick.get();
        case 2: return target2Tick.get();
        case 3: return target3Tick.get();
        case 4: return target4Tick.get();
        default: return nullptr;
    }
}

void UITarget::Start() {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader) Debug::LogError("UITarget: no level loaded, the target slots stay as built");
    for (int k = 1; k <= 4; ++k) {
        Image* icon = Icon(k);
        Text* amount = Amount(k);
        Image* tick = Tick(k);
        // The icon, amount and tick share this parent, so hiding it hides the whole slot.
        GameObject* slot = icon ? icon->gameObject()->parentObject() : nullptr;

        TARGET_TYPE type = TARGET_TYPE::NONE;
        int color = 0;
        int count = 0;
        if (loader) {
            type = k == 1   ? loader->target1Type
                   : k == 2 ? loader->target2Type
                   : k == 3 ? loader->target3Type
                            : loader->target4Type;
            color = loader->TargetColor(k);
            count = loader->TargetAmount(k);
        }
        SlotLook look = LookFor(type, color);
        if (!look.shown) {
            if (slot) slot->SetActive(false);
            continue;
        }
        // The parts are switched on one by one as well, since the slot being active does not make
        // an inactive child visible. The tick stays off until the count runs out.
        if (slot) slot->SetActive(true);
        if (icon) icon->gameObject()->SetActive(true);
        if (amount) amount->gameObject()->SetActive(true);
        if (tick) tick->gameObject()->SetActive(false);

        if (icon && !look.templatePath.empty())
            if (auto picture = TemplatePicture(look.templatePath)) icon->SetSprite(std::move(picture));
        if (amount) amount->SetText(std::to_string(count));
        // For example, a waffle's scale of 0.75 draws the 48 by 48 icon at 36 by 36.
        if (icon && look.scale > 0) icon->transform().localScale = {look.scale, look.scale, 0};
    }
}

// Lowers the count by one: "3" becomes "2". At "1" the text becomes "0", the label is hidden and
// the tick appears. A unit arriving after that goes below zero and leaves the tick showing.
void UITarget::UpdateTargetAmount(int target) {
    Text* amount = Amount(target);
    if (!amount) return;
    const std::string& shown = amount->text;
    int value = 0;
    // The whole text has to be a number. from_chars alone would accept "12a" as 12, so the end
    // position is checked too; an empty label fails with an error.
    auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    if (error != std::errc() || end != shown.data() + shown.size()) {
        // Only this component writes the label; anything else there is not a count to lower.
        Debug::LogError("UITarget: target " + std::to_string(target) + " label \"" + shown + "\" is not a number");
        return;
    }
    amount->SetText(std::to_string(value - 1));
    if (value - 1 <= 0) {
        amount->gameObject()->SetActive(false);
        if (Image* tick = Tick(target)) tick->gameObject()->SetActive(true);
    }
}

}  // namespace pondara
