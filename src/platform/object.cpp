/*
 * Implements the object tree: who owns each object, where it stands, whether it is active, and
 * when its components hear about it. A parent's children_ or a scene's roots own an object through
 * unique_ptr, and the other pointers to it are borrowed. Changes to the tree follow one pattern:
 * move the owning pointer, fix parent_ and scene_, tell Engine and TreeChanges, and run
 * PropagateActive if the effective activity changed. Components get Awake once, then OnEnable and
 * OnDisable as they go live or not. ObjectReuse readies old objects for a second life, and the
 * registry creates components by name.
 */
#include "platform/object.h"

#include <algorithm>
#include <map>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace pondara {

// ---------------------------------------------------------------- Object

namespace {
// Freed liveness cells, for the next objects (one thread's own; the sanitizers see every cell).
struct FreeCell {
    // The link lies in the freed cell's own memory, so the list needs no storage of its own.
    FreeCell* next;
};
thread_local FreeCell* freeCells = nullptr;
thread_local size_t freeCellCount = 0;
// Bounds what the list holds on to after many objects die at once; cells freed beyond it go back
// to the heap.
constexpr size_t kMostFreeCells = 4096;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseCells = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kReuseCells = false;
#else
constexpr bool kReuseCells = true;
#endif
#else
constexpr bool kReuseCells = true;
#endif
}  // namespace

void* AliveCell::Block::operator new(std::size_t size) {
    // A recycled cell is handed out without a look at size: the list only holds blocks that came
    // through the operator delete below.
    if (kReuseCells && freeCells) {
        FreeCell* cell = freeCells;
        freeCells = cell->next;
        --freeCellCount;
        return cell;
    }
    return ::operator new(size);
}

void AliveCell::Block::operator delete(void* p, std::size_t size) noexcept {
    if (kReuseCells && freeCellCount < kMostFreeCells) {
        auto* cell = static_cast<FreeCell*>(p);
        cell->next = freeCells;
        freeCells = cell;
        ++freeCellCount;
        return;
    }
    ::operator delete(p, size);
}

Object::Object() : cell_(AliveCell::For(this)) {}

// The cell can outlive the object while others share it; they then read null instead of a dangling
// pointer.
Object::~Object() { *cell_ = nullptr; }

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0.f) {
        // The pending flag is not set here, so an object with a delayed destruction can still be
        // destroyed at once by a later call without delay.
        Engine::ScheduleDestroy(object, delay);
        return;
    }
    if (object->destroyPending_) return;
    // Set before queueing, so that a second Destroy in the meantime does not queue the object
    // twice.
    object->destroyPending_ = true;
    Engine::QueueDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    Engine::DestroyNow(object);
}

void Object::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only root objects can survive; a child takes its root along.
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    Scene* persistent = SceneManager::persistentScene();
    if (root->scene_ == persistent) return;
    // From here until the push_back below this local owns the whole tree; leaving in between would
    // destroy it.
    auto owned = root->DetachFromParent();
    if (!owned) return;
    root->Visit([persistent](GameObject& go) { go.scene_ = persistent; });
    persistent->roots.push_back(std::move(owned));
    Engine::NoteHierarchyChanged();
    Engine::NoteMoved(root);
}

// ---------------------------------------------------------------- Transform

namespace {
// Turns counterclockwise with y up: (1, 0) by 90 degrees gives (0, 1). z passes through, and 0
// degrees returns v exactly, without rounding.
Vec3 RotateZ(Vec3 v, float degrees) {
    if (degrees == 0.f) return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

// Scale, then rotate, then shift, then the same in each ancestor. With scale 2, rotation 90 and
// position (5, 0), the local point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = RotateZ(Vec3::Scale(local, localScale), localRotation) + localPosition + anchorOffset;
    if (Transform* up = parent()) return up->TransformPoint(p);
    return p;
}

// Undoes TransformPoint in reverse, outermost ancestor first: (5, 2) in its example goes back to
// (1, 0). An axis scaled to 0 has no inverse and gives 0 rather than a division by zero.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = world;
    if (Transform* up = parent()) p = up->InverseTransformPoint(world);
    p = RotateZ(p - localPosition - anchorOffset, -localRotation);
    return {localScale.x != 0 ? p.x / localScale.x : 0.f, localScale.y != 0 ? p.y / localScale.y : 0.f,
            localScale.z != 0 ? p.z / localScale.z : 0.f};
}

// An object's own scale and rotation do not move its origin, so only the ancestors' are applied.
Vec3 Transform::position() const {
    if (Transform* up = parent()) return up->TransformPoint(localPosition + anchorOffset);
    return localPosition + anchorOffset;
}

// Takes off the anchorOffset that position() adds, so reading back gives the same point, up to
// rounding, unless an ancestor has a scale of 0.
void Transform::SetPosition(Vec3 world) {
    if (Transform* up = parent())
        localPosition = up->InverseTransformPoint(world) - anchorOffset;
    else
        localPosition = world - anchorOffset;
}

// Angles about the one axis simply add up. The sum is not wrapped: 300 under a parent at 100 gives
// 400.
float Transform::rotation() const {
    float r = localRotation;
    for (Transform* up = parent(); up; up = up->parent()) r += up->localRotation;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    float parentRotation = parent() ? parent()->rotation() : 0.f;
    localRotation = worldDegrees - parentRotation;
}

// Multiplies axis by axis and leaves rotation out, so under a rotated parent with unequal scales
// the result is only an approximation.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (Transform* up = parent(); up; up = up->parent()) s = Vec3::Scale(s, up->localScale);
    return s;
}

// Collects all three values in one walk to the root, where separate calls would climb the chain
// three times.
WorldPose Transform::worldPose() const {
    // The same operations in the same order as position(), rotation() and lossyScale().
    WorldPose pose{localPosition + anchorOffset, localRotation, localScale};
    for (Transform* up = parent(); up; up = up->parent()) {
        // pose.position is in the space of `up` at this point; the step carries it into the space
        // of the next ancestor.
        pose.position = RotateZ(Vec3::Scale(pose.position, up->localScale), up->localRotation) + up->localPosition +
                        up->anchorOffset;
        pose.rotation += up->localRotation;
        pose.scale = Vec3::Scale(pose.scale, up->localScale);
    }
    return pose;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = owner_;
    GameObject* target = newParent ? newParent->owner_ : nullptr;
    // Only a real parent ends the call early. A root given null again goes through and lands at
    // the end of its scene's roots.
    if (target == self->parent_ && target) return;
    // Refuse cycles: a parent cannot move under its own descendant.
    for (GameObject* p = target; p; p = p->parent_)
        if (p == self) {
            Debug::LogError("Transform.SetParent: cannot parent an object under its own child");
            return;
        }
    // The world values and the activity must be read before detaching, which cuts the link to the
    // old ancestors.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = self->activeInHierarchy();
    auto owned = self->DetachFromParent();
    if (!owned) return;
    if (target) {
        // The link is set before the notes, so that activity worked out after them already follows
        // the new parent.
        self->parent_ = target;
        Engine::NoteActivityChanged();
        Engine::NoteHierarchyChanged();
        target->children_.push_back(std::move(owned));
        if (self->scene_ != target->scene_) {
            Scene* s = target->scene_;
            self->Visit([s](GameObject& go) { go.scene_ = s; });
        }
    } else {
        // An object leaving a parent in the persistent scene becomes a root of the active scene,
        // not of the persistent one.
        Scene* s = self->scene_ ? self->scene_ : SceneManager::activeScene();
        if (s == SceneManager::persistentScene() || !s) s = SceneManager::activeScene();
        self->Visit([s](GameObject& go) { go.scene_ = s; });
        s->roots.push_back(std::move(owned));
    }
    // Without this the local values stay as they are, and the object jumps to the matching place
    // under its new parent.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides out the new parent's scale: a world scale of 2 under a parent of 4 needs a local
        // 0.5. An axis on which the parent is 0 gets 0.
        Vec3 parentScale = target ? target->transform_.lossyScale() : Vec3::one();
        localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0.f,
                      parentScale.y != 0 ? worldScale.y / parentScale.y : 0.f,
                      parentScale.z != 0 ? worldScale.z / parentScale.z : 0.f};
    }
    Engine::NoteMoved(self);
    bool nowActive = self->activeInHierarchy();
    // Comes after the move is complete, since the OnEnable and OnDisable calls it makes may look
    // at the tree.
    if (wasActive != nowActive) self->PropagateActive(nowActive);
    Engine::NoteHierarchyChanged();
    TreeChanges::Note(target ? target : self, TreeChanges::Kind::Children);
}

namespace {
// The list that owns `self`: its parent's children, or the scene's roots for a root; null with
// neither. The const_cast is needed because children() only gives read access.
std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject* self) {
    if (self->parentObject())
        return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&self->parentObject()->children());
    if (self->scene()) return &self->scene()->roots;
    return nullptr;
}
}  // namespace

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform* Transform::GetChild(int index) const {
    // An index outside 0..childCount() - 1 gives null, so a loop may run until it gets one.
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_->children_[static_cast<size_t>(index)]->transform_;
}

// Searches the list from the front. 0 is also the answer when the object is in no list, so it does
// not prove a first place.
int Transform::GetSiblingIndex() const {
    auto* list = SiblingList(owner_);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = SiblingList(owner_);
    if (!list || list->empty()) return;
    int from = GetSiblingIndex();
    // The index is the place after the move: with A, B, C, moving A to 2 leaves B, C and inserts
    // at 2, giving B, C, A. Too large or negative values go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == index) return;
    auto owned = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + index, std::move(owned));
    Engine::NoteHierarchyChanged();
    Engine::NoteMoved(owner_);
    TreeChanges::Note(owner_, TreeChanges::Kind::Children);
}

void Transform::SetAsLastSibling() {
    if (auto* list = SiblingList(owner_)) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Matches direct children against the part before the first slash and recurses with the rest. When
// "a/b" fails under one child named a, the next child of that name is tried. Activity is not
// looked at.
Transform* Transform::Find(std::string_view name) const {
    auto slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (const auto& child : owner_->children_) {
        if (child->name == head) {
            if (slash == std::string_view::npos) return &child->transform_;
            if (Transform* t = child->transform_.Find(name.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

Transform* Transform::root() const {
    GameObject* o = owner_;
    while (o->parent_) o = o->parent_;
    return &o->transform_;
}

// The walk starts at the transform itself, so it counts as its own child; a null `other` gives
// false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() {
    // Children before components, so nothing below sees a half-dead parent.
    children_.clear();
    components_.clear();
}

// The parent or the active scene owns the new object; the pointer returned is borrowed. With no
// parent there must be an active scene.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine::NoteHierarchyChanged();
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* go = owned.get();
    if (parent) {
        go->parent_ = parent->gameObject();
        go->scene_ = go->parent_->scene_;
        go->parent_->children_.push_back(std::move(owned));
    } else {
        Scene* s = SceneManager::activeScene();
        go->scene_ = s;
        s->roots.push_back(std::move(owned));
    }
    return go;
}

// Asks the parent, which may answer from its own stored value. The result is stored with the
// version it belongs to, which is why code that changes activeSelf_ or parent_ must call
// Engine::NoteActivityChanged().
bool GameObject::ComputeActiveInHierarchy() const {
    uint64_t version = Engine::activityVersion();
    bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
    activeCached_ = active;
    activeCachedAt_ = version;
    return active;
}

bool GameObject::dontDestroyOnLoad() const { return scene_ && scene_ == SceneManager::persistentScene(); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag changes, to compare with the state after. Under an inactive parent both
    // are false: the flag is stored and no component is called.
    bool before = activeInHierarchy();
    activeSelf_ = active;
    Engine::NoteActivityChanged();
    TreeChanges::Note(this, TreeChanges::Kind::Activity);
    if (active)
        Engine::NoteHierarchyChanged();
    else
        Engine::NoteRemoval();
    bool after = activeInHierarchy();
    if (before != after) PropagateActive(after);
}

namespace {
// Lists of objects for the activity walks, kept with their storage; one per depth, since an
// OnEnable or OnDisable may switch other objects on or off.
struct ObjectLists {
    // Each list sits behind a unique_ptr, so a nested walk that adds one does not move the lists
    // still in use further out.
    std::vector<std::unique_ptr<std::vector<GameObject*>>> lists;
    size_t depth = 0;
};
ObjectLists& ActivityLists() {
    static ObjectLists lists;
    return lists;
}
class BorrowedList {
public:
    BorrowedList() {
        ObjectLists& l = ActivityLists();
        if (l.depth == l.lists.size()) l.lists.push_back(std::make_unique<std::vector<GameObject*>>());
        list_ = l.lists[l.depth++].get();
    }
    // clear() keeps the storage for the next walk. Lists must be given back in reverse order of
    // borrowing, as scoped locals do, because depth alone says which are free.
    ~BorrowedList() {
        list_->clear();
        --ActivityLists().depth;
    }
    BorrowedList(const BorrowedList&) = delete;
    BorrowedList& operator=(const BorrowedList&) = delete;
    std::vector<GameObject*>& operator*() { return *list_; }

private:
    std::vector<GameObject*>* list_;
};

// Objects at and under `go` whose own flag is set (`go` itself always), parents first.
void CollectActiveBelow(GameObject& go, bool isTop, std::vector<GameObject*>& out) {
    // An object that is off cuts off everything below it. The top is exempt because on
    // deactivation its own flag may be the one just cleared.
    if (!isTop && !go.activeSelf()) return;
    out.push_back(&go);
    // Index loop: nothing changes the tree during the walk, but the list may grow.
    for (size_t i = 0; i < go.children().size(); ++i) CollectActiveBelow(*go.children()[i], false, out);
}
}  // namespace

void GameObject::PropagateActive(bool becameActive) {
    if (becameActive)
        Engine::NoteHierarchyChanged();
    else
        Engine::NoteRemoval();
    BorrowedList borrowed;
    std::vector<GameObject*>& objects = *borrowed;
    if (becameActive) {
        // Awake everything first, then enable, as a freshly loaded scene would.
        if (activeSelf_) CollectActiveBelow(*this, true, objects);
        // Awake comes once in a component's life, so the flag is set before the call: a nested
        // activation then does not repeat it. The index loop allows for Awake adding components.
        for (GameObject* go : objects) {
            go->awakened_ = true;
            for (size_t i = 0; i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                if (!c->awakened_) {
                    c->awakened_ = true;
                    c->Awake();
                }
            }
        }
        // The list was made before any callback ran, so activity is asked again here: an earlier
        // Awake or OnEnable may have switched this object off.
        for (GameObject* go : objects)
            for (size_t i = 0; i < go->components_.size(); ++i)
                if (go->components_[i]->enabled_ && go->activeInHierarchy()) {
                    Engine::NoteComponentLive(go->components_[i].get());
                    go->components_[i]->OnEnable();
                }
    } else {
        // Objects that were active under this one: those whose own flag is set.
        CollectActiveBelow(*this, true, objects);
        for (GameObject* go : objects)
            for (size_t i = 0; i < go->components_.size(); ++i) {
                // Noted for disabled components too, while OnDisable is kept for those that are
                // enabled and have had their Awake.
                Engine::NoteComponentGone(go->components_[i].get());
                if (go->components_[i]->enabled_ && go->components_[i]->awakened_) go->components_[i]->OnDisable();
            }
        Routines::StopInactive();
    }
}

// Hands the subtree to the caller, who must store it, or it is destroyed with the pointer. scene_
// keeps its old value for the caller to update; null means the object was in no list.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    auto* list = SiblingList(this);
    if (!list) return nullptr;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->get() == this) {
            // Noted first, while parent_ and the list still show where the object is leaving from.
            TreeChanges::Note(this, TreeChanges::Kind::Leaving);
            auto owned = std::move(*it);
            list->erase(it);
            parent_ = nullptr;
            Engine::NoteActivityChanged();
            Engine::NoteHierarchyChanged();
            return owned;
        }
    }
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Engine::NoteHierarchyChanged();
    // Most objects carry a few components: room for them at once rather than growing 1, 2, 4.
    if (components_.capacity() == 0) components_.reserve(4);
    Component* c = component.get();
    // Set before Awake runs below, so that Awake can already reach its object and transform.
    c->gameObject_ = this;
    // typeid on the dereferenced pointer gives the actual derived type, not Component.
    c->typeIndex_ = ComponentTypes::IndexOf(typeid(*c));
    components_.push_back(std::move(component));
    TreeChanges::Note(this, TreeChanges::Kind::Component, c);
    // On an inactive object nothing is called now; PropagateActive makes up for the Awake when the
    // object becomes active.
    if (activeInHierarchy()) {
        Engine::NoteComponentLive(c);
        c->awakened_ = true;
        c->Awake();
        // Awake may have destroyed or disabled it.
        if (c->enabled_ && activeInHierarchy() && !c->isDestroyPending()) c->OnEnable();
    }
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    return ComponentRegistry::Create(typeName, *this);
}

// The copy goes through Attach, so it may be awake and enabled by the time it is returned. Null
// when the prototype offers no copy.
Component* GameObject::AddComponentCopy(const Component& prototype) {
    auto copy = prototype.CopySettings();
    if (!copy) return nullptr;
    Component* raw = copy.get();
    Attach(std::move(copy));
    return raw;
}

// Built from the object up, so the root's name comes first, as in "Menu/Panel/Button".
std::string GameObject::path() const {
    std::string p = name;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

void GameObject::Visit(const std::function<void(GameObject&)>& visitor, bool includeInactive) {
    // Skips the whole subtree, not just this object: whatever lies below an inactive object is
    // inactive too.
    if (!includeInactive && !activeSelf_) return;
    visitor(*this);
    // Index loop: the visitor may add children.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Visit(visitor, includeInactive);
}

namespace {
template <class Pred>
GameObject* FindFirst(Pred pred, bool includeInactive) {
    // Searches depth first, parents before children, and tries the persistent scene only when the
    // active one has no match. Without inactive objects, checking each object's own flag is
    // enough, since the walk never passes below one that is off.
    GameObject* found = nullptr;
    auto search = [&](Scene* scene) {
        if (!scene) return;
        for (size_t i = 0; i < scene->roots.size() && !found; ++i) {
            GameObject* root = scene->roots[i].get();
            if (!includeInactive && !root->activeSelf()) continue;
            std::function<void(GameObject&)> walk = [&](GameObject& go) {
                if (found) return;
                if (!includeInactive && !go.activeSelf()) return;
                if (pred(go)) {
                    found = &go;
                    return;
                }
                for (size_t k = 0; k < go.children().size() && !found; ++k) walk(*go.children()[k]);
            };
            walk(*root);
        }
    };
    search(SceneManager::activeScene());
    if (!found) search(SceneManager::persistentScene());
    return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        auto slash = nameOrPath.find('/');
        std::string_view head = nameOrPath.substr(0, slash);
        // The first part of a path must name a root. Only the first active root of that name is
        // followed, even if another one would hold the rest of the path.
        GameObject* root = FindFirst([&](GameObject& go) { return !go.parent_ && go.name == head; }, false);
        if (!root) return nullptr;
        Transform* t = root->transform().Find(nameOrPath.substr(slash + 1));
        // Transform::Find ignores activity, so an inactive match has to be turned down here.
        return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
    }
    return FindFirst([&](GameObject& go) { return go.name == nameOrPath; }, false);
}

GameObject* GameObject::FindIncludingInactive(std::string_view name) {
    return FindFirst([&](GameObject& go) { return go.name == name; }, true);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindFirst([&](GameObject& go) { return go.tag == tag; }, false);
}

GameObject* GameObject::FindWithTagIncludingInactive(std::string_view tag) {
    return FindFirst([&](GameObject& go) { return go.tag == tag; }, true);
}

// Lists the active scene's objects before the persistent ones, parents before children, and leaves
// out what is inactive.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : {SceneManager::activeScene(), SceneManager::persistentScene()}) {
        if (!scene) continue;
        for (size_t i = 0; i < scene->roots.size(); ++i)
            scene->roots[i]->Visit(
                [&](GameObject& go) {
                    if (go.tag == tag) out.push_back(&go);
                },
                false);
    }
    return out;
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    TreeChanges::Note(gameObject_, TreeChanges::Kind::Component, this);
    if (enabled) {
        Engine::NoteHierarchyChanged();
    } else {
        Engine::NoteRemoval();
        Engine::NoteComponentGone(this);
    }
    // On an inactive object only the flag changes; PropagateActive reads it and calls OnEnable
    // once the object becomes active.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enabled) Engine::NoteComponentLive(this);
    // OnEnable and OnDisable must not come before Awake, so a component that has not had it is
    // left alone.
    if (!awakened_) return;
    if (enabled)
        OnEnable();
    else
        OnDisable();
}

RoutineHandle Component::StartCoroutine(Routine routine) { return Routines::Start(this, std::move(routine)); }

void Component::StopCoroutine(const RoutineHandle& handle) { Routines::Stop(handle); }

void Component::StopAllCoroutines() { Routines::StopOwnedBy(gameObject_); }

void Component::Invoke(std::function<void()> method, float delay) { Engine::CallLater(this, std::move(method), delay); }

// ---------------------------------------------------------------- ObjectReuse

void ObjectReuse::Forget(Object& object) {
    // A cell nobody else holds can stay: no Ref is left to tell the old life from the new.
    if (object.cell_.shared()) {
        *object.cell_ = nullptr;
        // The new life gets its own cell, while those who hold the old one go on reading null.
        object.cell_ = AliveCell::For(&object);
    }
    object.destroyPending_ = false;
}

void ObjectReuse::StartOver(GameObject& go, bool active) {
    Forget(go);
    go.activeSelf_ = active;
    go.awakened_ = false;
    // Drops the stored activity answer of the old life together with the flags it was computed
    // from.
    go.activeCachedAt_ = 0;
    go.siblingHint_ = 0;
    // Stays null until ObjectReuse::Attach gives the whole subtree its scene.
    go.scene_ = nullptr;
}

bool ObjectReuse::StartOver(Component& component, const Component& prototype) {
    // A refusal comes before anything else here is touched, so the cell and the flags still belong
    // to the old life.
    if (!component.ResetToSettings(prototype)) return false;
    Forget(component);
    component.started_ = false;
    // Cleared so that activation calls Awake again, as for a new component.
    component.awakened_ = false;
    // The frame loop's entries for its old life read null; it joins again when woken.
    component.listed_ = 0;
    component.waitingToStart_ = false;
    return true;
}

// Removes from the end, so the first `keep` components hold their order. They are simply
// destroyed, with no OnDisable call from here.
void ObjectReuse::DropComponentsAfter(GameObject& go, size_t keep) {
    while (go.components_.size() > keep) go.components_.pop_back();
}

// Unlike Create this takes a subtree that already exists, so the scene is set on its objects and
// not just on the top one. It calls no Awake or OnEnable itself.
GameObject* ObjectReuse::Attach(std::unique_ptr<GameObject> owned, Transform* parent) {
    Engine::NoteActivityChanged();
    Engine::NoteHierarchyChanged();
    GameObject* go = owned.get();
    Scene* s = parent ? parent->gameObject()->scene_ : SceneManager::activeScene();
    go->Visit([s](GameObject& o) { o.scene_ = s; });
    if (parent) {
        go->parent_ = parent->gameObject();
        go->parent_->children_.push_back(std::move(owned));
    } else {
        s->roots.push_back(std::move(owned));
    }
    TreeChanges::Note(parent ? parent->gameObject() : go, TreeChanges::Kind::Children);
    return go;
}

// ---------------------------------------------------------------- ComponentTypes

namespace ComponentTypes {
// Numbers types 0, 1, 2... in the order they are first seen. The map answers by address; only an
// address not met before costs the scan through the known types, and its result is then stored as
// well.
int IndexOf(const std::type_info& type) {
    // Never destroyed: components are still attached while objects are torn down at exit.
    static auto& byAddress = *new std::map<const std::type_info*, int>;
    auto it = byAddress.find(&type);
    if (it != byAddress.end()) return it->second;
    // The same type seen through another type_info object (it compares equal by name).
    static auto& known = *new std::vector<const std::type_info*>;
    for (size_t i = 0; i < known.size(); ++i)
        if (*known[i] == type) return byAddress[&type] = static_cast<int>(i);
    known.push_back(&type);
    return byAddress[&type] = static_cast<int>(known.size() - 1);
}
}  // namespace ComponentTypes

// ---------------------------------------------------------------- ComponentRegistry

namespace ComponentRegistry {
namespace {
// std::less<> lets a string_view be looked up without building a string. A local static exists
// from the first call, so Register also works while other files' globals are being set up.
std::map<std::string, Factory, std::less<>>& Factories() {
    static std::map<std::string, Factory, std::less<>> factories;
    return factories;
}
}  // namespace

// Registering a name again replaces its factory.
void Register(std::string typeName, Factory factory) { Factories()[std::move(typeName)] = std::move(factory); }

Component* Create(std::string_view typeName, GameObject& on) {
    auto it = Factories().find(typeName);
    if (it == Factories().end()) {
        // A string_view need not end in a zero, so its length goes along through "%.*s".
        Debug::LogError(Format("Unknown component type \"%.*s\" on \"%s\"", static_cast<int>(typeName.size()),
                               typeName.data(), on.name.c_str()));
        return nullptr;
    }
    return it->second(on);
}

// The pointer stays valid as more types are registered, since a std::map does not move its
// entries.
const Factory* Find(std::string_view typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : &it->second;
}

bool Has(std::string_view typeName) { return Factories().count(typeName) > 0; }
}  // namespace ComponentRegistry

}  // namespace pondara
