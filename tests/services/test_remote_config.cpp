// The remote configuration fetched over HTTP from a server the test runs on 127.0.0.1, the push
// inbox, and the back key, through the component that sets them up.

#include <filesystem>
#include <fstream>

#include "http_test_server.h"
#include "platform/http_client.h"
#include "platform/object.h"
#include "services/remote_config_control.h"
#include "services_fixture.h"

namespace pondara {
namespace {

using test::CannedAnswer;
using test::HttpTestServer;

class RemoteConfigTest : public test::ServicesTest {
protected:
    RemoteConfigControl* AddControl() {
        auto* c = GameObject::Create("RemoteConfigControl")->AddComponent<RemoteConfigControl>();
        // Cleared before a frame has run, so the test decides when to fetch; tests of the
        // automatic fetch set it back to true equally early.
        c->fetchAtStart = false;
        return c;
    }
    // Sets the control up and fetches once; true when the fetch's continuation ran.
    bool FetchOnce(RemoteConfigControl* c) {
        // The component isn't initialized right after it is added; two frames are enough for that.
        Frames(2);
        if (!c->isInitialized) return false;
        c->FetchDataAsync();
        // The short forms cover "Fetch completed successfully!" and "Fetch encountered an error.",
        // so the wait ends on success and failure alike, and the caller tells them apart.
        return RunUntil([] { return Debug::HasLine("Fetch c") || Debug::HasLine("Fetch e"); });
    }
};

// Runs the whole path from server to stored counter once per row. A refused answer must leave both
// the counter and the default string as they were, while a good one replaces the counter and
// whichever strings it serves.
TEST_F(RemoteConfigTest, EachServedAnswerEitherStoresTheCounterOrKeepsTheDefaults) {
    std::string big(200 * 1024, ' ');
    // The padding makes 204800 spaces inside well-formed JSON, far over the 4096 bytes allowed
    // below, so size is the only ground for refusing it.
    big = "{\"show_ads_gameover\": 5, \"pad\": \"" + big + "\"}";
    struct Case {
        const char* name;
        CannedAnswer answer;
        // A successful fetch writes the counter even when the answer lacks it, hence 0 and not 7
        // in the "no counter served" row.
        int counterReset;          // expected "CounterReset" afterwards (7 = left alone)
        const char* servedString;  // "config_test_string" afterwards
        std::vector<const char*> lines;
        int errorLines;
        // Null means the server's own address; the last row sets it, and its server is never
        // asked.
        const char* url = nullptr;  // another address than the served one
    };
    // In the "low 32 bits" row 4294967299 is 2^32 + 3, so 3 is stored. The slow row waits 2500 ms
    // against a timeout of one second. The "oversized, no length" row sends no Content-Length, so
    // the limit has to be kept by counting the bytes received. Being throttled is logged but isn't
    // an error line.
    const Case cases[] = {
        {"ok",
         {200, R"({"show_ads_gameover": 3, "config_test_string": "served", "config_test_int": 9})"},
         3,
         "served",
         {"Fetching data...", "Fetch completed successfully!", "Remote data loaded and ready (last fetch time",
          "-----------CounterReset = 3"},
         0},
        {"low 32 bits",
         {200, R"({"show_ads_gameover": 4294967299})"},
         3,
         "default local string",
         {"-----------CounterReset = 3"},
         0},
        {"no counter served", {200, R"({"config_test_string": "x"})"}, 0, "x", {"-----------CounterReset = 0"}, 0},
        {"not found",
         {404, "missing"},
         7,
         "default local string",
         {"Fetch encountered an error.", "Fetch failed for unknown reason", "HTTP status 404"},
         1},
        {"garbage", {200, "<html>surprise"}, 7, "default local string", {"not a JSON object"}, 1},
        {"a list, not an object", {200, "[1, 2, 3]"}, 7, "default local string", {"not a JSON object"}, 1},
        {"nested deeply",
         {200, "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}"},
         7,
         "default local string",
         {"nested too deeply"},
         1},
        {"slow", {200, R"({"show_ads_gameover": 4})", "", 2500}, 7, "default local string", {"timed out"}, 1},
        {"oversized", {200, big}, 7, "default local string", {"larger than"}, 1},
        {"oversized, no length", {200, big, "", 0, false}, 7, "default local string", {"larger than"}, 1},
        {"throttled", {429, "", "Retry-After: 120\r\n"}, 7, "default local string", {"Fetch throttled until"}, 0},
        {"not a web address", {}, 7, "default local string", {"not an http or https address"}, 1, "file:///etc/passwd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's hooks are run by hand to give the row fresh service state; the framework's
        // own TearDown then closes the last row.
        TearDown();
        SetUp();
        // Lives for one row. In the slow row its destructor needn't sit out the rest of the 2500
        // ms, as the delay loop watches the stop flag.
        HttpTestServer server;
        server.Set("/config.json", c.answer);
        // No row serves 7, so finding it afterwards proves that nothing was written.
        PlayerPrefs::SetInt("CounterReset", 7);
        ServiceSettings::OverrideForRun("remote_config_url", c.url ? c.url : server.Url("/config.json"));
        // Well under the five seconds RunUntil allows, so the slow row ends by the client's
        // timeout and not by the helper's.
        ServiceSettings::OverrideForRun("remote_config_timeout_seconds", "1");
        ServiceSettings::OverrideForRun("remote_config_max_bytes", "4096");
        RemoteConfigControl* control = AddControl();
        // A failure here leaves the test and skips the remaining rows, while the checks below let
        // the loop go on.
        ASSERT_TRUE(FetchOnce(control));
        EXPECT_EQ(PlayerPrefs::GetInt("CounterReset", -1), c.counterReset);
        EXPECT_EQ(RemoteConfig::GetValue("config_test_string").StringValue(), c.servedString);
        for (const char* line : c.lines) EXPECT_TRUE(LogHas(line)) << line;
        EXPECT_EQ(ErrorLines(), c.errorLines);
    }
}

TEST_F(RemoteConfigTest, TheDefaultsAreTheTestValuesUntilAFetchSucceeds) {
    RemoteConfigControl* c = AddControl();
    EXPECT_FALSE(c->isInitialized);
    Frames(2);
    ASSERT_TRUE(c->isInitialized);
    EXPECT_EQ(c->dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(LogHas("RemoteConfig configured and ready!"));
    EXPECT_TRUE(LogHas("Analytics event: login"));
    c->DisplayData();
    for (const char* line : {"Current Data:", "config_test_string: default local string", "config_test_int: 1",
                             "config_test_float: 1", "config_test_bool: False"})
        EXPECT_TRUE(LogHas(line)) << line;
    EXPECT_FALSE(PlayerPrefs::HasKey("CounterReset")) << "only a successful fetch writes it";
}

TEST_F(RemoteConfigTest, AFetchWhileOneIsPendingLogsSoAndChangesNothing) {
    HttpTestServer server;
    // The 400 ms delay keeps the first fetch open across the second call and the frame after it,
    // so the counter can't have been written when it is checked.
    server.Set("/c", {200, R"({"show_ads_gameover": 6})", "", 400});
    ServiceSettings::OverrideForRun("remote_config_url", server.Url("/c"));
    RemoteConfigControl* c = AddControl();
    Frames(2);
    c->FetchDataAsync();
    c->FetchDataAsync();
    Frames(1);
    EXPECT_TRUE(LogHas("Latest Fetch call still pending."));
    EXPECT_FALSE(PlayerPrefs::HasKey("CounterReset"));
    ASSERT_TRUE(RunUntil([] { return Debug::HasLine("Fetch completed successfully!"); }));
    EXPECT_EQ(PlayerPrefs::GetInt("CounterReset", -1), 6);
    // The second call was turned away before it reached the network.
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(RemoteConfigTest, WhileThrottledNoRequestReachesTheServer) {
    HttpTestServer server;
    server.Set("/c", {429, "", "Retry-After: 3600\r\n"});
    ServiceSettings::OverrideForRun("remote_config_url", server.Url("/c"));
    int64_t now = 1'000'000;
    // The clock reads the local variable by reference, so the test moves time by changing it.
    RemoteConfig::SetClock([&now] { return now; });
    RemoteConfigControl* c = AddControl();
    ASSERT_TRUE(FetchOnce(c));
    // 1000000 + 3600 gives 1003600, in the seconds of the set clock.
    EXPECT_EQ(RemoteConfig::Info().throttledEndTime, now + 3600);
    // The server would now answer well, so a refusal can only come from the end time the client
    // remembers.
    server.Set("/c", {200, R"({"show_ads_gameover": 2})"});
    // Without this the first fetch's throttle line would satisfy the check below.
    Debug::ClearLines();
    c->FetchDataAsync();
    Frames(2);
    EXPECT_TRUE(LogHas("Fetch throttled until"));
    EXPECT_EQ(server.requests(), 1);
    // Now 1003601, one second past the end of the throttle.
    now += 3601;  // the throttle is over
    Debug::ClearLines();
    c->FetchDataAsync();
    ASSERT_TRUE(RunUntil([] { return Debug::HasLine("-----------CounterReset = 2"); }));
    EXPECT_EQ(server.requests(), 2);
    // The clock must be dropped before the test returns, as it refers to a local variable.
    RemoteConfig::SetClock(nullptr);
}

TEST_F(RemoteConfigTest, ADeadAddressAtStartKeepsTheDefaultsWithOneErrorLine) {
    std::string url;
    {
        // Opened only to learn a port that was free; once the block ends nothing listens there and
        // the connection fails.
        HttpTestServer gone;
        url = gone.Url("/config.json");
    }
    ServiceSettings::OverrideForRun("remote_config_url", url);
    // The frames that RunUntil ticks start the component, which then fetches without being told
    // to.
    AddControl()->fetchAtStart = true;
    ASSERT_TRUE(RunUntil([] { return Debug::HasLine("Fetch encountered an error."); }));
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("CounterReset"));
    EXPECT_EQ(RemoteConfig::GetValue("config_test_int").LongValue(), 1);
}

TEST_F(RemoteConfigTest, WithoutAnAddressNothingIsFetchedAtStart) {
    AddControl()->fetchAtStart = true;
    Frames(5);
    EXPECT_FALSE(LogHas("Fetching data..."));
    // Checked besides the log, so that a request begun without a word would show too.
    EXPECT_EQ(HttpClient::pendingCount(), 0);
}

TEST_F(RemoteConfigTest, TheBackKeyQuitsOnlyWhileTheComponentLives) {
    RemoteConfigControl* c = AddControl();
    Frames(1);
    Object::Destroy(c->gameObject());
    Frames(1);
    Input::KeyDown(Key::Escape);
    Frames(1);
    EXPECT_FALSE(Application::quitRequested());
    // Released so that the next KeyDown is a new press. The first press met no component and the
    // second meets a live one, which ties the quit to the component.
    Input::KeyUp(Key::Escape);
    AddControl();
    Frames(2);
    Input::KeyDown(Key::Escape);
    Frames(1);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(RemoteConfigTest, InboxMessagesReachTheHandlerAndBrokenOnesAreSetAside) {
    namespace fs = std::filesystem;
    RemoteConfigControl* c = AddControl();
    Frames(2);
    fs::path inbox = fs::path(dir.path()) / "push_inbox";
    fs::create_directories(inbox);
    std::ofstream(inbox / "1.json") << R"({"from": "news", "data": {"offer": "koi"}})";
    std::ofstream(inbox / "2.json") << "not json";
    // Valid JSON, but it names no sender, which is enough to have it set aside.
    std::ofstream(inbox / "3.json") << R"({"data": {}})";
    std::ofstream(inbox / "notes.txt") << "left alone";
    // Nothing waits after this, so the two broken files must already have been moved when the good
    // message is logged.
    ASSERT_TRUE(RunUntil([] { return Debug::HasLine("Received a new message from: news"); }));
    EXPECT_FALSE(fs::exists(inbox / "1.json")) << "a delivered message is gone";
    EXPECT_TRUE(fs::exists(inbox / "rejected" / "2.json"));
    EXPECT_TRUE(fs::exists(inbox / "rejected" / "3.json"));
    EXPECT_TRUE(fs::exists(inbox / "notes.txt"));
    // One line for each rejected file; notes.txt adds none.
    EXPECT_EQ(ErrorLines(), 2);

    // The device token is kept in the data folder and never logged.
    std::string token;
    std::ifstream(fs::path(dir.path()) / "push_token") >> token;
    // An empty token would be found at position 0 of any line and make the loop below fail for the
    // wrong reason.
    ASSERT_FALSE(token.empty());
    for (const auto& line : Debug::Lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;

    // After the component is gone, messages wait in the inbox.
    Object::Destroy(c->gameObject());
    Frames(1);
    std::ofstream(inbox / "4.json") << R"({"from": "later"})";
    Engine::Advance(2.0);
    EXPECT_TRUE(fs::exists(inbox / "4.json"));
}

TEST_F(RemoteConfigTest, TheInboxIsTheOneInTheDataFolderInUse) {
    namespace fs = std::filesystem;
    AddControl();
    Frames(2);
    test::TempDir other;
    for (const std::string& folder : {dir.path(), other.path()}) {
        fs::create_directories(fs::path(folder) / "push_inbox");
        // The folder's path serves as the sender, so the log line tells which inbox was read.
        std::ofstream(fs::path(folder) / "push_inbox" / "1.json") << R"({"from": ")" + folder + R"("})";
    }
    ASSERT_TRUE(RunUntil([&] { return Debug::HasLine("Received a new message from: " + dir.path()); }));
    // Switched while the component is running, which shows that the inbox path isn't fixed when
    // the component starts.
    Application::SetPersistentDataPath(other.path());
    ASSERT_TRUE(RunUntil([&] { return Debug::HasLine("Received a new message from: " + other.path()); }));
    EXPECT_FALSE(fs::exists(fs::path(other.path()) / "push_inbox" / "1.json"));
    // Set back before the second folder goes out of scope, so TearDown works with the fixture's
    // own.
    Application::SetPersistentDataPath(dir.path());
}

}  // namespace
}  // namespace pondara
