// What a web page's end-to-end test asks the running game: its state (the --dump-state record)
// and where things are on the page, in CSS pixels, so that it can touch them as a player would.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/state_dump.h"
#include "board/board_extensions.h"
#include "level/enums.h"
#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/widgets/rect_transform.h"

namespace pondara {
namespace {
std::string& Answer() {
    static std::string answer;
    return answer;
}

std::string PagePoint(Vec2 view) {
    Vec2 page = Graphics::ViewToWindow(view);
    return Format("{\"x\":%.2f,\"y\":%.2f}", page.x, page.y);
}
}  // namespace
}  // namespace pondara

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* pondara_state() {
    pondara::Answer() = pondara::BuildStateDump().dump();
    return pondara::Answer().c_str();
}

// The centre of an active object found by name or path: an interface element's rectangle, or a
// world object's position. "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* pondara_where(const char* name) {
    using namespace pondara;
    Answer().clear();
    GameObject* go = GameObject::Find(name);
    Camera* cam = Camera::main();
    if (!go || !cam) return "";
    Vec3 centre = go->transform().position();
    if (auto* rect = go->GetComponent<RectTransform>()) {
        Vec3 corners[4];
        rect->GetWorldCorners(corners);
        centre = (corners[0] + corners[2]) * 0.5f;
    }
    Answer() = PagePoint(cam->WorldToScreenPoint(centre));
    return Answer().c_str();
}

// Where a finger starts and ends to swap the piece at (row, column) towards TOP, RIGHT, BOTTOM or
// LEFT: {"from": {x, y}, "to": {x, y}}, or {"error": "..."}.
EMSCRIPTEN_KEEPALIVE const char* pondara_swap_points(int row, int column, const char* direction) {
    using namespace pondara;
    std::string error = "the direction must be TOP, RIGHT, BOTTOM or LEFT";
    Vec2 from, to;
    auto dir = SwapDirectionFromString(direction);
    if (dir && SwapGesturePoints(row, column, *dir, from, to, error))
        Answer() = "{\"from\":" + PagePoint(from) + ",\"to\":" + PagePoint(to) + "}";
    else
        Answer() = nlohmann::json{{"error", error}}.dump();
    return Answer().c_str();
}
}
#endif
