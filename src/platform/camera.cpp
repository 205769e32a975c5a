/*
 * Keeps a list of enabled cameras, from which main() picks, and converts between screen pixels and
 * world units. Enabling and disabling edit the list. Both conversions use the same scale and the
 * camera's position.
 */
#include "platform/camera.h"

#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/engine_context.h"
#include "platform/graphics.h"

namespace pondara {

namespace {
// Cameras in the order they were enabled; the first live, enabled one is the main camera.
struct EnabledCameras {
    std::vector<Ref<Camera>> list;
};
std::vector<Ref<Camera>>& Enabled() { return ContextState<EnabledCameras>().list; }
}  // namespace

Camera* Camera::main() {
    auto& list = Enabled();
    std::erase_if(list, [](const Ref<Camera>& r) { return !r.get(); });
    for (auto& r : list)
        if (Camera* c = r.get(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Camera::OnEnable() {
    auto& list = Enabled();
    // A camera already listed keeps its place, and so its priority.
    for (auto& r : list)
        if (r.get() == this) return;
    list.emplace_back(this);
    Engine::MarkChanged();
}

void Camera::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Camera>& r) { return r.get() == this || !r.get(); });
    Engine::MarkChanged();
}

float Camera::PixelsPerUnit() const {
    Vec2 screen = Graphics::ScreenSize();
    // 1280 pixels at size 6.4 give 1280 / 12.8 = 100; a size of zero or less gives 1.
    return orthographicSize > 0 ? screen.y / (2 * orthographicSize) : 1.f;
}

float Camera::worldWidth() const {
    Vec2 screen = Graphics::ScreenSize();
    // With no screen height there is no aspect, so the view counts as square.
    return screen.y > 0 ? worldHeight() * screen.x / screen.y : worldHeight();
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screenPx) const {
    Vec2 screen = Graphics::ScreenSize();
    float ppu = PixelsPerUnit();
    Vec3 c = transform().position();
    // Screen y runs down but world y up, hence the minus: at scale 100, 50 pixels below centre is
    // 0.5 below the camera.
    return {c.x + (screenPx.x - screen.x * 0.5f) / ppu, c.y - (screenPx.y - screen.y * 0.5f) / ppu, 0.f};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 screen = Graphics::ScreenSize();
    float ppu = PixelsPerUnit();
    Vec3 c = transform().position();
    return {(world.x - c.x) * ppu + screen.x * 0.5f, screen.y * 0.5f - (world.y - c.y) * ppu};
}

}  // namespace pondara
