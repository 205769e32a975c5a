/*
 * Turns a resource path into a template, and a template into objects. Load answers from the cache,
 * else takes a builder registered in code, else reads the JSON file into a TemplateNode tree whose
 * pointers lead into the prefab's own data. Instantiate makes an inactive root, fills it from the
 * builder, the tree or the raw data, then applies the active state. CheckFilesAgain opens a new
 * round, in which the next Load of a cached data template compares its file with the stored stamp
 * and rereads it in place if they differ.
 */
#include "platform/templates.h"

#include <sys/stat.h>

#include <map>
#include <optional>
#include <vector>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/template_node.h"
#include "platform/template_pool.h"

namespace pondara {

// Fewer than two elements give the whole fallback; otherwise each missing or non-numeric element
// takes its own fallback. With a fallback of {1, 1, 1}, [2, 3] becomes {2, 3, 1} and [2] stays {1,
// 1, 1}.
Vec3 JsonVec3(const nlohmann::json& j, Vec3 fallback) {
    if (!j.is_array() || j.size() < 2) return fallback;
    auto num = [&](size_t i, float def) { return i < j.size() && j[i].is_number() ? j[i].get<float>() : def; };
    return {num(0, fallback.x), num(1, fallback.y), num(2, fallback.z)};
}

Vec2 JsonVec2(const nlohmann::json& j, Vec2 fallback) {
    Vec3 v = JsonVec3(j, Vec3{fallback.x, fallback.y, 0});
    return {v.x, v.y};
}

Color JsonColor(const nlohmann::json& j, Color fallback) {
    if (!j.is_array() || j.size() < 3) return fallback;
    auto num = [&](size_t i, float def) { return i < j.size() && j[i].is_number() ? j[i].get<float>() : def; };
    // A missing alpha means opaque; it is not taken from the fallback as the other channels are.
    return {num(0, fallback.r), num(1, fallback.g), num(2, fallback.b), num(3, 1.f)};
}

namespace Templates {
namespace {
// The map holds pointers so that a Prefab keeps its address while cached, and std::less<> allows
// lookup by string_view without building a string.
std::map<std::string, std::unique_ptr<Prefab>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<Prefab>, std::less<>> cache;
    return cache;
}
std::map<std::string, std::function<void(GameObject&)>, std::less<>>& Code() {
    static std::map<std::string, std::function<void(GameObject&)>, std::less<>> code;
    return code;
}
std::string LastSegment(std::string_view path) {
    auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Reads `data` the way BuildFromData does; the node points into `data`, which must outlive it.
void ReadNode(const nlohmann::json& data, TemplateNode& node) {
    // described stays false here, and BuildFromNode then leaves the object as it was created.
    if (!data.is_object()) return;
    node.described = true;
    if (auto it = data.find("tag"); it != data.end() && it->is_string()) node.tag = it->get<std::string>();
    if (auto it = data.find("position"); it != data.end()) node.position = &*it;
    if (auto it = data.find("rotation"); it != data.end() && it->is_number()) node.rotation = it->get<float>();
    if (auto it = data.find("scale"); it != data.end()) node.scale = &*it;
    if (auto it = data.find("sprite"); it != data.end() && it->is_object())
        node.parts.push_back({"SpriteRenderer", &*it, nullptr});
    if (auto it = data.find("components"); it != data.end() && it->is_array()) {
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) continue;
            node.parts.push_back({entry["type"].get<std::string>(), &entry, nullptr});
        }
    }
    if (auto it = data.find("children"); it != data.end() && it->is_array()) {
        for (const auto& childData : *it) {
            // The reference stays good through the recursion, which adds to the child's own list
            // and not to this one.
            TemplateNode& child = node.children.emplace_back();
            // contains is false for anything but an object, so an odd entry such as a number still
            // makes a bare child called "GameObject".
            child.name = childData.contains("name") && childData["name"].is_string()
                             ? childData["name"].get<std::string>()
                             : "GameObject";
            ReadNode(childData, child);
            child.startsInactive =
                childData.contains("active") && childData["active"].is_boolean() && !childData["active"].get<bool>();
        }
    }
}

// Expects `go` to be inactive, so that components can be loaded and copied before they run. The
// first copy loads its components from JSON and leaves prototypes behind in the shared node; later
// copies start from those. The node is const, but its cached factories and prototypes are mutable.
void BuildFromNode(GameObject& go, const TemplateNode& node) {
    if (!node.described) return;
    if (node.tag) go.tag = *node.tag;
    auto& t = go.transform();
    if (node.position) t.localPosition = JsonVec3(*node.position, t.localPosition);
    if (node.rotation) t.localRotation = *node.rotation;
    if (node.scale) t.localScale = JsonVec3(*node.scale, Vec3{1, 1, 1});
    for (const auto& part : node.parts) {
        // When no copy can be made from the prototype, the part is created and loaded from its
        // JSON below.
        if (part.prototype && go.AddComponentCopy(*part.prototype)) continue;
        if (!part.factory) part.factory = ComponentRegistry::Find(part.type);
        // An unknown type goes through Create, which says so in the log.
        Component* c = part.factory ? (*part.factory)(go) : ComponentRegistry::Create(part.type, go);
        if (!c) continue;
        c->Load(*part.params);
        // The flag remembers a null answer from CopySettings too, so a type that cannot be copied
        // is not asked again for each new object.
        if (!part.prototypeTried) {
            // Nothing has run on it yet: the copy being built is inactive.
            part.prototypeTried = true;
            part.prototype = c->CopySettings();
        }
    }
    for (const auto& childNode : node.children) {
        GameObject* child = GameObject::Create(childNode.name, &go.transform());
        BuildFromNode(*child, childNode);
        // Switched off once its own subtree is built, as the root's active state is also applied
        // last.
        if (childNode.startsInactive) child->SetActive(false);
    }
}
}  // namespace

void Register(const std::string& path, std::function<void(GameObject&)> build) {
    // Replaced in place: a game in another engine context may still hold this template.
    auto cached = Cache().find(path);
    if (cached != Cache().end()) {
        Prefab& prefab = *cached->second;
        prefab.name = LastSegment(path);
        // Copied rather than moved, because the same builder is stored in Code() at the end.
        prefab.build = build;
        prefab.data = nlohmann::json();
        prefab.tree.reset();
        prefab.file.clear();
    }
    Code()[path] = std::move(build);
}

namespace {
// The number of the current checking round. A data template whose checkedIn equals it has been
// read or compared with its file in this round and is used without touching the disk.
uint64_t& CheckRound() {
    static uint64_t round = 1;
    return round;
}

// Size and modification time of `file`; false when it cannot be read. One stat: every template a
// game uses is looked at again after each reset.
bool FileStamp(const std::string& file, int64_t& time, uint64_t& size) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Whole nanoseconds, so two writes within one second can still be told apart: 5 s and 20 ns
    // become 5000000020.
    time = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + static_cast<int64_t>(st.st_mtim.tv_nsec);
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

// Reads the data file of `path` into `prefab`; false (with a log line) when it is missing or bad.
bool ReadDataTemplate(std::string_view path, Prefab& prefab) {
    std::string file = Resources::FullPath(std::string(path) + ".json");
    int64_t time = 0;
    uint64_t size = 0;
    // The stamp is taken before the text. If the file is written in between, an old stamp goes
    // with the new text and the next check merely reads it again; the other order could pair a new
    // stamp with old text and hide the change.
    bool stamped = FileStamp(file, time, size);
    auto text = Resources::LoadText(std::string(path) + ".json");
    if (!text) {
        Debug::LogError(Format("Template not found: \"%.*s\"", static_cast<int>(path.size()), path.data()));
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    auto data = nlohmann::json::parse(*text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        Debug::LogError(Format("Template \"%.*s\" is not a JSON object", static_cast<int>(path.size()), path.data()));
        return false;
    }
    prefab.name = LastSegment(path);
    if (data.contains("name") && data["name"].is_string()) prefab.name = data["name"].get<std::string>();
    auto tree = std::make_shared<TemplateNode>();
    // The old tree points into the old data, so it is let go before that data is replaced. The new
    // tree must be read from prefab.data after the move, since its pointers have to lead into the
    // copy that stays. Both failure returns come earlier, so a failed read has not altered the
    // prefab.
    prefab.tree.reset();
    prefab.data = std::move(data);
    ReadNode(prefab.data, *tree);
    prefab.tree = std::move(tree);
    // Unstamped (a file the file system cannot describe): read again after every reset.
    prefab.file = stamped ? std::move(file) : std::string();
    prefab.fileTime = time;
    prefab.fileSize = size;
    prefab.checkedIn = CheckRound();
    return true;
}

// Whether a data template read before the last reset still matches its file.
bool StillCurrent(const Prefab& prefab) {
    // An empty file name marks a template read without a stamp, which never counts as current.
    // Resolving the path again also notices that the resource is now found at another place, even
    // if size and time happen to agree.
    if (prefab.file.empty() || prefab.file != Resources::FullPath(prefab.path + ".json")) return false;
    int64_t time = 0;
    uint64_t size = 0;
    return FileStamp(prefab.file, time, size) && time == prefab.fileTime && size == prefab.fileSize;
}
}  // namespace

const Prefab* Load(std::string_view path) {
    auto cached = Cache().find(path);
    if (cached != Cache().end()) {
        Prefab& prefab = *cached->second;
        // Templates built by code have no file to compare, so they skip the round check.
        if (prefab.build || prefab.checkedIn == CheckRound()) return &prefab;
        if (StillCurrent(prefab)) {
            prefab.checkedIn = CheckRound();
            return &prefab;
        }
        // Changed on disk: read again in place, so pointers to this template stay valid.
        if (ReadDataTemplate(path, prefab)) return &prefab;
        // The file is gone or no longer valid. Erasing the entry frees the Prefab, so pointers
        // handed out for it earlier must not be used after this.
        Cache().erase(cached);
        return nullptr;
    }
    auto prefab = std::make_unique<Prefab>();
    prefab->path = std::string(path);
    prefab->name = LastSegment(path);
    auto code = Code().find(path);
    // A builder wins over a data file of the same path, which is then not read at all.
    if (code != Code().end()) {
        prefab->build = code->second;
    } else if (!ReadDataTemplate(path, *prefab)) {
        // A failure is not cached: the next Load of this path tries the file again and logs again.
        return nullptr;
    }
    Prefab* raw = prefab.get();
    Cache()[std::string(path)] = std::move(prefab);
    return raw;
}

// Tests presence without parsing, so a file with broken JSON exists here although Load returns
// null for it.
bool Exists(std::string_view path) { return Code().count(path) > 0 || Resources::Exists(std::string(path) + ".json"); }

// Builds straight from JSON, looking up each key on every call and keeping no prototypes. ReadNode
// and BuildFromNode together follow the same rules, so a change to the template format has to be
// made in both places or the two routes will build different objects.
void BuildFromData(GameObject& go, const nlohmann::json& data) {
    if (!data.is_object()) return;
    if (data.contains("tag") && data["tag"].is_string()) go.tag = data["tag"].get<std::string>();
    auto& t = go.transform();
    if (data.contains("position")) t.localPosition = JsonVec3(data["position"], t.localPosition);
    if (data.contains("rotation") && data["rotation"].is_number()) t.localRotation = data["rotation"].get<float>();
    if (data.contains("scale")) t.localScale = JsonVec3(data["scale"], Vec3{1, 1, 1});
    if (data.contains("sprite") && data["sprite"].is_object()) {
        if (Component* c = ComponentRegistry::Create("SpriteRenderer", go)) c->Load(data["sprite"]);
    }
    if (data.contains("components") && data["components"].is_array()) {
        for (const auto& entry : data["components"]) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) continue;
            if (Component* c = ComponentRegistry::Create(entry["type"].get<std::string>(), go)) c->Load(entry);
        }
    }
    if (data.contains("children") && data["children"].is_array()) {
        for (const auto& childData : data["children"]) {
            std::string childName = childData.contains("name") && childData["name"].is_string()
                                        ? childData["name"].get<std::string>()
                                        : "GameObject";
            GameObject* child = GameObject::Create(childName, &go.transform());
            BuildFromData(*child, childData);
            if (childData.contains("active") && childData["active"].is_boolean() && !childData["active"].get<bool>())
                child->SetActive(false);
        }
    }
}

// The caller gets null for a null prefab, after a log line. "active" is read from template data
// alone: a root made by a builder is activated whatever state the builder left it in.
GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab) {
        Debug::LogError("Instantiate: no template");
        return nullptr;
    }
    GameObject* go = GameObject::Create(prefab->name + "(Clone)", parent);
    // Build the whole tree before anything in it wakes up.
    go->SetActive(false);
    bool active = true;
    if (prefab->build) {
        prefab->build(*go);
    } else {
        if (prefab->tree)
            BuildFromNode(*go, *prefab->tree);
        else
            BuildFromData(*go, prefab->data);
        if (prefab->data.contains("active") && prefab->data["active"].is_boolean())
            active = prefab->data["active"].get<bool>();
    }
    // Comes last so that the components wake with all their siblings and children in place.
    go->SetActive(active);
    return go;
}

GameObject* Instantiate(const Prefab* prefab, Vec3 worldPosition, Transform* parent) {
    GameObject* go = Instantiate(prefab, parent);
    // The position is set after the copy has been activated, so code that runs on activation still
    // sees the template's own position.
    if (go) go->transform().SetPosition(worldPosition);
    return go;
}

GameObject* Instantiate(std::string_view path, Transform* parent) { return Instantiate(Load(path), parent); }

// Frees the cached templates, so pointers from Load are dead afterwards. Builders in Code() stay
// registered, and the next Load makes a fresh Prefab from them.
void ClearCache() {
    // Kept copies name their templates.
    TemplatePool::Clear();
    Cache().clear();
}

// Reads nothing by itself: each cached data template is compared with its file when it is next
// loaded.
void CheckFilesAgain() { ++CheckRound(); }
}  // namespace Templates

}  // namespace pondara
