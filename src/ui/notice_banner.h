#pragma once
// The strip at the top of the screen that shows the player's notices (a save that failed, a
// progress file that could not be read), one after the other, above every scene.
#include <deque>
#include <string>

#include "platform/object.h"

namespace pondara {

class Text;

class NoticeBanner : public Component {
public:
    // How long one notice stays, in real seconds.
    static constexpr float kShowSeconds = 6.0f;

    // The banner of the whole game, created once and kept across scenes.
    static NoticeBanner* Ensure();
    static NoticeBanner* instance;

    // The notice on screen ("" when none).
    const std::string& showing() const { return showing_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(const std::string& text);
    std::deque<std::string> queue_;
    std::string showing_;
    float left_ = 0;
    GameObject* strip_ = nullptr;
    Text* label_ = nullptr;
};

}  // namespace pondara
