#pragma once
// The real "MainMenu" scene, headless, with the player's files in a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "aquarium/tutorial_hoca_control.h"
#include "level/game_data.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "scenes/register.h"
#include "scenes/scenes.h"
#include "support/temp_dir.h"
#include "ui/animated_button.h"

namespace pondara::test {

class AquariumScene : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
        Application::SetPersistentDataPath(dir.path());
        Random::InitState(1234);
        RegisterScenes();
        SceneManager::Register("Map", [] { GameObject::Create("MapScene"); });
        // Drawing every frame in software is slow; only a run that keeps screenshots draws.
        if (std::getenv("PONDARA_AQUARIUM_SHOTS"))
            ASSERT_TRUE(Graphics::CreateHeadless(720, 1280));
        else
            Graphics::SetHeadlessSize(720, 1280);
        Debug::ClearLines();
    }
    void TearDown() override {
        Engine::Reset();
        Graphics::DestroyTarget();
    }

    void Load() {
        ASSERT_TRUE(SceneManager::LoadSceneNow(kMainMenuScene));
        Frames(2);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Tick(1 / 60.0);
    }
    static void Seconds(double s) { Engine::Advance(s, 1 / 60.0); }
    // A press through the button's own handler, then the 0.1 s it waits.
    static void Press(const std::string& name) {
        ASSERT_TRUE(PressButtonNamed(name)) << name;
        Seconds(0.2);
    }
    // A touch on the screen: down this frame, up the next.
    static void Tap(Vec2 fraction) {
        Vec2 px{fraction.x * 720, fraction.y * 1280};
        Input::PointerDown(px);
        Frames(1);
        Input::PointerUp(px);
        Frames(1);
    }
    static void Drag(Vec2 from, Vec2 to, int steps = 12) {
        Vec2 a{from.x * 720, from.y * 1280}, b{to.x * 720, to.y * 1280};
        Input::PointerDown(a);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::PointerMove(Vec2::Lerp(a, b, float(i) / steps));
            Frames(1);
        }
        Input::PointerUp(b);
        Frames(2);
    }
    static Vec2 ScreenFraction(Vec3 world) {
        Vec2 px = Camera::main()->WorldToScreenPoint(world);
        return {px.x / 720, px.y / 1280};
    }
    static GameObject* Named(const std::string& name) { return GameObject::FindIncludingInactive(name); }
    static bool Shown(const std::string& name) {
        GameObject* go = Named(name);
        return go && go->activeInHierarchy();
    }
    static TutorialHoCaControl* Control() { return GameObject::FindObjectOfType<TutorialHoCaControl>(true); }
    // Screenshots for a person to look at, when PONDARA_AQUARIUM_SHOTS names a folder.
    static void Shot(const std::string& name) {
        if (const char* folder = std::getenv("PONDARA_AQUARIUM_SHOTS")) {
            EXPECT_TRUE(Graphics::SaveScreenshot(std::string(folder) + "/" + name + ".png"));
        }
    }

    TempDir dir;
};

}  // namespace pondara::test
