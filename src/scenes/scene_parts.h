#pragma once
// Pieces every scene builder uses: a world picture, the main camera, the loading cover.
#include <string>

#include "platform/graphics.h"
#include "platform/math.h"

namespace pondara {

class Camera;
class GameObject;
class Transform;

// An object showing a picture in the world at `size` world units.
GameObject* WorldPicture(const std::string& name, const std::string& image, Vec2 size, SortingLayer layer, int order,
                         Transform* parent = nullptr);
// "Main Camera", tagged MainCamera, orthographic with this half height.
Camera* CreateMainCamera(float orthographicSize);
// The inactive cover tagged "Splash" that a scene transition shows while the next scene loads.
GameObject* CreateLoadingCover(Vec2 size);

}  // namespace pondara
