#pragma once
// Templates ("prefabs"): object trees registered under a resource path, either built in code or
// described by a data file (data/<path>.json). Instantiate names the copy "<name>(Clone)".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace pondara {

class GameObject;
class Transform;
struct TemplateNode;

class Prefab {
public:
    std::string path;
    std::string name;                        // the last path segment, unless the data names it
    std::function<void(GameObject&)> build;  // code-defined templates
    nlohmann::json data;                     // data-defined templates
    // `data` read once into what each copy needs, so a copy looks nothing up by name.
    std::shared_ptr<const TemplateNode> tree;
    // The file `data` came from, as it was then: a copy made after an engine reset checks it once
    // and reads the file again if it changed.
    std::string file;
    int64_t fileTime = 0;
    uint64_t fileSize = 0;
    uint64_t checkedIn = 0;  // the check round it was last found current in
};

namespace Templates {
// A code-defined template; replaces a data file of the same path.
void Register(const std::string& path, std::function<void(GameObject&)> build);
// The template at `path`, or null with one log line when there is none.
const Prefab* Load(std::string_view path);
bool Exists(std::string_view path);
// A copy of the template under `parent` (or at the scene root), at the template's own local
// position, named "<name>(Clone)". Null (and a log line) for a null template.
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab* prefab, Vec3 worldPosition, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
// Fills `go` from a data description (also used for nested children).
void BuildFromData(GameObject& go, const nlohmann::json& data);
void ClearCache();
// Keeps what was read but has every data template compare its file once more (size and time)
// before the next copy: what an engine reset does, so playthroughs do not re-read their data.
void CheckFilesAgain();
}  // namespace Templates

// Reads [x, y] / [x, y, z] / [r, g, b(, a)] arrays from template data, with fallbacks.
Vec3 JsonVec3(const nlohmann::json& j, Vec3 fallback);
Vec2 JsonVec2(const nlohmann::json& j, Vec2 fallback);
Color JsonColor(const nlohmann::json& j, Color fallback);

}  // namespace pondara
