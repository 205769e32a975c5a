/*
 * Lets a test run the level HUD with no game around it. A test first changes values on loader or
 * configure, then calls Build, which creates the HUD from them and finds its two parts. After that
 * it moves time with Frame or Seconds and reads labels, fill and pictures back through the small
 * readers. The pointers to the HUD and its parts are null until Build.
 */
#pragma once
// A level HUD on its own: a level loader holding a hand-made level, the tuning singleton, an
// audio manager with the shipped clips and sound switched on (preferences in a temporary
// folder), a 720 x 1280 screen with the main camera, and the HUD built under a canvas.
#include <gtest/gtest.h>

#include <string>

#include "level/configure.h"
#include "level/draw_layers.h"
#include "level/level_loader.h"
#include "level/register.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/player_prefs.h"
#include "platform/register.h"
#include "platform/resources.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/text.h"
#include "support/temp_dir.h"
#include "ui/audio_manager.h"
#include "ui/register.h"
#include "ui/ui_target.h"
#include "ui/ui_top.h"

namespace pondara::test {

constexpr double kFrame = 1.0 / 60.0;
inline const char* kStarClip = "Sounds/StarOnPlay";

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test left in the engine, so it comes before anything is
        // registered or created.
        Engine::Reset();
        RegisterPlatform();
        RegisterLevel();
        RegisterUi();
        // Must come before LoadClips below, which is given a relative name.
        Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
        Graphics::DestroyTarget();
        Graphics::SetHeadlessSize(720, 1280);
        ASSERT_TRUE(PlayerPrefs::Open(dir.file("prefs.db")));
        PlayerPrefs::SetInt("sound_on", 1);

        GameObject* cam = GameObject::Create("Main Camera");
        // A half-height of 6.4 makes 12.8 world units over 1280 pixels, so one pixel is 0.01
        // units; the slot distance test relies on this.
        cam->AddComponent<Camera>()->orthographicSize = 6.4f;
        configure = GameObject::Create("Configure")->AddComponent<Configure>();
        loader = GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
        ASSERT_EQ(LevelLoader::instance, loader);
        auto* audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        audio->LoadClips("Sounds");
        ASSERT_NE(audio->StarOnPlay, nullptr);

        loader->level = 7;
        loader->moves = 20;
        loader->score1Star = 1000;
        loader->score2Star = 2000;
        loader->score3Star = 3000;
        loader->cake = 3;
        // Done last, so that set-up leaves no plays or log lines for the tests to count.
        Audio::ClearPlayLog();
        Debug::ClearLines();
    }
    void TearDown() override {
        Engine::Reset();
        Graphics::DestroyTarget();
    }

    // Builds the HUD and runs the first frame (its Start).
    void Build() {
        // Replaces canvas and the HUD pointers; a test that builds twice destroys the old canvas
        // itself first.
        canvas = Ui::CreateCanvas("Canvas", Layers::UI);
        hud = BuildLevelHud(&canvas->transform());
        ASSERT_NE(hud, nullptr);
        top = hud->GetComponentInChildren<UITop>(true);
        target = hud->GetComponentInChildren<UITarget>(true);
        ASSERT_NE(top, nullptr);
        ASSERT_NE(target, nullptr);
        Frame();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::Tick(kFrame);
    }
    void Seconds(double s) { Engine::Advance(s, kFrame); }

    std::string ScoreLabel() const { return top->scoreText->text; }
    std::string MovesLabel() const { return top->movesText->text; }
    float Fill() const { return top->progess->fillAmount; }
    std::string CakePicture() const { return top->cake->sprite ? top->cake->sprite->path : std::string(); }

    // The preferences folder lives as long as the fixture object, so it is still there during
    // TearDown.
    TempDir dir;
    Configure* configure = nullptr;
    LevelLoader* loader = nullptr;
    GameObject* canvas = nullptr;
    GameObject* hud = nullptr;
    UITop* top = nullptr;
    UITarget* target = nullptr;
};

}  // namespace pondara::test
