#include "ui/praise_banner.h"

#include "level/draw_layers.h"
#include "platform/graphics.h"
#include "platform/sprite_renderer.h"
#include "platform/tween.h"

namespace pondara {

void PraiseBanner::OnEnable() {
    if (!haveRest_) {
        restScale_ = transform().localScale;
        haveRest_ = true;
    }
    // Shown again while still popping (a second big turn within the banner's time): start over
    // from the small size rather than from wherever the last pop was.
    Tweens::Kill(gameObject());
    transform().localScale = restScale_ * popFrom;
    Tweens::Scale(gameObject(), restScale_, popDuration).SetEase(Ease::OutBack);
}

void PraiseBanner::LateUpdate() { Fit(); }

void PraiseBanner::Fit() {
    auto* r = GetComponent<SpriteRenderer>();
    if (!r || !r->sprite) return;
    float w = height * r->sprite->aspect();
    r->size = w > maxWidth ? Vec2{maxWidth, maxWidth / r->sprite->aspect()} : Vec2{w, height};
}

void PraiseBanner::OnDisable() {
    Tweens::Kill(gameObject());
    if (haveRest_) transform().localScale = restScale_;
}

std::vector<std::shared_ptr<Sprite>> PraiseBanner::LoadSprites() {
    std::vector<std::shared_ptr<Sprite>> out;
    for (const char* path :
         {"Art/UI/banner_good", "Art/UI/banner_great", "Art/UI/banner_excellent", "Art/UI/banner_amazing"})
        out.push_back(Sprites::Load(path));
    return out;
}

GameObject* BuildPraiseBanner(Vec3 worldPosition, float height, Transform* parent) {
    GameObject* go = GameObject::Create("ResultText", parent);
    go->transform().SetPosition(worldPosition);
    auto* r = go->AddComponent<SpriteRenderer>();
    auto sprites = PraiseBanner::LoadSprites();
    r->sprite = sprites.empty() ? nullptr : sprites.front();
    // Over the board and the top bar; popups (a higher layer) still cover it.
    r->sortingLayer = Layers::UI;
    r->sortingOrder = 20;
    auto* banner = go->AddComponent<PraiseBanner>();
    banner->height = height;
    banner->Fit();
    go->SetActive(false);
    return go;
}

}  // namespace pondara
