#pragma once
// The board's seams to subsystems that live elsewhere: the in-level tutorial, sound, pooled
// effects, popups and advertisements. Each has a do-nothing default so the board plays on its own;
// the real components plug themselves in when they exist.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/ref.h"

namespace pondara {

class GameObject;
class Sprite;
class Transform;

namespace BoardArt {
// The picture a catalogue template shows (its own sprite), read once per path; null if none.
std::shared_ptr<Sprite> TemplateSprite(const std::string& path);
}  // namespace BoardArt

// The in-level tutorial as the board asks it (its component registers itself here while alive).
class TutorialLink {
public:
    virtual ~TutorialLink() = default;
    // Whether a tutorial is running in this level.
    virtual bool help() const = 0;
    virtual int step() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void HideOnSwapBack() = 0;

    static inline TutorialLink* current = nullptr;
};

namespace BoardSound {
// Plays one of the sound manager's clips or event operations by its name ("SwapAudio",
// "UIPopupWin", "SoundFish_3" ...). Until a player is installed nothing plays.
void Play(std::string_view name);
// Where the names go: the interface installs the sound manager here; tests replace it.
void SetPlayer(std::function<void(std::string_view)> player);
}  // namespace BoardSound

namespace BoardEffects {
// An effect from the pooled spawner at a world position; `lifetime` below 0 keeps the effect's own
// (without a spawner, an instance of the template removed after a second). Null when missing.
GameObject* Spawn(const std::string& path, Vec3 worldPosition, Transform* parent = nullptr, float lifetime = -1.f);
void SetSpawner(std::function<GameObject*(const std::string&, Vec3, Transform*, float)> spawner);
}  // namespace BoardEffects

class Component;

// An opener of one of the level's popups, found afterwards by its name + "(Clone)".
struct BoardPopup {
    std::string name;       // "TargetPopup", "WinPopup", ...
    Ref<Component> opener;  // the scene's opener, when the popup's template exists
    bool empty() const { return name.empty(); }
};

namespace BoardPopups {
// Opens the popup through the installed handler; without one, a stand-in (below).
void Open(const BoardPopup& popup);
// Closes the open popup called `cloneName` ("TargetPopup(Clone)") if there is one.
void Close(const std::string& cloneName);
// The interface's popup machinery plugs in here.
void SetHandlers(std::function<void(const BoardPopup&)> open, std::function<void(const std::string&)> close);
// A plain object named "<name>(Clone)" that can be found and closed by name.
void OpenStandIn(const BoardPopup& popup);
}  // namespace BoardPopups

// Advertisements as the end of a level asks for them; nothing is shown until a service plugs in.
class AdsLink {
public:
    virtual ~AdsLink() = default;
    virtual void ShowInterstitial() = 0;
    virtual void ShowBanner() = 0;

    static inline AdsLink* current = nullptr;
};

// The skeletal animation of a piece's colour child: "animation" once when touched, stopped when a
// fixed piece is touched.
namespace BoardAnimation {
void Play(GameObject* child, const std::string& name, bool loop);
void Clear(GameObject* child);
}  // namespace BoardAnimation

// Whether this frame's pointer press landed on a button (the board then leaves it alone).
namespace BoardPointer {
bool OverUI();
void SetOverUITest(std::function<bool()> test);
}  // namespace BoardPointer

}  // namespace pondara
