#include "ui/hud_layout.h"

#include <algorithm>

#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"

namespace pondara {

namespace {

constexpr Vec2 kReference{720, 1280};
constexpr float kMargin = 40;    // from the screen's edges to the cards
constexpr float kColumnX = 250;  // a side column's centre, from its screen edge
constexpr float kCardWidth = 440;
constexpr float kBoosterPitch = 112;

struct Placement {
    Vec2 anchorMin, anchorMax, pivot, position, size;
    float scale = 1;
};

// Anchored to one point of the parent, with the element's pivot there.
Placement At(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size, float scale = 1) {
    return {anchor, anchor, pivot, position, size, scale};
}

void Place(GameObject* go, const Placement& p) {
    if (!go) return;
    auto* rt = RectTransform::Of(go);
    rt->SetAnchorMin(p.anchorMin);
    rt->SetAnchorMax(p.anchorMax);
    rt->SetPivot(p.pivot);
    rt->SetSizeDelta(p.size);
    Transform& t = go->transform();
    t.localScale = {p.scale, p.scale, 1};
    rt->SetAnchoredPosition(p.position);
}

void SetPicture(GameObject* go, const char* path) {
    if (!go) return;
    if (auto* image = go->GetComponent<Image>()) image->SetSprite(Sprites::Load(path));
}

const Vec2 kTop{0.5f, 1};

// The root canvas the HUD stands on.
Canvas* RootCanvasOf(GameObject* go) {
    for (GameObject* up = go; up; up = up->parentObject())
        if (auto* canvas = up->GetComponent<Canvas>()) return canvas->rootCanvas();
    return nullptr;
}

}  // namespace

Vec2 HudLayout::CanvasSizeFor(Vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return kReference;
    return screen / Canvas::ScaleFactorFor(screen, kReference, CanvasMatch::Expand);
}

bool HudLayout::IsWide(Vec2 canvas) {
    // Below this the board between the columns would come out smaller than under a top bar.
    return canvas.x - 2 * kSideColumn >= canvas.y * 0.45f;
}

HudLayout::BoardView HudLayout::WideBoardView(Vec2 screen, Vec2 boardSize, float boardCenterY) {
    Vec2 canvas = CanvasSizeFor(screen);
    float room = std::max(1.f, canvas.x - 2 * kSideColumn);
    // The whole height, a thin margin above and below; and no wider than the room between.
    float byHeight = boardSize.y * 0.5f + 0.15f;
    float byWidth = boardSize.x * canvas.y / (2 * room);
    return {std::max(byHeight, byWidth), boardCenterY};
}

std::optional<Rect> HudLayout::FreeSideArea() const {
    GameObject* panel = progressPanel.get();
    Canvas* root = RootCanvasOf(gameObject());
    if (!wide_ || !panel || !root) return std::nullopt;
    Vec3 screen[4], bar[4];
    RectTransform::Of(root->gameObject())->GetWorldCorners(screen);
    RectTransform::Of(panel)->GetWorldCorners(bar);
    float perUnit = root->transform().lossyScale().x;
    float left = screen[0].x + kMargin * perUnit, right = screen[0].x + (kColumnX + kCardWidth / 2) * perUnit;
    // The cake stands a little above and below the bar.
    float bottom = screen[0].y + kMargin * perUnit, top = bar[0].y - 2 * kMargin * perUnit;
    if (right <= left || top <= bottom) return std::nullopt;
    return Rect{left, bottom, right - left, top - bottom};
}

void HudLayout::LateUpdate() {
    Canvas* canvas = RootCanvasOf(gameObject());
    if (!canvas) return;
    bool wide = IsWide(canvas->size());
    if (!applied_ || wide != wide_) Apply(wide);
}

void HudLayout::Apply(bool wide) {
    // The labels' type is larger on the wide cards, which have the room.
    GameObject* labels[4] = {levelText.get(), scoreText.get(), movesCaption.get(), movesText.get()};
    for (size_t k = 0; k < 4; ++k) {
        auto* text = labels[k] ? labels[k]->GetComponent<Text>() : nullptr;
        if (!text) continue;
        if (!applied_) builtTypeSizes_[k] = text->fontSize;
        text->fontSize = builtTypeSizes_[k] * (wide ? 1.3f : 1.f);
    }
    applied_ = true;
    wide_ = wide;
    if (!wide) {
        // The top bar across the screen: level and score left, the moves box in the middle,
        // the targets right; the progress bar under it; the boosters along the bottom.
        Place(topBar.get(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 160}});
        SetPicture(topBar.get(), "Art/UI/top_bar");
        Place(levelText.get(), At(kTop, kTop, {-230, -24}, {230, 40}));
        Place(scoreText.get(), At(kTop, kTop, {-230, -66}, {240, 64}));
        Place(movesBox.get(), At(kTop, kTop, {0, -20}, {187, 120}));
        Place(movesCaption.get(), At(kTop, kTop, {0, -32}, {170, 30}));
        Place(movesText.get(), At(kTop, kTop, {0, -60}, {170, 80}));
        if (GameObject* card = targetsCard.get()) card->SetActive(false);
        Place(targets.get(), At(kTop, kTop, {228, -4}, {262, 136}));
        Place(progressPanel.get(), At(kTop, kTop, {14, -166}, {600, 80}));
        Place(boosterBar.get(), At({0.5f, 0}, {0.5f, 0}, {0, 8}, {6 * kBoosterPitch + 20, 132}));
        SetPicture(boosterBar.get(), "Art/UI/panel_dark");
        if (GameObject* bar = boosterBar.get()) {
            Transform& bt = bar->transform();
            for (int k = 0; k < bt.childCount(); ++k) {
                GameObject* place = bt.GetChild(k)->gameObject();
                Place(place, At({0.5f, 0.5f}, {0.5f, 0.5f}, {(static_cast<float>(k) - 2.5f) * kBoosterPitch, 0},
                                RectTransform::Of(place)->sizeDelta()));
            }
        }
        return;
    }
    // Left of the board: a card with the level, the score and the moves, the progress bar under
    // it. Right of it: the targets on a card, the boosters in a block of two rows below.
    Place(topBar.get(), At({0, 1}, kTop, {kColumnX, -kMargin}, {kCardWidth, 380}));
    SetPicture(topBar.get(), "Art/UI/hud_card");
    Place(levelText.get(), At(kTop, kTop, {0, -26}, {400, 52}));
    Place(scoreText.get(), At(kTop, kTop, {0, -76}, {400, 76}));
    Place(movesBox.get(), At(kTop, kTop, {0, -164}, {280, 180}));
    Place(movesCaption.get(), At(kTop, kTop, {0, -178}, {220, 40}));
    Place(movesText.get(), At(kTop, kTop, {0, -212}, {220, 104}));
    Place(progressPanel.get(), At({0, 1}, kTop, {kColumnX + 10, -kMargin - 420}, {600, 80}, 0.72f));
    if (GameObject* card = targetsCard.get()) {
        card->SetActive(true);
        Place(card, At({1, 1}, kTop, {-kColumnX, -kMargin}, {kCardWidth, 230}));
    }
    Place(targets.get(), At({1, 1}, kTop, {-kColumnX, -kMargin - 24}, {262, 136}, 1.35f));
    Place(boosterBar.get(),
          At({1, 0}, {0.5f, 0}, {-kColumnX, kMargin}, {3 * kBoosterPitch + 24, 2 * kBoosterPitch + 24}));
    SetPicture(boosterBar.get(), "Art/UI/panel_dark_block");
    if (GameObject* bar = boosterBar.get()) {
        Transform& bt = bar->transform();
        for (int k = 0; k < bt.childCount(); ++k) {
            GameObject* place = bt.GetChild(k)->gameObject();
            float x = static_cast<float>(k % 3 - 1) * kBoosterPitch, y = (k < 3 ? 0.5f : -0.5f) * kBoosterPitch;
            Place(place, At({0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, RectTransform::Of(place)->sizeDelta()));
        }
    }
}

}  // namespace pondara
