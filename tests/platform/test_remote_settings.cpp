/*
 * Checks integer settings read from a shipped JSON file and overridden by one in the player's data
 * folder, then how Application treats its data path, quit flag and environment switches. Reload is
 * what reads the files, so a test writes them first and calls Reload before any getter. Paths,
 * settings and identity belong to the whole process, so changes to the resource root and the
 * identity are undone at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/application.h"
#include "platform/log.h"
#include "platform/remote_settings.h"
#include "platform/resources.h"
#include "support/temp_dir.h"

namespace pondara {
namespace {

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class RemoteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(shipped.file("Config"));
        Resources::SetRoot(shipped.path());
        Application::SetPersistentDataPath(player.path());
    }
    void TearDown() override {
        // The root is put back before Reload, so that later tests do not see shipped settings from
        // the temporary folder.
        Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
        RemoteSettings::Reload();
    }
    test::TempDir shipped, player;
};

TEST_F(RemoteSettingsTest, ShippedValuesOverriddenKeyByKeyByTheDataFolderFile) {
    WriteFile(shipped.file("Config/remote_settings.json"), R"({"NumberShowAdsWin":3,"NumberShowAdsLose":1,"s":"7"})");
    WriteFile(player.file("remote_settings.json"), R"({"NumberShowAdsLose":4})");
    RemoteSettings::Reload();
    EXPECT_EQ(RemoteSettings::GetInt("NumberShowAdsWin"), 3);
    // Both files hold this key and the data folder's 4 wins over 1. NumberShowAdsWin stays 3
    // because the second file does not name it.
    EXPECT_EQ(RemoteSettings::GetInt("NumberShowAdsLose"), 4);
    EXPECT_EQ(RemoteSettings::GetInt("s"), 7);  // numeric text counts
    EXPECT_EQ(RemoteSettings::GetInt("absent"), 0);
    EXPECT_EQ(RemoteSettings::GetInt("absent", 11), 11);
}

TEST_F(RemoteSettingsTest, BadFilesAndBadValuesAreIgnoredWithADiagnostic) {
    struct Case {
        const char* shipped;
        const char* key;
        int expected;
        const char* logged;
    };
    // A bad value gives the default 0, not something near it: 1.5 is not cut to 1, "12x" is not
    // read as 12, and 99999999999 is beyond the 32-bit maximum of 2147483647.
    const Case cases[] = {
        {"not json", "a", 0, "not a JSON object"},
        {"[1,2]", "a", 0, "not a JSON object"},
        {R"({"a":1.5,"b":2})", "a", 0, "\"a\" is not an integer"},
        {R"({"a":"12x"})", "a", 0, "\"a\" is not an integer"},
        {R"({"a":99999999999})", "a", 0, "\"a\" is not an integer"},
        {R"({"a":true})", "a", 0, "\"a\" is not an integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shipped);
        WriteFile(shipped.file("Config/remote_settings.json"), c.shipped);
        Debug::ClearLines();
        RemoteSettings::Reload();
        EXPECT_EQ(RemoteSettings::GetInt(c.key), c.expected);
        EXPECT_TRUE(Debug::HasLine(c.logged));
    }
}

TEST_F(RemoteSettingsTest, SetForTestLastsUntilReload) {
    RemoteSettings::Reload();
    RemoteSettings::SetForTest("NumberShowAdsWin", 9);
    EXPECT_EQ(RemoteSettings::GetInt("NumberShowAdsWin"), 9);
    RemoteSettings::Reload();
    // This test writes no settings file, so once the test value is dropped the default 0 is left.
    EXPECT_EQ(RemoteSettings::GetInt("NumberShowAdsWin"), 0);
}

TEST(Application, DataPathIsCreatedAndQuitIsRemembered) {
    test::TempDir dir;
    // Two missing levels and a trailing slash: both folders must be created, and the path must
    // come back without the slash.
    std::string nested = dir.file("a/b/");
    Application::SetPersistentDataPath(nested);
    EXPECT_EQ(Application::persistentDataPath(), dir.file("a/b"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("a/b")));
    Application::ResetQuitForTest();
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::ResetQuitForTest();
}

TEST(Application, EngineSwitchesAreReadUnderTheIdentitysPrefixOnly) {
    const AppIdentity before = Application::identity();
    ::setenv("ENGINETEST_RENDERER", "auto", 1);
    ::setenv("RENDERER", "accelerated", 1);
    ::unsetenv("ENGINETEST_REPORT_FIRST_FRAME");
    struct Case {
        const char* prefix;
        const char* name;
        const char* expected;  // null: not set
    } cases[] = {
        {"ENGINETEST_", "RENDERER", "auto"},
        {"ENGINETEST_", "REPORT_FIRST_FRAME", nullptr},
        {"", "RENDERER", nullptr},  // an engine without a name reads no switch, not a bare one
        {"OTHER_", "RENDERER", nullptr},
    };
    for (const Case& c : cases) {
        AppIdentity id = before;
        id.environmentPrefix = c.prefix;
        Application::SetIdentity(id);
        const char* got = Application::Environment(c.name);
        // Both sides become strings because comparing char pointers would compare addresses, and a
        // null pointer can not be made into a std::string.
        EXPECT_EQ(got ? std::string(got) : "<unset>", c.expected ? c.expected : "<unset>")
            << "'" << c.prefix << "' + " << c.name;
    }
    ::unsetenv("ENGINETEST_RENDERER");
    ::unsetenv("RENDERER");
    Application::SetIdentity(before);
}

}  // namespace
}  // namespace pondara
