#pragma once
// The real map scene, headless, with the player's files in a temporary folder, a wall clock the
// test sets, and a level scene that only counts how often it was built.
#include <gtest/gtest.h>

#include <string>

#include "level/configure.h"
#include "level/game_data.h"
#include "map/iap_manager.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/templates.h"
#include "platform/wall_clock.h"
#include "platform/widgets/text.h"
#include "scenes/register.h"
#include "scenes/scenes.h"
#include "scenes/singletons.h"
#include "support/temp_dir.h"
#include "ui/animated_button.h"

namespace pondara::test {

class MapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
        Application::SetPersistentDataPath(dir.path() + "/" + std::to_string(run_));
        Graphics::SetHeadlessSize(720, 1280);
        Random::InitState(1234);
        IAPManager::ResetForTest();
        WallClock::Set(kStart);
        RegisterScenes();
        playLoads = 0;
        SceneManager::Register(kPlayScene, [] {
            ++playLoads;
            AddGameSingletons();
            GameObject::Create("PlayStub");
        });
        SceneManager::Register("Boot", [] { AddGameSingletons(); });
        ASSERT_TRUE(SceneManager::LoadSceneNow("Boot"));
        Debug::ClearLines();
    }
    void TearDown() override {
        Engine::Reset();
        WallClock::Reset();
        IAPManager::ResetForTest();
    }

    // Starts afresh with a new player in a folder of its own (for tables of cases).
    void Restart() {
        TearDown();
        ++run_;
        SetUp();
    }
    // Progress before the map opens: levels below `opened` won with the given stars (3 by default).
    static void Progress(int opened, int stars = 3) {
        GameData* data = GameData::instance;
        for (int level = 1; level < opened; ++level) data->SaveLevelStatistics(level, 100 * level, stars);
        data->SaveOpendedLevel(opened);
    }
    void OpenMap() {
        ASSERT_TRUE(SceneManager::LoadSceneNow(kMapScene));
        Seconds(0.1);
    }
    static void Seconds(double s) { Engine::Advance(s, 1 / 60.0); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Tick(1 / 60.0);
    }
    // A press through the button's own handler, then the 0.1 s it waits.
    static void Press(const std::string& name) {
        ASSERT_TRUE(PressButtonNamed(name)) << name;
        Seconds(0.2);
    }
    // A finger on the screen (fractions from the top left): down, moved evenly over `frames`
    // frames, up.
    static void Drag(Vec2 from, Vec2 to, int frames) {
        Vec2 a{from.x * 720, from.y * 1280}, b{to.x * 720, to.y * 1280};
        Input::PointerDown(a);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            Input::PointerMove(Vec2::Lerp(a, b, float(i) / frames));
            Frames(1);
        }
        Input::PointerUp(b);
        Frames(1);
    }
    static void Tap(Vec2 at) { Drag(at, at, 1); }
    static std::string TextOf(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no label " + path + ">";
    }
    static int Coins() { return GameData::instance->playerCoin; }
    // The purse as the progress file on disk has it.
    static int SavedCoins() {
        GameData reader;
        reader.LoadGameData();
        return reader.playerCoin;
    }

    static inline const LocalDateTime kStart{2026, 3, 5, 17, 4, 9};
    static inline int playLoads = 0;
    TempDir dir;
    int run_ = 0;
};

}  // namespace pondara::test
