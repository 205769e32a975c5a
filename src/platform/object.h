#pragma once
// Scene objects and their components: the engine's object model.
//
// A GameObject owns its children and its components. Destruction is deferred to the end of the
// frame; a destroyed object reads as null through every Ref to it from then on.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace pondara {

class GameObject;
class Component;
class Transform;
class Scene;
class RoutineHandle;
class Routine;
class Prefab;
struct ObjectReuse;

class Object {
public:
    Object();
    virtual ~Object();

    const AliveCell& aliveCell() const { return cell_; }
    // Destroyed objects keep existing (and answering) until the end of the frame.
    bool isDestroyPending() const { return destroyPending_; }

    // Schedules the object (a GameObject with everything under it, or one component) for removal
    // at the end of the frame, or after `delay` seconds.
    static void Destroy(Object* object, float delay = 0.f);
    static void DestroyImmediate(Object* object);
    static void DontDestroyOnLoad(GameObject* object);

protected:
    friend class Engine;
    friend class GameObject;
    friend struct ObjectReuse;
    // A copy is another object: its own liveness, nothing pending. Assigning one takes its
    // settings only (see Component::ResetToSettings).
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    bool destroyPending_ = false;

private:
    AliveCell cell_;
};

template <class T>
Ref<T>::Ref(T* target) : cell_(target ? static_cast<const Object*>(target)->aliveCell() : nullptr) {}

// World position, rotation and scale found in one walk up the parents; each equals its accessor.
struct WorldPose {
    Vec3 position;
    float rotation = 0.f;
    Vec3 scale;
};

// Position, rotation (degrees about z) and scale relative to the parent; the hierarchy lives here.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }

    Vec3 localPosition{};
    float localRotation = 0.f;  // degrees, counter-clockwise
    Vec3 localScale{1, 1, 1};
    // Interface layout only: where the parent's rectangle puts this object's anchor, relative to
    // the parent's origin. Added to localPosition (which then is the anchored position); zero for
    // everything else.
    Vec3 anchorOffset{};

    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    float rotation() const;  // world degrees
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;
    // For code that needs all three every frame (drawing): one parent walk instead of three.
    WorldPose worldPose() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const;
    // Re-parents, keeping the world position (like a drag in an editor) or the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view name) const;
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;

private:
    GameObject* owner_;
};

// Interface layout hears of changes to the shape of the tree through this (the widgets set it; the
// object model knows nothing of layout).
namespace TreeChanges {
enum class Kind {
    Children,   // `go` gained a child or its children changed order
    Leaving,    // `go` is about to leave its parent
    Activity,   // `go`'s own active flag changed
    Component,  // `component` of `go` came, is about to go, or was enabled or disabled
};
inline void (*listener)(GameObject* go, Kind kind, Component* component) = nullptr;
inline void Note(GameObject* go, Kind kind, Component* component = nullptr) {
    if (listener && go) listener(go, kind, component);
}
}  // namespace TreeChanges

// Component lookups by type without a dynamic_cast per component: every attached component carries
// a dense index of its dynamic type, and each looked-up type keeps, per index, whether and at what
// offset that dynamic type is one.
namespace ComponentTypes {
// The dense index of a dynamic type, assigned on first sight.
int IndexOf(const std::type_info& type);
inline constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
inline constexpr std::ptrdiff_t kNot = PTRDIFF_MAX;
template <class T>
std::vector<std::ptrdiff_t>& OffsetsFor() {
    // Never destroyed: objects torn down at exit still look components up.
    static auto* offsets = new std::vector<std::ptrdiff_t>;
    return *offsets;
}
}  // namespace ComponentTypes

template <class T>
T* ComponentCast(Component* c);

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an object at the root of the active scene, or under `parent`.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Ref<GameObject> ref() { return Ref<GameObject>(this); }

    bool activeSelf() const { return activeSelf_; }
    // Every change of a parent or an active flag moves the activity version on, so the cached
    // answer holds until then.
    bool activeInHierarchy() const {
        return activeCachedAt_ == Engine::activityVersion() ? activeCached_ : ComputeActiveInHierarchy();
    }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool dontDestroyOnLoad() const;
    Scene* scene() const { return scene_; }
    // Set for good once a part that interface layout looks for (a rectangle, a canvas, a layout
    // group) has been attached: layout asks only such objects for those parts.
    bool hasLayoutPart() const { return layoutPart_; }
    void NoteLayoutPart() { layoutPart_ = true; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    Component* AddComponentByName(std::string_view typeName);
    // Attaches a copy of `prototype`'s settings (see Component::CopySettings); null when its type
    // cannot be copied.
    Component* AddComponentCopy(const Component& prototype);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* parentObject() const { return parent_; }

    // Path from the scene root, "Canvas/StartButton".
    std::string path() const;

    // Scene queries. Find/FindWithTag see active objects only, like the engines players know.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindIncludingInactive(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindWithTagIncludingInactive(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Visits this object and everything below it, parents before children.
    void Visit(const std::function<void(GameObject&)>& visitor, bool includeInactive = true);

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend class Object;
    friend struct ObjectReuse;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    bool ComputeActiveInHierarchy() const;
    void Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool becameActive);
    std::unique_ptr<GameObject> DetachFromParent();

    Transform transform_;
    bool activeSelf_ = true;
    bool awakened_ = false;
    bool layoutPart_ = false;
    mutable bool activeCached_ = false;
    mutable uint64_t activeCachedAt_ = 0;
    mutable uint32_t siblingHint_ = 0;  // where it last was among its siblings
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    // The template whose pool takes this copy back when it is destroyed (see TemplatePool).
    const Prefab* keptFor_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// A behaviour attached to a GameObject. The engine calls the entry points in this order:
// Awake (when the object is first active), OnEnable, Start (before its first Update),
// FixedUpdate / Update / LateUpdate every frame, OnDisable, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }
    template <class T>
    T* GetComponent() const {
        return gameObject_->GetComponent<T>();
    }

    // Settings given to the component by a data-defined template.
    virtual void Load(const nlohmann::json& params) {}
    // A detached copy of what Load set, for types whose settings are plain values: templates
    // copy it into later copies instead of reading the data again. Null: not copyable.
    virtual std::unique_ptr<Component> CopySettings() const { return nullptr; }
    // Puts this component back to what CopySettings of `prototype` would start as, so a kept
    // template copy can be used again; false when its type cannot.
    virtual bool ResetToSettings(const Component& prototype) { return false; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    // The do-nothing entry points mark the component, and the frame loop then skips that entry
    // point for every component of its type: an override never calls these.
    virtual void Start() { noStart_ = true; }
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics trigger callbacks (the other object's collider owner).
    virtual void OnTriggerEnter2D(GameObject* other) {}
    virtual void OnTriggerStay2D(GameObject* other) {}
    virtual void OnTriggerExit2D(GameObject* other) {}

    // Routines run on the owning object: they stop when it is destroyed or deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();
    // Calls `method` after `delay` seconds unless the component is gone by then.
    void Invoke(std::function<void()> method, float delay);

    // Dense index of the dynamic type (set when attached; -1 before).
    int typeIndex() const { return typeIndex_; }

protected:
    // Copies the settings a component starts with (enabled); not its place, life or progress.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component& other) {
        enabled_ = other.enabled_;
        return *this;
    }
    // ResetToSettings for a type whose members are all settings or at rest after Load: an
    // assignment from a prototype of exactly that type.
    template <class T>
    static bool AssignSettings(T& self, const Component& prototype) {
        if (typeid(self) != typeid(T) || typeid(prototype) != typeid(T)) return false;
        self = static_cast<const T&>(prototype);
        return true;
    }

private:
    friend class GameObject;
    friend class Engine;
    friend struct ObjectReuse;
    GameObject* gameObject_ = nullptr;
    int typeIndex_ = -1;
    bool enabled_ = true;
    bool started_ = false;
    bool awakened_ = false;
    bool noFixedUpdate_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool noStart_ = false;
    uint8_t listed_ = 0;           // the frame loop's pass lists that hold it (a bit per pass)
    bool waitingToStart_ = false;  // in the frame loop's list of components to start
};

// What a template pool needs to give a destroyed copy a new life: everything that held it sees it
// gone (its Refs read null), and it starts over as a new copy would, unattached.
struct ObjectReuse {
    // Refs to the object read null from now on; it is no longer pending destruction.
    static void Forget(Object& object);
    // Back to a detached object's first state: own active flag `active`, not awake, no scene.
    static void StartOver(GameObject& go, bool active);
    // `prototype`'s settings, lifecycle from the start (not awake, not started); false when the
    // type cannot be reset.
    static bool StartOver(Component& component, const Component& prototype);
    // Frees the components after the first `keep` (their OnDestroy has run).
    static void DropComponentsAfter(GameObject& go, size_t keep);
    // Puts a detached, inactive object last under `parent` (or at the active scene's root), as
    // GameObject::Create does.
    static GameObject* Attach(std::unique_ptr<GameObject> owned, Transform* parent);
    // Takes `go` out from under its parent, to be kept.
    static std::unique_ptr<GameObject> Detach(GameObject& go) { return go.DetachFromParent(); }
    static const Prefab* KeptFor(const GameObject& go) { return go.keptFor_; }
    static void SetKeptFor(GameObject& go, const Prefab* prefab) { go.keptFor_ = prefab; }
};

namespace ComponentTypes {
// The first look of `T` at a dynamic type (or a component not yet attached): out of line, so that
// the usual look stays small enough to inline.
template <class T>
[[gnu::noinline]] T* FirstCast(Component* c) {
    int index = c->typeIndex();
    if (index < 0) return dynamic_cast<T*>(c);
    auto& offsets = OffsetsFor<T>();
    if (static_cast<size_t>(index) >= offsets.size()) offsets.resize(static_cast<size_t>(index) + 1, kUnknown);
    std::ptrdiff_t& offset = offsets[static_cast<size_t>(index)];
    T* t = dynamic_cast<T*>(c);
    // Within one dynamic type the subobject sits at a fixed offset.
    offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNot;
    return t;
}
}  // namespace ComponentTypes

template <class T>
inline T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    auto index = static_cast<size_t>(c->typeIndex());  // a negative index is beyond every table
    const auto& offsets = ComponentTypes::OffsetsFor<T>();
    if (index < offsets.size()) [[likely]] {
        std::ptrdiff_t offset = offsets[index];
        if (offset == ComponentTypes::kNot) return nullptr;
        if (offset != ComponentTypes::kUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
    return ComponentTypes::FirstCast<T>(c);
}

// Components that templates can name in their data, by type name.
namespace ComponentRegistry {
using Factory = std::function<Component*(GameObject&)>;
void Register(std::string typeName, Factory factory);
template <class T>
void Register(std::string typeName) {
    Register(std::move(typeName), [](GameObject& go) -> Component* { return go.AddComponent<T>(); });
}
Component* Create(std::string_view typeName, GameObject& on);
// The factory registered under `typeName`, or null. It stays valid for the process (a later
// Register of the same name replaces what it calls).
const Factory* Find(std::string_view typeName);
bool Has(std::string_view typeName);
}  // namespace ComponentRegistry

}  // namespace pondara

#include "platform/scene.h"

namespace pondara {

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* scene : {SceneManager::activeScene(), SceneManager::persistentScene()}) {
        if (!scene) continue;
        for (size_t i = 0; i < scene->roots.size(); ++i) {
            auto found = scene->roots[i]->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), found.begin(), found.end());
        }
    }
    return out;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (Scene* scene : {SceneManager::activeScene(), SceneManager::persistentScene()}) {
        if (!scene) continue;
        for (size_t i = 0; i < scene->roots.size(); ++i)
            if (T* t = scene->roots[i]->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

}  // namespace pondara
