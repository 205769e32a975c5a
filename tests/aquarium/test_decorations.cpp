// Seaweed and shells: where they start, the zoom buttons' limits, breathing, and the tall-screen
// components that also run at start.
#include <gtest/gtest.h>

#include "aquarium/constant_data.h"
#include "aquarium/decorations.h"
#include "aquarium/tall_screen_fit.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/player_prefs.h"
#include "support/temp_dir.h"

namespace pondara {
namespace {

class Decorations : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Application::SetPersistentDataPath(dir.path());
        Graphics::SetHeadlessSize(720, 1280);
        GameObject::Create("Main Camera")->AddComponent<Camera>()->orthographicSize = 8;
        Debug::ClearLines();
    }
    void TearDown() override {
        Engine::Reset();
        // The tall-screen test leaves another size behind, so the usual one is put back for
        // whatever runs next in the same process.
        Graphics::SetHeadlessSize(720, 1280);
    }
    // A seaweed as the scene builds it: panel (three buttons) as child 0, then its picture.
    ScaleRongReuControl* Seaweed(const std::string& name, Vec3 at, float scale = 20) {
        GameObject* go = GameObject::Create(name);
        // Stays inactive until the caller has set saved positions and fields; the caller must
        // activate it and run a frame before Start's results can be checked.
        go->SetActive(false);
        go->tag = ScaleRongReuControl::kTag;
        go->transform().localPosition = at;
        go->transform().localScale = {scale, scale, 1};
        GameObject* panel = GameObject::Create("Panel", &go->transform());
        // The order matters: the component takes its zoom in, zoom out and close buttons from the
        // panel's children as they are created here.
        for (const char* b : {"ZoomIn", "ZoomOut", "Close"}) GameObject::Create(b, &panel->transform());
        GameObject::Create("Picture", &go->transform());
        auto* c = go->AddComponent<ScaleRongReuControl>();
        return c;
    }
    test::TempDir dir;
};

TEST_F(Decorations, StartTakesThePanelAndRestoresOnlyItsOwnEntry) {
    // Two entries joined by |, each a name and three coordinates: Rong1 belongs at (1.5, -2.25, 0)
    // and Oc2 at (3, 3, 0). Rong2 has none.
    PlayerPrefs::SetString(ConstantData::SAVEPOSITION_HOCA, "Rong1:1.5!-2.25!0|Oc2:3!3!0");
    ScaleRongReuControl* a = Seaweed("Rong1", {0, 0, 0});
    ScaleRongReuControl* b = Seaweed("Rong2", {4, 4, 0});
    GameObject* shell = GameObject::Create("Oc2");
    shell->SetActive(false);
    shell->AddComponent<OcSoController>();
    // All three start in the same frame and read the same string, so each has to pick out its own
    // entry.
    for (auto* o : {a->gameObject(), b->gameObject(), shell}) o->SetActive(true);
    Engine::Tick(1 / 60.0);
    EXPECT_EQ(a->transform().position(), (Vec3{1.5f, -2.25f, 0}));
    EXPECT_EQ(b->transform().position(), (Vec3{4, 4, 0}));  // no entry: where the scene put it
    EXPECT_EQ(shell->transform().position(), (Vec3{3, 3, 0}));
    EXPECT_EQ(a->PanelControlRong->name, "Panel");
    EXPECT_EQ(a->ZoomInBtn->name, "ZoomIn");
    EXPECT_EQ(a->ZoomOutBtn->name, "ZoomOut");
    EXPECT_EQ(a->CloseBtn->name, "Close");
    EXPECT_EQ(a->ValueCurrentOnStart, 20.f);
    // The breathing target is 2 above the starting scale of 20 on x and y, while z stays at 1.
    EXPECT_EQ(a->newScale, (Vec3{22, 22, 1}));
    // The pointer events need a raycaster; the first seaweed puts one on the camera.
    EXPECT_EQ(GameObject::FindObjectsOfType<Physics2DRaycaster>().size(), 1u);
}

TEST_F(Decorations, ALoneEntryOfAnotherItemOrABrokenOneLeavesItInPlace) {
    // An entry for another item is normal and stays silent. The other three are logged: a
    // coordinate that is no number, two coordinates instead of three, and a name with no position
    // at all.
    struct Case {
        const char* saved;
        bool logged;
    } cases[] = {{"Rong9:1!1!0", false}, {"Rong1:x!1!0", true}, {"Rong1:1!1", true}, {"Rong1", true}};
    for (const Case& c : cases) {
        // Each case needs a fresh scene, because the position is restored when an object starts
        // and an earlier Rong1 must not linger.
        Engine::Reset();
        GameObject::Create("Main Camera")->AddComponent<Camera>();
        // Without this, a line logged by one case would also count for the next.
        Debug::ClearLines();
        PlayerPrefs::SetString(ConstantData::SAVEPOSITION_HOCA, c.saved);
        ScaleRongReuControl* a = Seaweed("Rong1", {2, -3, 0});
        a->gameObject()->SetActive(true);
        Engine::Tick(1 / 60.0);
        EXPECT_EQ(a->transform().position(), (Vec3{2, -3, 0})) << c.saved;
        EXPECT_EQ(Debug::HasLine("unreadable saved position"), c.logged) << c.saved;
    }
}

TEST_F(Decorations, ZoomButtonsKeepToTheirLimits) {
    ScaleRongReuControl* a = Seaweed("Rong1", {0, 0, 0});
    a->gameObject()->SetActive(true);
    Engine::Tick(1 / 60.0);
    // Set after the first frame, since Start fills in the starting value itself. With start 20,
    // maximum change 10 and step 5 the scale stays within 10 and 30: zooming in works up to 20 +
    // 10 - 5 = 25, zooming out down to 20 - 10 + 5 = 15.
    a->ValueCurrentOnStart = 20;
    a->ValueMaxScale = 10;
    a->ValueZoomInZoomOut = 5;
    struct Step {
        const char* button;
        float before, after;
    } steps[] = {
        {"in", 20, 25},  {"in", 25, 30},  {"in", 30, 30},                                     // allowed while ≤ 25
        {"out", 30, 25}, {"out", 25, 20}, {"out", 20, 15}, {"out", 15, 10}, {"out", 10, 10},  // while ≥ 15
        {"in", 10, 15},
    };
    a->ValueScaleCurrent = 20;
    for (const Step& s : steps) {
        // The steps form a chain, each starting from the previous result, so a mismatch here ends
        // the test.
        ASSERT_EQ(a->ValueScaleCurrent, s.before) << s.button;
        a->buttonCallBack(std::string(s.button) == "in" ? a->ZoomInBtn.get() : a->ZoomOutBtn.get());
        EXPECT_EQ(a->ValueScaleCurrent, s.after) << s.button << " from " << s.before;
    }
    a->PanelControlRong->SetActive(true);
    a->buttonCallBack(a->CloseBtn.get());
    EXPECT_FALSE(a->PanelControlRong->activeSelf());
    a->buttonCallBack(nullptr);  // nothing happens
    a->buttonCallBack(a->gameObject());
    // Null and an object that is none of the buttons leave the value where the last step put it.
    EXPECT_EQ(a->ValueScaleCurrent, 15);
}

TEST_F(Decorations, BreathingSwingsForEverGrowingFirst) {
    ScaleRongReuControl* a = Seaweed("Rong1", {0, 0, 0});
    a->speed = 2;
    a->gameObject()->SetActive(true);
    Engine::Tick(1 / 60.0);
    int turns = 0;
    // The flag is false while the seaweed grows and true while it shrinks. After a flip, the old
    // value therefore tells which end was just reached: false means 22, true means 20.
    bool last = a->isZoomIn;
    float first = a->transform().localScale.x;
    EXPECT_FALSE(a->isZoomIn);
    Engine::Tick(1 / 60.0);
    EXPECT_GT(a->transform().localScale.x, first) << "grows first";
    // 1800 frames are 30 seconds of game time.
    for (int i = 0; i < 60 * 30; ++i) {
        Engine::Tick(1 / 60.0);
        float x = a->transform().localScale.x;
        // The small margin allows for float rounding at either end of the swing.
        ASSERT_GE(x, 20.f - 1e-4f);
        ASSERT_LE(x, 22.f + 1e-4f);
        if (a->isZoomIn != last) {
            ++turns;
            // A swing ends on its target, not one frame short of it.
            EXPECT_NEAR(x, last ? 20.f : 22.f, 1e-4f);
            last = a->isZoomIn;
        }
    }
    // The path from (20, 20) to (22, 22) is about 2.83 long, which takes 1.41 s at speed 2. Thirty
    // seconds hold about 21 such swings, so 20 leaves a little room.
    EXPECT_GE(turns, 20);  // 1.4 s per swing: 2 units on both axes at 2 per second
}

TEST_F(Decorations, TallScreensWidenTheCameraAndScaleThePanel) {
    // Height over width decides: 1920 / 1080 is 1.78 and changes nothing, 2160 / 1080 is 2 and
    // 2340 / 1080 is 2.17, each with its own camera size and panel scale. The landscape screen
    // also stays unchanged.
    struct Case {
        int w, h;
        float camera;
        float panel;
        const char* log;
    } cases[] = {
        {1080, 1920, 8, 1, nullptr},
        {1080, 2160, 8.95f, 75, "Xiaomi mobile"},
        {1080, 2340, 9.8f, 88.01372f, "Oppo mobile"},
        {1920, 1080, 8, 1, nullptr},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Debug::ClearLines();
        // The size has to be set before the frame in which the two components read it.
        Graphics::SetHeadlessSize(c.w, c.h);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->AddComponent<Camera>()->orthographicSize = 8;
        auto* fit = cam->AddComponent<XiaomiControlCamera>();
        GameObject* panel = GameObject::Create("Panel");
        panel->AddComponent<Win_Xiaomi>();
        Engine::Tick(1 / 60.0);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(cam->GetComponent<Camera>()->orthographicSize, c.camera);
        // The component's own field keeps 8 even when the camera beside it was widened.
        EXPECT_EQ(fit->orthographicSize, 8.f);
        EXPECT_EQ(panel->transform().localScale, (Vec3{c.panel, c.panel, c.panel}));
        EXPECT_TRUE(Debug::HasLine("unitsPerPixel"));
        // A null log expects neither message, and each tall screen also rules out the other one's
        // message.
        EXPECT_EQ(Debug::HasLine("Xiaomi mobile"), c.log && std::string(c.log) == "Xiaomi mobile");
        EXPECT_EQ(Debug::HasLine("Oppo mobile"), c.log && std::string(c.log) == "Oppo mobile");
    }
}

}  // namespace
}  // namespace pondara
