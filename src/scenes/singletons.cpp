#include "scenes/singletons.h"

#include "level/configure.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "services/ads_manager.h"
#include "ui/audio_manager.h"
#include "ui/background_music.h"
#include "ui/notice_banner.h"

namespace pondara {

void AddGameSingletons() {
    // Configure first: the others read its tuning values as they wake.
    GameObject::Create("Configure")->AddComponent<Configure>();
    GameObject* data = GameObject::Create("GameData");
    data->AddComponent<InitialPreferences>();
    data->AddComponent<GameData>();
    GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    NoticeBanner::Ensure();
    if (!AudioManager::instance) {
        GameObject* audio = GameObject::Create("AudioManager");
        audio->SetActive(false);  // wakes with its clips in place
        audio->AddComponent<AudioManager>()->LoadClips("Sounds");
        audio->SetActive(true);
    }
    if (!AdsManager::instance) GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    // One music source for the whole game; the music and sound buttons find it by name.
    if (!GameObject::FindIncludingInactive("BackgroundMusic")) {
        GameObject* music = GameObject::Create("BackgroundMusic");
        music->SetActive(false);
        auto* source = music->AddComponent<AudioSource>();
        source->clip = AudioClip::Load("Sounds/music_loop");
        source->loop = true;
        source->playOnAwake = true;
        source->ignoreListenerVolume = true;
        music->AddComponent<BackgroundMusic>();
        Object::DontDestroyOnLoad(music);
        music->SetActive(true);
    }
}

}  // namespace pondara
