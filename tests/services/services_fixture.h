/*
 * Gives a test a reset engine, a headless 720 by 1280 screen and its own data folder, then lets it
 * drive frames by hand. SetUp and TearDown both reset the static engine and messaging state, so a
 * test may call the pair itself between table rows. Frames ticks without waiting, while RunUntil
 * also sleeps so that sockets and other threads get real time.
 */
#pragma once
// A clean engine, a temporary data folder and fresh service state for each services test.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/register.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/templates.h"
#include "services/main_thread.h"
#include "services/mobile_services.h"
#include "services/service_settings.h"
#include "support/temp_dir.h"

namespace pondara::test {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
        Application::SetPersistentDataPath(dir.path());
        Application::ResetQuitForTest();
        Graphics::SetHeadlessSize(720, 1280);
        RegisterPlatform();
        ServiceSettings::Reload();
        RemoteConfig::Reset();
        Messaging::Reset();
        MainThread::RunPosted();
        // Comes last so that lines logged by the resets above don't count in LogHas or ErrorLines.
        Debug::ClearLines();
    }
    void TearDown() override {
        Engine::Reset();
        Messaging::Reset();
        MainThread::RunPosted();
        PlayerPrefs::Close();
        Templates::ClearCache();
        ServiceSettings::Reload();
        Application::ResetQuitForTest();
    }
    static void Frames(int n) {
        for (int k = 0; k < n; ++k) Engine::Tick(1 / 60.0);
    }
    // Frames until `done` holds, giving real time to transfers; false after `wallSeconds`.
    static bool RunUntil(const std::function<bool()>& done, double wallSeconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // Engine time outruns real time here: 16.7 ms a tick against a sleep of at least 2 ms,
            // so up to about eight times.
            Engine::Tick(1 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static bool LogHas(const std::string& words) { return Debug::HasLine(words); }
    static int ErrorLines() {
        int n = 0;
        // Searching backwards from position 0 matches only at the start of the line; the
        // comparison adds 0 or 1.
        for (const auto& line : Debug::Lines()) n += line.rfind("error: ", 0) == 0;
        return n;
    }

    // A member, so calling TearDown and SetUp again within a test keeps the same folder.
    TempDir dir;
};

}  // namespace pondara::test
