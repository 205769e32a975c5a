/*
 * Follows popups from opening to removal: a PopupOpener copies a template under the canvas, the
 * Popup puts a dimming background right behind it, and Close fades and removes both. Tests move
 * time on with Engine::Advance and look at scales, opacity, animator states and the order of the
 * canvas's children. That order is what puts a background over the things behind it and under its
 * own popup. Popups may come from code or from JSON data, and both must behave alike.
 */
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/widgets_fixture.h"
#include "ui/popup.h"
#include "ui/register.h"

namespace pondara {
namespace {

using testing::UiTest;

class PopupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterUi();
        // The function builds the popup's parts on the object it is given: a 600 by 800 rectangle,
        // a picture, the animator and the Popup itself.
        Templates::Register("Prefabs/Test/LosePopup", [](GameObject& go) {
            RectTransform::Of(&go)->SetSizeDelta({600, 800});
            go.AddComponent<Image>();
            go.AddComponent<Animator>("Popup");
            go.AddComponent<Popup>();
        });
        // No animator, for the case where a popup has nothing to play.
        Templates::Register("Prefabs/Test/Plain", [](GameObject& go) { go.AddComponent<Popup>(); });
        opener = GameObject::Create("LoseOpener")->AddComponent<PopupOpener>();
        opener->popupPrefab = Templates::Load("Prefabs/Test/LosePopup");
    }
    void TearDown() override {
        UiTest::TearDown();
        // The next test registers its templates again and must not be handed copies loaded by this
        // one.
        Templates::ClearCache();
    }
    // Null when the popup has no background or it is already gone, so callers assert on the result
    // before using it.
    static Image* BackgroundImage(GameObject* popup) {
        GameObject* bg = popup->GetComponent<Popup>()->m_background.get();
        return bg ? bg->GetComponent<Image>() : nullptr;
    }
    PopupOpener* opener = nullptr;
};

TEST_F(PopupTest, OpenPutsTheCopyUnderTheCanvasOverAFadingBackground) {
    GameObject* popup = opener->OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name, "LosePopup(Clone)");
    EXPECT_EQ(GameObject::Find("LosePopup(Clone)"), popup) << "other code finds it by this name";
    EXPECT_EQ(popup->parentObject(), canvas);
    // Checked before any frame has run: starting at full size would show the popup for a moment
    // before it shrank and grew.
    EXPECT_EQ(popup->transform().localScale.x, 0) << "the opening animation starts from nothing";
    EXPECT_TRUE(popup->GetComponent<Animator>()->IsInState("Open"));

    Image* bg = BackgroundImage(popup);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->gameObject()->name, "PopupBackground");
    EXPECT_EQ(bg->gameObject()->parentObject(), canvas);
    EXPECT_EQ(bg->transform().GetSiblingIndex(), popup->transform().GetSiblingIndex() - 1) << "right behind the popup";
    ASSERT_TRUE(bg->sprite && bg->sprite->isSolid);
    EXPECT_EQ(bg->sprite->solidColor, (Color{10 / 255.f, 10 / 255.f, 10 / 255.f, 0.6f}));
    EXPECT_EQ(bg->rectTransform()->size(), canvas->GetComponent<Canvas>()->size()) << "covers the whole canvas";
    EXPECT_EQ(bg->transform().localScale, Vec3::one());

    // The multiplier fades 0 → 1 in 0.4 s; the pixel's own 0.6 makes the end 60 % opaque.
    EXPECT_EQ(bg->alphaMultiplier, 0);
    // Half of the 0.4 s fade, hence about 0.5; the tolerance covers the frame or so by which the
    // start may shift.
    Engine::Advance(0.2);
    EXPECT_NEAR(bg->alphaMultiplier, 0.5f, 0.05f);
    // One frame beyond 0.4 s in total, so the end value must be reached exactly and not merely
    // approached.
    Engine::Advance(0.2 + 1.0 / 60);
    EXPECT_FLOAT_EQ(bg->alphaMultiplier, 1.f);
    EXPECT_NEAR(popup->transform().localScale.x, 1.f, 1e-4f) << "opened to full size";
}

TEST_F(PopupTest, CloseAnimatesFadesAndRemovesBothHalfASecondLater) {
    GameObject* popup = opener->OpenPopup();
    // Lets the opening finish, so that Close starts from a popup at rest in Open.
    Engine::Advance(1.0);
    Image* bg = BackgroundImage(popup);
    // Both objects are destroyed during the test. The Refs can be asked about that safely, while
    // the raw pointers may not be touched after it.
    Ref<GameObject> popupRef = popup, bgRef = bg->gameObject();
    popup->GetComponent<Popup>()->Close();
    auto* animator = popup->GetComponent<Animator>();
    EXPECT_TRUE(animator->IsInState("Close"));
    Engine::Advance(0.1);
    EXPECT_NEAR(bg->alphaMultiplier, 0.5f, 0.05f) << "the background fades out in 0.2 s";
    // 0.22 s since Close, just past the background's 0.2 s fade.
    Engine::Advance(0.12);
    EXPECT_FLOAT_EQ(bg->alphaMultiplier, 0.f);
    Engine::Advance(0.1);
    EXPECT_TRUE(animator->IsInState("Closed")) << "after its 0.3 s the close animation rests in Closed";
    EXPECT_NEAR(popup->transform().localScale.x, 0.f, 1e-4f);
    // Brings the total from 0.32 s to 0.45 s, shortly before the removal at 0.5 s.
    Engine::Advance(0.45 - 0.32);
    EXPECT_TRUE(popupRef && bgRef) << "still there at 0.45 s";
    // About 0.53 s in total: the two extra frames leave room for the timer and the destruction to
    // take effect.
    Engine::Advance(0.05 + 2.0 / 60);
    EXPECT_FALSE(popupRef);
    EXPECT_FALSE(bgRef);
    EXPECT_EQ(GameObject::Find("LosePopup(Clone)"), nullptr);
}

// The closing animation starts only from Open. Removal runs on its own timer, so a popup whose
// animator is elsewhere, or absent, still goes away.
TEST_F(PopupTest, ClosingOutsideTheOpenStatePlaysNothingButStillRemoves) {
    struct Case {
        const char* name;
        const char* prefab;
        const char* state;  // state to put the animator in first, if any
    };
    for (const Case& c : {Case{"animator in Closed", "Prefabs/Test/LosePopup", "Closed"},
                          Case{"no animator at all", "Prefabs/Test/Plain", nullptr}}) {
        SCOPED_TRACE(c.name);
        opener->popupPrefab = Templates::Load(c.prefab);
        GameObject* popup = opener->OpenPopup();
        ASSERT_NE(popup, nullptr);
        auto* animator = popup->GetComponent<Animator>();
        if (c.state) {
            // The opening has to be over first, or it could still be changing the state and the
            // scale set below.
            Engine::Advance(0.5);
            animator->Play(c.state);
        }
        // Forced to full size so that a closing animation would be visible as a smaller scale.
        popup->transform().localScale = {1, 1, 1};
        Ref<GameObject> popupRef = popup, bgRef = popup->GetComponent<Popup>()->m_background;
        popup->GetComponent<Popup>()->Close();
        if (animator) {
            // c.state is null only in the case without an animator, so this comparison does not
            // meet a null name.
            EXPECT_EQ(animator->currentStateName(), c.state);
        }
        Engine::Advance(0.3);
        EXPECT_EQ(popup->transform().localScale.x, 1.f) << "no closing animation";
        Engine::Advance(0.2 + 2.0 / 60);
        EXPECT_FALSE(popupRef);
        EXPECT_FALSE(bgRef);
    }
}

TEST_F(PopupTest, EveryOpenPopupHasItsOwnBackgroundRightBehindIt) {
    // An ordinary element created first, to show that backgrounds go behind their popup and not to
    // the bottom of the canvas.
    Ui::CreateImage("Hud", &canvas->transform(), nullptr, {100, 100});
    GameObject* first = opener->OpenPopup();
    auto* second = GameObject::Create("ShopOpener")->AddComponent<PopupOpener>();
    second->popupPrefab = Templates::Load("Prefabs/Test/LosePopup");
    GameObject* other = second->OpenPopup();
    std::vector<std::string> names;
    // Children are listed from back to front, so the names give the stacking order.
    for (const auto& child : canvas->children()) names.push_back(child->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Hud", "PopupBackground", "LosePopup(Clone)", "PopupBackground",
                                               "LosePopup(Clone)"}));
    for (GameObject* p : {first, other}) {
        GameObject* bg = p->GetComponent<Popup>()->m_background.get();
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->transform().GetSiblingIndex() + 1, p->transform().GetSiblingIndex());
    }
    EXPECT_NE(first->GetComponent<Popup>()->m_background.get(), other->GetComponent<Popup>()->m_background.get());

    // Closing the lower one leaves the upper one and its background alone.
    first->GetComponent<Popup>()->Close();
    // Past the half second after which a closed popup is removed.
    Engine::Advance(0.6);
    names.clear();
    for (const auto& child : canvas->children()) names.push_back(child->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Hud", "PopupBackground", "LosePopup(Clone)"}));
    // Both popups have the same name, so only the pointer can tell that the right one survived.
    EXPECT_EQ(canvas->transform().GetChild(2)->gameObject(), other);
}

TEST_F(PopupTest, TheBackgroundStopsTouchesMeantForWhatIsBehindIt) {
    int behind = 0;
    // Created before the popup, so the popup's background lies over it.
    auto* hud = Ui::CreateButton("Pause", &canvas->transform(), "", {100, 100}, {300, 500});
    hud->AddListener([&] { ++behind; });
    opener->OpenPopup();
    Engine::Advance(0.5);
    // Aimed at the button's own position; the touch has to end at the popup or its background.
    Tap(Px(300, 500));
    EXPECT_EQ(behind, 0);
}

TEST_F(PopupTest, ADataDefinedTemplateWorksLikeACodedOne) {
    // The opener keeps only the address of this prefab, so it must live until the last OpenPopup
    // call that uses it.
    Prefab prefab;
    prefab.path = "Prefabs/Test/ShopPopup";
    prefab.name = "ShopPopup";
    prefab.data = nlohmann::json::parse(R"({
        "components": [
            {"type": "RectTransform", "size": [600, 700]},
            {"type": "Image", "color": [1, 1, 1, 1]},
            {"type": "Animator", "controller": "Popup"},
            {"type": "Popup", "backgroundColor": [0, 0, 0.2, 0.5]}
        ],
        "children": [{"name": "Close", "components": [{"type": "Image"}, {"type": "AnimatedButton"}]}]
    })");
    opener->popupPrefab = &prefab;
    GameObject* popup = opener->OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name, "ShopPopup(Clone)");
    EXPECT_EQ(popup->GetComponents<RectTransform>().size(), 1u) << "one rectangle even when named after a graphic";
    EXPECT_EQ(popup->GetComponent<RectTransform>()->size(), (Vec2{600, 700}));
    EXPECT_TRUE(popup->GetComponent<Animator>()->IsInState("Open"));
    Image* bg = BackgroundImage(popup);
    ASSERT_NE(bg, nullptr);
    // The colour from the data replaces the dark grey used when a template names none.
    EXPECT_EQ(bg->sprite->solidColor, (Color{0, 0, 0.2f, 0.5f}));
    EXPECT_NE(popup->transform().Find("Close"), nullptr);
    popup->GetComponent<Popup>()->Close();
    Engine::Advance(0.6);
    EXPECT_EQ(GameObject::Find("ShopPopup(Clone)"), nullptr);
}

TEST_F(PopupTest, MissingTemplateOrCanvasIsLoggedNotFatal) {
    // Old lines are dropped so that the checks find only what this test caused.
    Debug::ClearLines();
    opener->popupPrefab = nullptr;
    EXPECT_EQ(opener->OpenPopup(), nullptr);
    EXPECT_TRUE(Debug::HasLine("no popup template"));

    Object::DestroyImmediate(canvas);
    opener->popupPrefab = Templates::Load("Prefabs/Test/LosePopup");
    // With the remembered canvas cleared, the opener has to look for one by name, and finds none.
    opener->m_canvas = nullptr;
    GameObject* popup = opener->OpenPopup();
    // Without a canvas the popup is still created, and closing it must clean it up in the same
    // way.
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Debug::HasLine("no object named \"Canvas\""));
    popup->GetComponent<Popup>()->Close();
    Engine::Advance(0.6);
    EXPECT_EQ(GameObject::Find("LosePopup(Clone)"), nullptr);
}

}  // namespace
}  // namespace pondara
