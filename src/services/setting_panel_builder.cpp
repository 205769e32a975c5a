/*
 * Builds the settings button and the panel under it, and wires them to a SettingPanel and a
 * SocialControl. The root is kept inactive while the components are added and their references
 * filled with the objects made here, and it is activated last. Small helpers make the repeated
 * pieces: rows, notice marks and the two switches. The handlers that act on either component hold
 * a Ref to it, so a press after it is gone does not reach it.
 */
#include "services/setting_panel_builder.h"

#include "platform/animator.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "services/setting_panel.h"
#include "services/social_control.h"
#include "ui/animated_button.h"
#include "ui/music_button.h"
#include "ui/popup_kit.h"
#include "ui/scene_transition.h"
#include "ui/sound_button.h"
#include "ui/sprite_swapper.h"

namespace pondara {

namespace {

using PopupKit::kInk;

constexpr float kRowWidth = 400, kRowHeight = 96, kRowPitch = 108;

// The mark starts hidden; SettingPanel::CheckNoticeSetting decides when it shows. It takes no
// touches, so it does not block the button or row it lies on.
GameObject* NoticeMark(Transform* parent, Vec2 position, Vec2 anchor) {
    Image* mark = Ui::CreateImage("Notice", parent, "Art/UI/count_badge", {34, 34}, position, anchor);
    mark->raycastTarget = false;
    Text* bang = Ui::CreateText("Text", &mark->transform(), "!", 24, {30, 30}, {0, 1});
    bang->bold = true;
    mark->gameObject()->SetActive(false);
    return mark->gameObject();
}

// One entry of the panel: its row, an icon and a caption; returns the row's transform.
Transform* Row(const std::string& name, Transform* panel, int index, const std::string& icon,
               const std::string& caption) {
    // Rows go down from the panel's top edge: index 0 sits at -28, index 2 at -28 - 216 = -244,
    // index 5 at -568. With a pitch of 108 and a height of 96, 12 units stay free between them.
    float y = -28 - kRowPitch * static_cast<float>(index);
    Image* row = Ui::CreateImage(name, panel, "Art/UI/settings_row", {kRowWidth, kRowHeight}, {0, y}, {0.5f, 1});
    // Off by default, so in the sound and music rows only the switch reacts; `entry` turns it on
    // for rows that are pressed as a whole.
    row->raycastTarget = false;
    Transform* r = &row->transform();
    // The caption starts at 30 in a row without an icon, and at 100 where the icon, 70 wide and
    // placed at 16, needs the room.
    float captionX = 30;
    if (!icon.empty()) {
        Image* picture = Ui::CreateImage("Icon", r, icon, {70, 70}, {16, 0}, {0, 0.5f});
        picture->preserveAspect = true;
        picture->raycastTarget = false;
        captionX = 100;
    }
    Text* text = Ui::CreateText("Caption", r, caption, 34, {220, 60}, {captionX, 0}, {0, 0.5f});
    text->alignment = TextStyle::Align::Left;
    text->color = kInk;
    text->bold = true;
    return r;
}

template <class Switch>
void AddSwitch(Transform* row, const std::string& name, const char* on, const char* off) {
    // The button is made with an empty handler, and the Switch component is added last, when the
    // swapper beside it already has both sprites.
    AnimatedButton* button = PopupKit::PictureButton(name, row, on, {84, 84}, {-14, 0}, {}, {1, 0.5f});
    GameObject* go = button->gameObject();
    auto* swapper = go->AddComponent<SpriteSwapper>();
    swapper->enabledSprite = Sprites::Load(on);
    swapper->disabledSprite = Sprites::Load(off);
    go->AddComponent<Switch>();
}

}  // namespace

SettingPanel* BuildSettingPanel(Transform* canvas, const SettingPanelEntries& entries) {
    GameObject* root = Ui::CreateElement("SettingPanel", canvas, {100, 100}, {-24, -130}, {1, 1});
    root->SetActive(false);  // wakes with its parts in place
    auto* panel = root->AddComponent<SettingPanel>();
    // Has to sit on the same object as the SettingPanel, because PlayHoca looks it up with
    // GetComponent and does not leave the scene without it.
    auto* toHome = root->AddComponent<SceneTransition>();
    toHome->scene = entries.homeScene;
    toHome->duration = 1.0f;
    toHome->isScenePlay = false;
    Ref<SettingPanel> self(panel);
    // Turns a SettingPanel method into a press handler that checks first whether the panel still
    // exists.
    auto call = [self](void (SettingPanel::*method)()) {
        return [self, method] {
            if (SettingPanel* p = self.get()) (p->*method)();
        };
    };

    AnimatedButton* button = PopupKit::PictureButton("SettingButton", &root->transform(), "Art/UI/button_settings",
                                                     {100, 100}, {0, 0}, call(&SettingPanel::OpenCloseSettingPanel));
    panel->_noticeSetting = NoticeMark(&button->transform(), {-2, -2}, {1, 1});

    // The panel hangs under the button, its right edge lined up with the screen's margin.
    const int rows = 6;
    // The height is 44 + 108 * 6 = 692. `rows` has to keep up with the indices used below (0 to
    // 5): a row at index 6 would start at -676, almost at the bottom edge.
    GameObject* box =
        Ui::CreateElement("Panel", &root->transform(), {kRowWidth + 40, 44 + kRowPitch * rows}, {0, -10}, {1, 0});
    RectTransform::Of(box)->SetPivot({1, 1});
    auto* frame = box->AddComponent<Image>();
    frame->sprite = Sprites::Load("Art/UI/panel_small");
    Transform* p = &box->transform();
    auto entry = [p](const std::string& name, int index, const std::string& icon, const std::string& caption,
                     std::function<void()> press) {
        Transform* row = Row(name, p, index, icon, caption);
        // The whole row takes the press.
        GameObject* go = row->gameObject();
        go->GetComponent<Image>()->raycastTarget = true;
        go->AddComponent<Animator>("Button");
        // AnimatedButton::Start looks for an Animator on its own object; with the one added above,
        // a press plays the "Pressed" motion instead of the scale tween.
        go->AddComponent<AnimatedButton>()->AddListener(std::move(press));
        return row;
    };
    // An entry that opens a popup of the map closes the panel first.
    auto thenOpen = [self](const std::function<void()>& open) {
        // `open` is copied into the handler, so it stays valid after the caller's `entries` is
        // gone.
        return [self, open] {
            // OpenCloseSettingPanel is a toggle, so it is called only while the panel is open; on
            // a closed panel it would open it.
            if (SettingPanel* s = self.get(); s && s->_checkOpenSetngPanel) s->OpenCloseSettingPanel();
            // The scene may leave an entry unset, and calling an empty std::function throws.
            if (open) open();
        };
    };
    Transform* wheel = entry("LuckySpinEntry", 0, "Art/UI/wheel", "Lucky wheel", thenOpen(entries.openLuckyWheel));
    panel->_imageNoticeLuckySpin = NoticeMark(wheel, {-24, 0}, {1, 0.5f});
    Transform* gift = entry("DailyGiftEntry", 1, "Art/UI/gift_box", "Daily gift", thenOpen(entries.openDailyGift));
    panel->_imageNoticeDaily = NoticeMark(gift, {-24, 0}, {1, 0.5f});
    AddSwitch<SoundButton>(Row("SoundRow", p, 2, "", "Sound"), "SoundButton", "Art/UI/button_sound_on",
                           "Art/UI/button_sound_off");
    AddSwitch<MusicButton>(Row("MusicRow", p, 3, "", "Music"), "MusicButton", "Art/UI/button_music_on",
                           "Art/UI/button_music_off");
    entry("AquariumEntry", 4, "Art/Aquarium/koi_1_icon", "Aquarium", call(&SettingPanel::PlayHoca));
    // The social login: the row's icon becomes the player's picture.
    Transform* social = entry("SocialLoginButton", 5, "Art/UI/button_play", "Log in", {});
    auto* control = social->gameObject()->AddComponent<SocialControl>();
    // "Icon" and "Caption" are the names Row gives its children. The icon exists only because this
    // row was given an icon path; with an empty one there would be no object here to take the
    // Image from.
    control->userPicture = social->Find("Icon")->gameObject()->GetComponent<Image>();
    control->loginButton = social->gameObject()->GetComponent<AnimatedButton>();
    control->caption = social->Find("Caption")->gameObject()->GetComponent<Text>();
    Ref<SocialControl> login(control);
    // Added now because the row, made with an empty handler, had to exist before the SocialControl
    // could be put on it.
    control->loginButton.get()->AddListener([login] {
        if (SocialControl* c = login.get()) c->SocialLogin();
    });
    AnimatedButton* logout = PopupKit::PictureButton("LogoutButton", social, "Art/UI/button_close", {64, 64}, {-18, 0},
                                                     [login] {
                                                         if (SocialControl* c = login.get()) c->SocialLogout();
                                                     },
                                                     {1, 0.5f});
    // Hidden until DealWithSocialMenus finds a user logged in.
    logout->gameObject()->SetActive(false);
    control->logoutButton = logout->gameObject();
    // Closed at first, in step with _checkOpenSetngPanel, which starts false; if the two differed,
    // the first press would do the wrong half of the toggle.
    box->SetActive(false);
    panel->_settingPanel = box;

    // Only now are the references set. SettingPanel::Start shows the marks through Show, which
    // skips an empty reference silently, so waking earlier could lose a notice.
    root->SetActive(true);
    return panel;
}

}  // namespace pondara
