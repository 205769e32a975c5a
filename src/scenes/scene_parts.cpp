/*
 * Builds the pieces that scenes share: pictures in the world, the main camera, the loading cover
 * and a background that follows the camera. The cover is three WorldPicture objects, with logo and
 * dots as children of the first. ViewBackdrop works anew in each LateUpdate, taking its size from
 * the camera's present view and adding copies of its own sprite when the view is wider than one
 * picture.
 */
#include "scenes/scene_parts.h"

#include <cmath>
#include <string>

#include "level/draw_layers.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/sprite_renderer.h"
#include "ui/loading_cover_fit.h"

namespace pondara {

GameObject* WorldPicture(const std::string& name, const std::string& image, Vec2 size, SortingLayer layer, int order,
                         Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprites::Load(image);
    sprite->size = size;
    sprite->sortingLayer = layer;
    sprite->sortingOrder = order;
    return go;
}

void ViewBackdrop::LateUpdate() {
    Camera* camera = Camera::main();
    auto* picture = GetComponent<SpriteRenderer>();
    if (!camera || !picture || camera->worldHeight() <= 0) return;
    Vec3 at = camera->transform().position();
    transform().SetPosition({at.x, at.y, transform().position().z});
    // With the splash scene's values and a view 12.8 high, height is 12.8 * 17 / 12.8 = 17 and
    // width is 17 * 9.6 / 17 = 9.6. A view 24 wide then needs ceil((2.5 - 1) * 0.5) = 1 copy per
    // side.
    float height = camera->worldHeight() * heightShare, width = height * widthShare;
    picture->size = {width, height};
    // Copies each side until the view's edge is covered.
    auto perSide = static_cast<size_t>(std::ceil((camera->worldWidth() / width - 1) * 0.5f));
    // The list grows and is not cut back, so copies outlast a view that narrows. Even indexes go
    // left and odd ones right: k = 0, 1, 2 give left 1, right 1, left 2.
    while (copies_.size() < 2 * perSide) {
        size_t k = copies_.size();
        int step = static_cast<int>(k / 2) + 1;
        GameObject* copy = GameObject::Create(
            gameObject()->name + (k % 2 ? " Right " : " Left ") + std::to_string(step), &transform());
        auto* sprite = copy->AddComponent<SpriteRenderer>();
        sprite->sprite = picture->sprite;
        sprite->sortingLayer = picture->sortingLayer;
        sprite->sortingOrder = picture->sortingOrder - step;  // its soft edge under the nearer one
        // Odd steps are mirrored and even ones are not, so each edge meets its own reflection.
        sprite->flipX = step % 2 == 1;
        copies_.push_back(copy->ref());
    }
    for (size_t k = 0; k < copies_.size(); ++k) {
        GameObject* copy = copies_[k].get();
        if (!copy) continue;
        int step = static_cast<int>(k / 2) + 1;
        // A hair of overlap, so that no pixel column between two copies stays empty.
        copy->transform().localPosition = {(k % 2 ? 1.f : -1.f) * static_cast<float>(step) * (width - 0.03f), 0, 0};
        if (auto* sprite = copy->GetComponent<SpriteRenderer>()) sprite->size = {width, height};
    }
}

Camera* CreateMainCamera(float orthographicSize) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = orthographicSize;
    return camera;
}

GameObject* CreateLoadingCover(Vec2 size) {
    GameObject* cover = WorldPicture("LoadingCover", "Art/UI/loading_cover", size, Layers::UILayer, 100);
    cover->tag = "Splash";
    // The logo is a picture of its own, so that it keeps its shape and stays whole on any screen.
    auto* fit = cover->AddComponent<LoadingCoverFit>();
    float logoWidth = size.x * fit->logoShareOfWidth;
    WorldPicture("Logo", "Art/UI/logo", {logoWidth, logoWidth / fit->logoAspect}, Layers::UILayer, 101,
                 &cover->transform());
    WorldPicture("Dots", "Art/UI/loading_dots", {1.4f, 0.3f}, Layers::UILayer, 101, &cover->transform());
    cover->SetActive(false);
    return cover;
}

}  // namespace pondara
