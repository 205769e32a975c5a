#include "ui/board_bindings.h"

#include <string_view>
#include <unordered_map>

#include "board/board_links.h"
#include "platform/object.h"
#include "ui/audio_manager.h"
#include "ui/popup.h"

namespace pondara {

namespace {

// The sound manager's event operations by name; any other name is one of its clips. Pieces
// play these by the dozen in a cascade, so the names are hashed rather than walked in order.
void PlayOnAudioManager(AudioManager& audio, std::string_view name) {
    using Op = void (AudioManager::*)();
    // Built on the first call and kept. The keys are views of string literals, which live as long
    // as the program; a key made from a temporary string would dangle.
    static const std::unordered_map<std::string_view, Op> ops = {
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
    // Operations go before clips so that guards apply: "CookieCrushAudio" is limited by its guard,
    // while "cookieCrush" is not in this map and plays its clip on every call.
    auto it = ops.find(name);
    if (it != ops.end()) {
        (audio.*(it->second))();
        return;
    }
    // A name that is neither an operation nor a clip is ignored without a message.
    if (AudioClip** clip = audio.ClipField(name)) audio.PlaySingleSound(*clip);
}

void OpenBoardPopup(const BoardPopup& popup) {
    auto* opener = dynamic_cast<PopupOpener*>(popup.opener.get());
    if (opener && opener->OpenPopup()) return;
    // No popup template yet.
    BoardPopups::OpenStandIn(popup);
}

void CloseBoardPopup(const std::string& cloneName) {
    GameObject* open = GameObject::Find(cloneName);
    // Nothing under that name, for example because the popup has already gone, leaves nothing to
    // do.
    if (!open) return;
    if (Popup* popup = open->GetComponent<Popup>())
        popup->Close();
    else
        Object::Destroy(open);
}

}  // namespace

void InstallBoardBindings() {
    BoardSound::SetPlayer([](std::string_view name) {
        // The manager is looked up at each sound rather than captured, so the binding may be
        // installed before one exists and outlives any one of them. Without a manager the sound is
        // dropped.
        if (AudioManager* audio = AudioManager::instance) PlayOnAudioManager(*audio, name);
    });
    BoardPopups::SetHandlers(OpenBoardPopup, CloseBoardPopup);
}

}  // namespace pondara
