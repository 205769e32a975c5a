/*
 * The shared parts from which popups are built in code: labels, pictures, buttons and the framed
 * root, along with small helpers for sounds, the loading cover and opening or closing popups by
 * name. A builder starts with PopupRoot or Frame, which give the object the Animator and Popup
 * that opening and closing rely on, then hangs its parts on the root. The helpers look up their
 * objects at each call and keep nothing between calls.
 */
#include "ui/popup_kit.h"

#include "level/level_loader.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "ui/animated_button.h"
#include "ui/audio_manager.h"
#include "ui/popup.h"

namespace pondara::PopupKit {

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box, Vec2 position,
            Vec2 anchor) {
    Text* label = Ui::CreateText(name, parent, text, size, box, position, anchor);
    label->color = Color::White();
    label->bold = true;
    label->outlineColor = kOutline;
    label->outlineWidth = 3;
    return label;
}

Text* InkLabel(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box, Vec2 position,
               Vec2 anchor) {
    Text* label = Ui::CreateText(name, parent, text, size, box, position, anchor);
    label->color = kInk;
    label->bold = true;
    return label;
}

Image* Picture(const std::string& name, Transform* parent, const std::string& image, Vec2 size, Vec2 position) {
    Image* picture = Ui::CreateImage(name, parent, image, size, position);
    picture->preserveAspect = true;
    // Decoration only: it must not catch presses meant for a button beneath it.
    picture->raycastTarget = false;
    return picture;
}

// Centres the popup on its parent at a fixed size. Popup::Close looks for the Animator on this
// same object, so both belong on the root and not on a child.
void PopupRoot(GameObject& go, Vec2 size) {
    RectTransform* rt = RectTransform::Of(&go);
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    go.transform().localPosition = {};
    go.AddComponent<Animator>("Popup");
    go.AddComponent<Popup>();
}

Transform* Frame(GameObject& go, const std::string& title, float height, float width) {
    PopupRoot(go, {width, height});
    auto* frame = go.AddComponent<Image>();
    frame->sprite = Sprites::Load("Art/UI/popup_frame");
    Transform* root = &go.transform();
    // The ribbon's picture is five times as wide as high and stands out 20 px on either side.
    const float ribbon = width + 40;
    // For a width of 600 the ribbon is 640 by 128. Its centre lies 20 below the frame's top edge,
    // so it rises 44 above it.
    Picture("Ribbon", root, "Art/UI/popup_ribbon", {ribbon, ribbon * 0.2f}, {0, height * 0.5f - 20});
    Label("Title", root, title, 50, {width - 100, 80}, {0, height * 0.5f - 14});
    return root;
}

// Unlike Picture, it leaves the image's raycastTarget alone, as the button needs the image to
// receive presses. Size is the box, within which the picture keeps its own proportions.
AnimatedButton* PictureButton(const std::string& name, Transform* parent, const std::string& image, Vec2 size,
                              Vec2 position, std::function<void()> handler, Vec2 anchor) {
    GameObject* go = Ui::CreateElement(name, parent, size, position, anchor);
    auto* picture = go->AddComponent<Image>();
    picture->sprite = Sprites::Load(image);
    picture->preserveAspect = true;
    go->AddComponent<Animator>("Button");
    auto* button = go->AddComponent<AnimatedButton>();
    // An empty handler is not added; the caller can attach a listener to the returned button
    // instead.
    if (handler) button->AddListener(std::move(handler));
    return button;
}

AnimatedButton* WideButton(const std::string& name, Transform* parent, const std::string& image, Vec2 position,
                           std::function<void()> handler) {
    return PictureButton(name, parent, image, {280, 103}, position, std::move(handler));
}

AnimatedButton* RoundButton(const std::string& name, Transform* parent, const std::string& image, Vec2 position,
                            std::function<void()> handler) {
    return PictureButton(name, parent, image, {110, 110}, position, std::move(handler));
}

// Gives 0 when no loader exists.
int CurrentLevel() { return LevelLoader::instance ? LevelLoader::instance->level : 0; }

void ClickSound() {
    if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
}

void CoinPaySound() {
    if (AudioManager* audio = AudioManager::instance) audio->CoinPayAudio();
}

void ShowLoadingCover() {
    // The cover may be switched off while it waits, so the search has to include inactive objects.
    if (GameObject* cover = GameObject::FindWithTagIncludingInactive("Splash")) cover->SetActive(true);
}

// Takes the name of the copy, such as "LosePopup(Clone)", not that of the template. Does nothing
// when no such object is found or it has no Popup.
void ClosePopupNamed(const std::string& cloneName) {
    GameObject* go = GameObject::Find(cloneName);
    if (Popup* popup = go ? go->GetComponent<Popup>() : nullptr) popup->Close();
}

// Opens a popup without an opener placed in the scene: a temporary one is made, used once and
// destroyed. Returns null when the template is missing or could not be instantiated, so callers
// should check the result.
GameObject* OpenPopupTemplate(const std::string& name) {
    std::string path = "Prefabs/UI/" + name;
    if (!Templates::Exists(path)) {
        Debug::LogError("No popup template " + path);
        return nullptr;
    }
    // The opener lives on the canvas so that it goes with the scene.
    GameObject* canvas = GameObject::Find("Canvas");
    GameObject* holder = GameObject::Create(name + " Opener", canvas ? &canvas->transform() : nullptr);
    auto* opener = holder->AddComponent<PopupOpener>();
    opener->popupPrefab = Templates::Load(path);
    GameObject* popup = opener->OpenPopup();
    // The popup hangs on the canvas rather than on the holder, so it outlives it.
    Object::Destroy(holder);
    return popup;
}

}  // namespace pondara::PopupKit
