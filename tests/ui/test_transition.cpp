/*
 * Checks scene changes that go through Transition, started by LoadLevel directly or by a
 * SceneTransition component, and reloads started by ReloadSceneOnKeyDown. The fixture registers
 * three scenes whose builders append their name and the engine time to a shared log whenever they
 * run, so the log tells what loaded, in what order and when. A test starts a change, steps engine
 * time, then compares the log and the remaining objects with what it asked for. SetUp wipes its
 * own first load from the log, so counts start at zero.
 */
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "level/draw_layers.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/widgets/image.h"
#include "platform/widgets/widgets_fixture.h"
#include "ui/reload_scene_on_key_down.h"
#include "ui/scene_transition.h"

namespace pondara {
namespace {

using testing::UiTest;

// Two scenes, each with a camera, a "Canvas" and an inactive "Splash" cover.
class TransitionTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        loads.clear();
        for (const char* name : {"Leaving", "Arriving", "Third"}) {
            std::string n = name;
            // The builder runs later, at load time, so it holds its own copy of the name; a
            // reference to the loop's string would dangle.
            SceneManager::Register(n, [this, n] {
                loads.push_back({n, Time::timeAsDouble()});
                GameObject::Create("Main Camera")->AddComponent<Camera>();
                GameObject* c = Ui::CreateCanvas("Canvas", Layers::UI);
                Image* cover = Ui::CreateImage("Loading", &c->transform(), nullptr, {720, 1280});
                cover->gameObject()->tag = "Splash";
                cover->gameObject()->SetActive(false);
                Ui::CreateImage("Hud", &c->transform(), nullptr, {720, 100});  // later in the hierarchy
            });
        }
        SceneManager::LoadSceneNow("Leaving");
        loads.clear();
    }
    // Walks the active and the persistent scene, since the transition canvas is marked to outlive
    // a load, and visits children too: Transition sits below TransitionCanvas.
    static int CountNamed(const std::string& name) {
        int n = 0;
        for (Scene* s : {SceneManager::activeScene(), SceneManager::persistentScene()})
            for (auto& root : s->roots) root->Visit([&](GameObject& go) { n += go.name == name; });
        return n;
    }
    struct Load {
        std::string scene;
        double at;
    };
    std::vector<Load> loads;
};

TEST_F(TransitionTest, LoadsAtHalfTimeAndRemovesItsCanvasHalfATimeLater) {
    GameObject* splash = GameObject::FindWithTagIncludingInactive("Splash");
    double start = Time::timeAsDouble();
    Transition::LoadLevel("Arriving", 1.0f, false);

    GameObject* transitionCanvas = Transition::m_canvas.get();
    ASSERT_NE(transitionCanvas, nullptr);
    EXPECT_EQ(transitionCanvas->name, "TransitionCanvas");
    EXPECT_TRUE(transitionCanvas->dontDestroyOnLoad());
    EXPECT_EQ(transitionCanvas->GetComponent<Canvas>()->sortingLayer, Layers::UILayer);
    ASSERT_EQ(transitionCanvas->transform().childCount(), 1);
    GameObject* transition = transitionCanvas->transform().GetChild(0)->gameObject();
    EXPECT_EQ(transition->name, "Transition");
    EXPECT_NE(transition->GetComponent<Transition>(), nullptr);

    // The leaving scene's cover shows at once, in front of everything.
    EXPECT_TRUE(splash->activeInHierarchy());
    auto* cover = splash->GetComponent<Canvas>();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->overrideSorting);
    EXPECT_EQ(cover->sortingLayer, Layers::UILayer);
    // By hierarchy order the Hud image, made after the cover, would be drawn last; overriding the
    // sorting is what moves the cover to the end of the list.
    std::vector<UiDrawEntry> drawn = UiCanvas::CollectDrawList(Graphics::ComputeView());
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn.back().graphic->gameObject(), splash) << "drawn above the rest of its canvas";
    EXPECT_EQ(drawn.back().layer, Layers::UILayer);

    // The Ref turns empty when its object is destroyed, which is how the loop notices the removal;
    // the raw pointer would dangle from then on.
    Ref<GameObject> canvasRef = transitionCanvas;
    double removedAt = -1;
    while (Time::timeAsDouble() - start < 2.0) {
        Frame();
        if (removedAt < 0 && !canvasRef) removedAt = Time::timeAsDouble();
    }
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].scene, "Arriving");
    EXPECT_EQ(SceneManager::activeSceneName(), "Arriving");
    // With a duration of 1.0 the load is due at 0.5 and the removal 0.5 after it. Either may come
    // up to three frames late, so the load by 0.55; 1e-6 absorbs rounding.
    double loadAfter = loads[0].at - start;
    EXPECT_GE(loadAfter, 0.5 - 1e-6);
    EXPECT_LE(loadAfter, 0.5 + 3.0 / 60);
    ASSERT_GT(removedAt, 0) << "the transition canvas is removed";
    EXPECT_GE(removedAt - loads[0].at, 0.5 - 1e-6);
    EXPECT_LE(removedAt - loads[0].at, 0.5 + 3.0 / 60);
    EXPECT_EQ(CountNamed("TransitionCanvas"), 0);
    EXPECT_EQ(CountNamed("Transition"), 0);
}

TEST_F(TransitionTest, ASceneOfPlayShowsNoCover) {
    GameObject* splash = GameObject::FindWithTagIncludingInactive("Splash");
    Transition::LoadLevel("Arriving", 1.0f, true);
    // The cover belongs to the leaving scene, so it is looked at before the load at 0.5 replaces
    // that scene.
    Frame(10);
    EXPECT_FALSE(splash->activeSelf());
    Engine::Advance(1.5);
    EXPECT_EQ(SceneManager::activeSceneName(), "Arriving");
}

TEST_F(TransitionTest, ASecondTransitionMakesASecondCanvasAndBothFinish) {
    Transition::LoadLevel("Arriving", 1.0f, false);
    GameObject* first = Transition::m_canvas.get();
    // The first transition loads at 0.5 and the second, started 0.2 later, at 0.7, hence the gap
    // of 0.2 in the log. Their canvases go at about 1.0 and 1.2, well inside the 2.2 seconds
    // stepped in all.
    Engine::Advance(0.2);
    Transition::LoadLevel("Third", 1.0f, false);
    GameObject* second = Transition::m_canvas.get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "the static canvas names the newer one";
    EXPECT_EQ(CountNamed("TransitionCanvas"), 2);
    EXPECT_EQ(CountNamed("Transition"), 2);

    Engine::Advance(2.0);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].scene, "Arriving");
    EXPECT_EQ(loads[1].scene, "Third") << "the newer transition still reaches its scene";
    EXPECT_NEAR(loads[1].at - loads[0].at, 0.2, 2.0 / 60);
    EXPECT_EQ(SceneManager::activeSceneName(), "Third");
    EXPECT_EQ(CountNamed("TransitionCanvas"), 0) << "each transition removes the canvas it made";
}

TEST_F(TransitionTest, SceneTransitionCarriesItsSceneValues) {
    auto* st = GameObject::Create("PlayButton")->AddComponent<SceneTransition>();
    EXPECT_EQ(st->scene, "<Insert scene name>");
    EXPECT_EQ(st->duration, 1.0f);
    EXPECT_FALSE(st->isScenePlay);
    st->Load(nlohmann::json{{"scene", "Arriving"}, {"duration", 0.4}, {"isScenePlay", true}});
    double start = Time::timeAsDouble();
    st->PerformTransition();
    Engine::Advance(1.0);
    // A duration of 0.4 puts the load at 0.2. The cover looked up below is the one Arriving built,
    // because the lookup comes after the load.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_NEAR(loads[0].at - start, 0.2, 2.0 / 60);
    EXPECT_FALSE(GameObject::FindWithTagIncludingInactive("Splash")->activeSelf())
        << "the new scene's cover is untouched";
}

TEST_F(TransitionTest, ReloadKeyLoadsTheActiveSceneAgain) {
    GameObject::Create("Dev")->AddComponent<ReloadSceneOnKeyDown>();
    Input::KeyDown('x');
    Frame(2);
    EXPECT_TRUE(loads.empty()) << "another key does nothing";
    Input::KeyDown('r');
    Frame();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].scene, "Leaving");

    // The reload replaced the scene that held the first Dev object, so a new one is made, with its
    // key given in JSON as an integer code. Releasing r first leaves k as the cause of the second
    // load.
    auto* custom = GameObject::Create("Dev")->AddComponent<ReloadSceneOnKeyDown>();
    custom->Load(nlohmann::json{{"key", int('k')}});
    Input::KeyUp('r');
    Input::KeyDown('k');
    Frame();
    EXPECT_EQ(loads.size(), 2u);
}

}  // namespace
}  // namespace pondara
