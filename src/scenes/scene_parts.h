#pragma once
// Pieces every scene builder uses: a world picture, the main camera, the loading cover.
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace pondara {

class Camera;
class GameObject;
class Transform;

// An object showing a picture in the world at `size` world units.
GameObject* WorldPicture(const std::string& name, const std::string& image, Vec2 size, SortingLayer layer, int order,
                         Transform* parent = nullptr);
// A scene's background picture that fills the camera's view whatever its shape: it stays on the
// camera at `heightShare` views high (its own proportions kept) and carries on sideways in
// mirrored copies, seamless at every edge, as far as the view is wide.
class ViewBackdrop : public Component {
public:
    float heightShare = 1.25f;
    float widthShare = 0.6f;  // of its own height

    void LateUpdate() override;

private:
    std::vector<Ref<GameObject>> copies_;
};

// "Main Camera", tagged MainCamera, orthographic with this half height.
Camera* CreateMainCamera(float orthographicSize);
// The inactive cover tagged "Splash" that a scene transition shows while the next scene loads.
GameObject* CreateLoadingCover(Vec2 size);

}  // namespace pondara
