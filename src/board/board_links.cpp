#include "board/board_links.h"

#include <map>

#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/skeleton_animation.h"
#include "platform/sprite_renderer.h"
#include "platform/templates.h"
#include "ui/popup.h"
#if __has_include("ui/audio_manager.h")
#include "ui/audio_manager.h"
#define PONDARA_HAS_AUDIO_MANAGER 1
#endif

namespace pondara {

namespace {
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

#ifdef PONDARA_HAS_AUDIO_MANAGER
// The sound manager's event operations by name; any other name is one of its clips.
void PlayOnAudioManager(AudioManager& audio, std::string_view name) {
    using Op = void (AudioManager::*)();
    static const std::map<std::string, Op, std::less<>> ops = {
        {"SwapAudio", &AudioManager::SwapAudio},
        {"SwapBackAudio", &AudioManager::SwapBackAudio},
        {"CookieCrushAudio", &AudioManager::CookieCrushAudio},
        {"BombBreakerAudio", &AudioManager::BombBreakerAudio},
        {"BombExplodeAudio", &AudioManager::BombExplodeAudio},
        {"ColRowBreakerAudio", &AudioManager::ColRowBreakerAudio},
        {"ColRowBreakerExplodeAudio", &AudioManager::ColRowBreakerExplodeAudio},
        {"RainbowAudio", &AudioManager::RainbowAudio},
        {"RainbowExplodeAudio", &AudioManager::RainbowExplodeAudio},
        {"DropAudio", &AudioManager::DropAudio},
        {"WaffleExplodeAudio", &AudioManager::WaffleExplodeAudio},
        {"CageExplodeAudio", &AudioManager::CageExplodeAudio},
        {"MarshmallowExplodeAudio", &AudioManager::MarshmallowExplodeAudio},
        {"ChocolateExplodeAudio", &AudioManager::ChocolateExplodeAudio},
        {"RockCandyExplodeAudio", &AudioManager::RockCandyExplodeAudio},
        {"GingerbreadExplodeAudio", &AudioManager::GingerbreadExplodeAudio},
        {"GingerbreadAudio", &AudioManager::GingerbreadAudio},
        {"CollectibleExplodeAudio", &AudioManager::CollectibleExplodeAudio},
        {"PopupTargetAudio", &AudioManager::PopupTargetAudio},
        {"SoundFish_1", &AudioManager::PlaySoundFish_1},
        {"SoundFish_2", &AudioManager::PlaySoundFish_2},
        {"SoundFish_3", &AudioManager::PlaySoundFish_3},
        {"SoundFish_4", &AudioManager::PlaySoundFish_4},
        {"SoundFish_5", &AudioManager::PlaySoundFish_5},
        {"SoundFish_6", &AudioManager::PlaySoundFish_6},
    };
    auto it = ops.find(name);
    if (it != ops.end()) {
        (audio.*(it->second))();
        return;
    }
    if (AudioClip** clip = audio.ClipField(name)) audio.PlaySingleSound(*clip);
}
#endif
}  // namespace

std::shared_ptr<Sprite> BoardArt::TemplateSprite(const std::string& path) {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    auto it = cache.find(path);
    if (it != cache.end() && it->second) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (const Prefab* prefab = Templates::Load(path)) {
        if (prefab->data.is_object() && prefab->data.contains("sprite") && prefab->data["sprite"].contains("image")) {
            sprite = Sprites::Load(prefab->data["sprite"]["image"].get<std::string>());
        } else if (GameObject* probe = Templates::Instantiate(prefab)) {
            if (auto* r = probe->GetComponent<SpriteRenderer>()) sprite = r->sprite;
            Object::DestroyImmediate(probe);
        }
    }
    cache[path] = sprite;
    return sprite;
}

void BoardSound::Play(std::string_view name) {
    if (SoundPlayer()) {
        SoundPlayer()(name);
        return;
    }
#ifdef PONDARA_HAS_AUDIO_MANAGER
    if (AudioManager* audio = AudioManager::instance) PlayOnAudioManager(*audio, name);
#endif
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
    if (PopupOpener* opener = popup.opener.get(); opener && opener->OpenPopup()) return;
    // No popup template yet: a stand-in that can be found and closed by name.
    GameObject::Create(popup.name + "(Clone)");
}

void BoardPopups::Close(const std::string& cloneName) {
    if (PopupClose()) {
        PopupClose()(cloneName);
        return;
    }
    GameObject* open = GameObject::Find(cloneName);
    if (!open) return;
    if (Popup* popup = open->GetComponent<Popup>())
        popup->Close();
    else
        Object::Destroy(open);
}

void BoardPopups::SetHandlers(std::function<void(const BoardPopup&)> open, std::function<void(const std::string&)> close) {
    PopupOpen() = std::move(open);
    PopupClose() = std::move(close);
}

void BoardAnimation::Play(GameObject* child, const std::string& name, bool loop) {
    if (auto* anim = child ? child->GetComponent<SkeletonAnimation>() : nullptr) anim->SetAnimation(name, loop);
}

void BoardAnimation::Clear(GameObject* child) {
    if (auto* anim = child ? child->GetComponent<SkeletonAnimation>() : nullptr) anim->ClearAnimation();
}

bool BoardPointer::OverUI() { return OverUITest() ? OverUITest()() : EventSystem::pointerConsumedByUI(); }
void BoardPointer::SetOverUITest(std::function<bool()> test) { OverUITest() = std::move(test); }

}  // namespace pondara
