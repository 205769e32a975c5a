#pragma once
// Pieces every scene's panels and popups are built from: the palette, the framed panel with its
// ribbon, labels, pictures and picture buttons, and the lookups every popup makes (the level
// played, the click).
#include <functional>
#include <string>

#include "platform/graphics.h"
#include "platform/math.h"
#include "platform/object.h"

namespace pondara {

class AnimatedButton;
class Image;
class Text;

namespace PopupKit {

// Dark ink for words on the light panels.
inline const Color kInk = Color::Rgb(32, 52, 92);
inline const Color kOutline = Color::Rgb(20, 40, 80);

// The frame's picture is 802 × 912; the popups keep its proportions.
constexpr float kFrameWidth = 600.f;
constexpr float kFrameHeight = kFrameWidth * 912.f / 802.f;

// A bold label: white with the outline, or (InkLabel) plain dark ink for the light panels.
Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box, Vec2 position,
            Vec2 anchor = {0.5f, 0.5f});
Text* InkLabel(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box, Vec2 position,
               Vec2 anchor = {0.5f, 0.5f});
Image* Picture(const std::string& name, Transform* parent, const std::string& image, Vec2 size, Vec2 position);

// The popup's root: sized, centred on the canvas, animated open and closed.
void PopupRoot(GameObject& go, Vec2 size);
// A frame with a ribbon carrying the title; returns the frame's transform.
Transform* Frame(GameObject& go, const std::string& title, float height = kFrameHeight, float width = kFrameWidth);

// A picture that springs when pressed; `handler` may be empty (listeners added later).
AnimatedButton* PictureButton(const std::string& name, Transform* parent, const std::string& image, Vec2 size,
                              Vec2 position, std::function<void()> handler, Vec2 anchor = {0.5f, 0.5f});
AnimatedButton* WideButton(const std::string& name, Transform* parent, const std::string& image, Vec2 position,
                           std::function<void()> handler);
AnimatedButton* RoundButton(const std::string& name, Transform* parent, const std::string& image, Vec2 position,
                            std::function<void()> handler);

// A handler that calls `method` on the component `T` of `go`, if it is still there.
template <class T>
std::function<void()> On(GameObject& go, void (T::*method)()) {
    return [ref = Ref<T>(go.GetComponent<T>()), method] {
        if (T* c = ref.get()) (c->*method)();
    };
}
template <class T, class A>
std::function<void()> On(GameObject& go, void (T::*method)(A), A arg) {
    return [ref = Ref<T>(go.GetComponent<T>()), method, arg] {
        if (T* c = ref.get()) (c->*method)(arg);
    };
}

int CurrentLevel();
void ClickSound();
void CoinPaySound();
// Shows the inactive loading cover tagged "Splash" (the first one, active or not).
void ShowLoadingCover();
// Closes the open popup called `cloneName` if there is one.
void ClosePopupNamed(const std::string& cloneName);
// Opens the popup template "Prefabs/UI/<name>" over the canvas; null when it does not exist.
GameObject* OpenPopupTemplate(const std::string& name);

}  // namespace PopupKit
}  // namespace pondara
