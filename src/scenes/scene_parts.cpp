#include "scenes/scene_parts.h"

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
