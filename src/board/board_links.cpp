/*
 * Routes the board's requests for sound, effects, popups and pointer tests to functions that other
 * subsystems install. Each hook sits in a function-local static that the setter fills and the
 * matching call reads. While a hook is empty, sounds are dropped, and the other calls fall back to
 * the platform's effects, plain named objects or the event system. Template pictures and skeletal
 * animations are handled here directly, without a hook.
 */
#include "board/board_links.h"

#include "board/booster_link.h"

#include <map>

#include "platform/engine_context.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/skeleton_animation.h"
#include "platform/sprite_renderer.h"
#include "platform/templates.h"

namespace pondara {

namespace {
// The static is built on first use, so a hook can be installed even during another file's static
// initialisation. The returned reference serves both for reading and for replacing it.
std::function<void(std::string_view)>& SoundPlayer() {
    static std::function<void(std::string_view)> player;
    return player;
}
std::function<GameObject*(const std::string&, Vec3, Transform*, float)>& EffectSpawner() {
    static std::function<GameObject*(const std::string&, Vec3, Transform*, float)> spawner;
    return spawner;
}
std::function<void(const BoardPopup&)>& PopupOpen() {
    static std::function<void(const BoardPopup&)> open;
    return open;
}
std::function<void(const std::string&)>& PopupClose() {
    static std::function<void(const std::string&)> close;
    return close;
}
std::function<bool()>& OverUITest() {
    static std::function<bool()> test;
    return test;
}

}  // namespace

std::shared_ptr<Sprite> BoardArt::TemplateSprite(const std::string& path) {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    auto it = cache.find(path);
    // A stored null counts as a miss, so a path that gave no picture is looked up again on the
    // next call.
    if (it != cache.end() && it->second) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (const Prefab* prefab = Templates::Load(path)) {
        // A template that names its image in its data is read without building an object.
        if (prefab->data.is_object() && prefab->data.contains("sprite") && prefab->data["sprite"].contains("image")) {
            sprite = Sprites::Load(prefab->data["sprite"]["image"].get<std::string>());
        } else if (GameObject* probe = Templates::Instantiate(prefab)) {
            // Otherwise a temporary instance is built to see which sprite its renderer holds. The
            // shared pointer keeps that sprite alive after the instance is destroyed.
            if (auto* r = probe->GetComponent<SpriteRenderer>()) sprite = r->sprite;
            Object::DestroyImmediate(probe);
        }
    }
    cache[path] = sprite;
    return sprite;
}

void BoardSound::Play(std::string_view name) {
    if (SoundPlayer()) SoundPlayer()(name);
}
void BoardSound::SetPlayer(std::function<void(std::string_view)> player) { SoundPlayer() = std::move(player); }

GameObject* BoardEffects::Spawn(const std::string& path, Vec3 worldPosition, Transform* parent, float lifetime) {
    if (EffectSpawner()) return EffectSpawner()(path, worldPosition, parent, lifetime);
    return Effects::Spawn(path, worldPosition, parent, lifetime);
}
void BoardEffects::SetSpawner(std::function<GameObject*(const std::string&, Vec3, Transform*, float)> spawner) {
    EffectSpawner() = std::move(spawner);
}

void BoardPopups::Open(const BoardPopup& popup) {
    if (popup.empty()) return;
    if (PopupOpen()) {
        PopupOpen()(popup);
        return;
    }
    OpenStandIn(popup);
}

void BoardPopups::Close(const std::string& cloneName) {
    // Opening and closing test their own handlers, so installing only one leaves the other on its
    // fallback.
    if (PopupClose()) {
        PopupClose()(cloneName);
        return;
    }
    // Matches the name OpenStandIn gives: a popup "WinPopup" is found as "WinPopup(Clone)".
    if (GameObject* open = GameObject::Find(cloneName)) Object::Destroy(open);
}

void BoardPopups::OpenStandIn(const BoardPopup& popup) {
    if (!popup.empty()) GameObject::Create(popup.name + "(Clone)");
}

void BoardPopups::SetHandlers(std::function<void(const BoardPopup&)> open,
                              std::function<void(const std::string&)> close) {
    PopupOpen() = std::move(open);
    PopupClose() = std::move(close);
}

void BoardAnimation::Play(GameObject* child, const std::string& name, bool loop) {
    // A null child or one without a skeleton is passed over quietly, so callers need not check
    // first.
    if (auto* anim = child ? child->GetComponent<SkeletonAnimation>() : nullptr) anim->SetAnimation(name, loop);
}

void BoardAnimation::Clear(GameObject* child) {
    if (auto* anim = child ? child->GetComponent<SkeletonAnimation>() : nullptr) anim->ClearAnimation();
}

// An installed test replaces the event system's answer entirely; the two are not combined.
bool BoardPointer::OverUI() { return OverUITest() ? OverUITest()() : EventSystem::pointerConsumedByUI(); }
void BoardPointer::SetOverUITest(std::function<bool()> test) { OverUITest() = std::move(test); }

namespace {
// These belong to the game: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(TutorialLink::current) && EngineContext::Bind(AdsLink::current) &&
                             EngineContext::Bind(BoosterLink::current);
}  // namespace

}  // namespace pondara
