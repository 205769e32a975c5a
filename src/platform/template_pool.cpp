#include "platform/template_pool.h"

#include <map>
#include <string>
#include <vector>

#include "platform/engine_context.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/template_node.h"
#include "platform/templates.h"

namespace pondara {

namespace {

// More kept copies of one template than a board ever holds at once are not worth the memory.
constexpr size_t kMostKept = 256;

struct Shelf {
    std::shared_ptr<const TemplateNode> tree;  // what the kept copies were made from
    std::vector<std::unique_ptr<GameObject>> kept;
    // Of the template, worked out once instead of for every copy taken.
    std::string cloneName;
    bool startsActive = true;
};

struct Pools {
    std::map<const Prefab*, Shelf> shelves;
};
Pools& P() { return ContextState<Pools>(); }

// Puts `go` back to what BuildFromNode made of `node`; false when the game reshaped it.
// `extraComponents`: components after the template's parts are the game's (the root only).
bool PutBack(const TemplateNode& node, GameObject& go, bool active, bool extraComponents) {
    const auto& components = go.components();
    if (components.size() < node.parts.size() || (!extraComponents && components.size() != node.parts.size()))
        return false;
    if (go.children().size() != node.children.size()) return false;
    for (size_t k = 0; k < node.parts.size(); ++k) {
        const auto& prototype = node.parts[k].prototype;
        if (!prototype || !ObjectReuse::StartOver(*components[k], *prototype)) return false;
    }
    for (size_t k = 0; k < node.children.size(); ++k) {
        const TemplateNode& childNode = node.children[k];
        GameObject& child = *go.children()[k];
        if (child.name != childNode.name) return false;
        if (!PutBack(childNode, child, !childNode.startsInactive, false)) return false;
    }
    ObjectReuse::DropComponentsAfter(go, node.parts.size());
    ObjectReuse::StartOver(go, active);
    const char* tag = node.tag ? node.tag->c_str() : "Untagged";
    if (go.tag != tag) go.tag = tag;
    go.layer = 0;
    Transform& t = go.transform();
    t.localPosition = node.position ? JsonVec3(*node.position, Vec3{}) : Vec3{};
    t.localRotation = node.rotation ? *node.rotation : 0.f;
    t.localScale = node.scale ? JsonVec3(*node.scale, Vec3{1, 1, 1}) : Vec3{1, 1, 1};
    t.anchorOffset = {};
    return true;
}

// Takes back the copies below `go`, deepest first: a copy the game put inside another one is not
// part of that one's template.
void TakeBackBelow(GameObject& go) {
    for (size_t k = go.children().size(); k-- > 0;) {
        GameObject& child = *go.children()[k];
        TakeBackBelow(child);
        if (!ObjectReuse::KeptFor(child)) continue;
        auto owned = ObjectReuse::Detach(child);
        TemplatePool::TakeBack(owned);
    }
}

bool StartsActive(const Prefab& prefab) {
    auto it = prefab.data.find("active");
    return it == prefab.data.end() || !it->is_boolean() || it->get<bool>();
}

}  // namespace

namespace TemplatePool {

GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab || prefab->build || !prefab->tree) return Templates::Instantiate(prefab, parent);
    Shelf& shelf = P().shelves[prefab];
    if (shelf.tree != prefab->tree) {
        // The template was read again: what was kept is of the old one.
        shelf.kept.clear();
        shelf.tree = prefab->tree;
        shelf.cloneName = prefab->name + "(Clone)";
        shelf.startsActive = StartsActive(*prefab);
    }
    if (shelf.kept.empty()) {
        GameObject* go = Templates::Instantiate(prefab, parent);
        if (go) ObjectReuse::SetKeptFor(*go, prefab);
        return go;
    }
    std::unique_ptr<GameObject> owned = std::move(shelf.kept.back());
    shelf.kept.pop_back();
    // As a new copy is made: under its parent, inactive and named, then woken as a whole.
    GameObject* go = ObjectReuse::Attach(std::move(owned), parent);
    go->name = shelf.cloneName;
    Routines::StopInactive();
    go->SetActive(shelf.startsActive);
    return go;
}

void TakeBack(std::unique_ptr<GameObject>& owned) {
    if (!owned) return;
    const Prefab* prefab = ObjectReuse::KeptFor(*owned);
    if (!prefab) return;
    auto& shelves = P().shelves;
    auto it = shelves.find(prefab);
    if (it == shelves.end() || !it->second.tree || it->second.kept.size() >= kMostKept) return;
    Shelf& shelf = it->second;
    // A copy kept for the parked list is inactive: nothing in it runs or is found.
    if (!PutBack(*shelf.tree, *owned, false, true)) return;
    shelf.kept.push_back(std::move(owned));
}

void TakeBackFromScene(std::vector<std::unique_ptr<GameObject>>& roots) {
    if (P().shelves.empty()) return;
    for (auto& root : roots) {
        if (!root) continue;
        TakeBackBelow(*root);
        if (ObjectReuse::KeptFor(*root)) TakeBack(root);
    }
}

int KeptCount(const Prefab* prefab) {
    auto it = P().shelves.find(prefab);
    return it == P().shelves.end() ? 0 : static_cast<int>(it->second.kept.size());
}

void Clear() { P().shelves.clear(); }

void KeepThrough(const std::function<void()>& clear) {
    auto shelves = std::move(P().shelves);
    P().shelves.clear();
    clear();
    P().shelves = std::move(shelves);
}

}  // namespace TemplatePool

}  // namespace pondara
