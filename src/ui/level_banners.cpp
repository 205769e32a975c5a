/*
 * Builds the level's short popups in code and registers each builder under a template path. The
 * target popup reads LevelLoader::instance when its builder runs, so its words, moves and amounts
 * are those the loader holds at that moment. LevelTargets turns the loader's four target slots
 * into pairs of picture and amount, and TargetRow draws such a list.
 */
#include "ui/level_banners.h"

#include <string>
#include <vector>

#include "board/board.h"
#include "board/board_links.h"
#include "level/configure.h"
#include "level/level_loader.h"
#include "platform/graphics.h"
#include "platform/templates.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/text.h"
#include "ui/popup_kit.h"

namespace pondara {

namespace {

using namespace PopupKit;

// A short banner: one line over a small panel, gone again when the board closes it.
void Banner(GameObject& go, const std::string& text) {
    PopupRoot(go, {620, 190});
    auto* panel = go.AddComponent<Image>();
    panel->sprite = Sprites::Load("Art/UI/panel_small");
    Text* label = Label("Text", &go.transform(), text, 54, {560, 150}, {0, 0});
    label->wrap = true;
}

// The template whose picture stands for a target; empty for kinds nothing counts.
std::string TargetTemplate(TARGET_TYPE type, int color) {
    // Only cookies and collectibles use the colour. An empty path makes LevelTargets skip the
    // slot.
    switch (type) {
        case TARGET_TYPE::COOKIE: return Configure::CookiePrefab(color);
        case TARGET_TYPE::MARSHMALLOW: return Configure::Marshmallow();
        case TARGET_TYPE::WAFFLE: return Configure::Waffle1();
        case TARGET_TYPE::COLLECTIBLE: return Configure::CollectiblePrefab(color);
        case TARGET_TYPE::COLUMN_ROW_BREAKER: return Configure::ColumnRowBreaker();
        case TARGET_TYPE::CAGE: return Configure::Cage1();
        case TARGET_TYPE::RAINBOW: return Configure::CookieRainbow();
        case TARGET_TYPE::GINGERBREAD: return Configure::GingerbreadGeneric();
        case TARGET_TYPE::CHOCOLATE: return Configure::Chocolate1();
        case TARGET_TYPE::ROCK_CANDY: return Configure::RockCandyGeneric();
        default: return {};
    }
}

// Works without a loader too: the title then says level 0, the words fall back to the default, the
// row stays empty and the moves line is left out.
void BuildTargetPopup(GameObject& go) {
    const float height = 560;
    Transform* root = Frame(go, "Level " + std::to_string(CurrentLevel()), height);
    const LevelLoader* loader = LevelLoader::instance;
    std::string words = loader && !loader->targetText.empty() ? loader->targetText : "Collect the targets";
    Text* text = InkLabel("TargetText", root, words, 32, {500, 130}, {0, 110});
    text->wrap = true;
    TargetRow(root, LevelTargets(nullptr), -60);
    if (loader) InkLabel("Moves", root, std::to_string(loader->moves) + " moves", 34, {400, 50}, {0, -195});
}

}  // namespace

std::vector<TargetEntry> LevelTargets(const Board* board) {
    std::vector<TargetEntry> out;
    const LevelLoader* loader = LevelLoader::instance;
    if (!loader) return out;
    const TARGET_TYPE types[4] = {loader->target1Type, loader->target2Type, loader->target3Type, loader->target4Type};
    // k counts from 1, as TargetColor and TargetAmount expect, while types and targetsLeft count
    // from 0, hence the k - 1.
    for (int k = 1; k <= 4; ++k) {
        std::string path = TargetTemplate(types[k - 1], loader->TargetColor(k));
        if (path.empty()) continue;
        int amount = loader->TargetAmount(k);
        if (board) {
            amount = board->Result().targetsLeft[static_cast<size_t>(k - 1)];
            // With a board, a target already met gets no icon; without one, a slot with a picture
            // is listed whatever its amount.
            if (amount <= 0) continue;
        }
        out.push_back({path, amount});
    }
    return out;
}

void TargetRow(Transform* parent, const std::vector<TargetEntry>& targets, float y, float pitch) {
    // Starts half the row's span left of the middle: three targets at a pitch of 130 stand at
    // -130, 0 and 130. The count becomes a float before 1 is taken off, as an empty list's
    // unsigned 0 - 1 would wrap.
    float x = -pitch * (static_cast<float>(targets.size()) - 1) * 0.5f;
    for (size_t k = 0; k < targets.size(); ++k, x += pitch) {
        // The names follow the place in the row, not the loader's slot, since skipped slots leave
        // no gap.
        std::string suffix = std::to_string(k + 1);
        Image* icon = Ui::CreateImage("Target" + suffix, parent, BoardArt::TemplateSprite(targets[k].picture), {96, 96},
                                      {x, y + 24});
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        PopupKit::InkLabel("Target" + suffix + "Amount", parent, std::to_string(targets[k].amount), 40, {120, 50},
                           {x, y - 50});
    }
}

void RegisterLevelBanners() {
    Templates::Register("Prefabs/UI/TargetPopup", BuildTargetPopup);
    Templates::Register("Prefabs/UI/Plus5MovesPopup", [](GameObject& go) { Banner(go, "+5 moves!"); });
    Templates::Register("Prefabs/UI/NoMatchesdPopup", [](GameObject& go) { Banner(go, "No moves left, shuffling"); });
    Templates::Register("Prefabs/UI/CompletedPopup", [](GameObject& go) { Banner(go, "Targets done! Bonus time"); });
}

}  // namespace pondara
