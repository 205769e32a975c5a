/*
 * Follows a test script through its three stages: ParseScript turns text into numbered lines,
 * CheckScriptCommands applies the checks that commands registered, and ScriptRunner carries the
 * lines out frame by frame. The parse and check tests work on strings alone, while the ScriptRun
 * fixture drives a real engine with a fixed time step and a small made-up screen.
 */
#include <gtest/gtest.h>

#include "app/script.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/script_commands.h"

namespace pondara {
namespace {

TEST(ScriptParse, CommentsBlankLinesAndEveryBuiltin) {
    auto p = ParseScript(
        "# a comment\n\nwait 0.5\ntap 0.5 0.25  # trailing\ndrag 0 0 1 1 0.3\npress StartButton\n"
        "screenshot a.png\ndump b.json\nquit\n",
        "s.txt");
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.lines.size(), 7u);
    EXPECT_EQ(p.lines[0].number, 3);
    EXPECT_EQ(p.lines[1].command, "tap");
    EXPECT_EQ(p.lines[1].args, (std::vector<std::string>{"0.5", "0.25"}));
}

TEST(ScriptParse, BadLinesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Line numbers start at 1 and point at the faulty line, not the first one. A tap at 2 fails
    // because positions are fractions of the screen. 3600.5 lies just above the longest wait
    // accepted, which the byte order mark test uses.
    const Case cases[] = {
        {"wait\n", "s.txt:1: wait needs SECONDS"},
        {"wait -1\n", "s.txt:1: wait needs SECONDS"},
        {"wait 1\ntap 2 0.5\n", "s.txt:2: tap needs X Y"},
        {"drag 0 0 1 1\n", "s.txt:1: drag needs"},
        {"press\n", "s.txt:1: press needs exactly one argument"},
        {"quit now\n", "s.txt:1: quit takes no arguments"},
        {"\n\nfly 1 2\n", "s.txt:3: unknown command \"fly\""},
        // Numbers that would run forever or compare as neither small nor large.
        {"wait nan\n", "s.txt:1: wait needs SECONDS"},
        {"wait inf\n", "s.txt:1: wait needs SECONDS"},
        {"wait 1e308\n", "s.txt:1: wait needs SECONDS"},
        {"wait 1e400\n", "s.txt:1: wait needs SECONDS"},
        {"wait 3600.5\n", "s.txt:1: wait needs SECONDS"},
        {"tap nan 0.5\n", "s.txt:1: tap needs X Y"},
        {"tap 0.5 -nan\n", "s.txt:1: tap needs X Y"},
        {"drag 0 0 1 1 nan\n", "s.txt:1: drag needs"},
        {"drag 0 0 inf 1 0.2\n", "s.txt:1: drag needs"},
        {"drag 0 0 1 1 1e9\n", "s.txt:1: drag needs"},
        {"\xEF\xBB\xBFwait 1\nfly\n", "s.txt:2: unknown command \"fly\""},
    };
    for (const auto& c : cases) {
        auto p = ParseScript(c.text, "s.txt");
        // A search from the end limited to position 0 can match only at the start, so 0 means the
        // error begins with the expected text, and the rest of the message is left open.
        EXPECT_EQ(p.error.rfind(c.expected, 0), 0u) << c.text << " gave: " << p.error;
    }
}

TEST(ScriptParse, AByteOrderMarkIsNoPartOfTheFirstCommand) {
    auto p = ParseScript("\xEF\xBB\xBFwait 3600\n", "s.txt");
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0].command, "wait");
}

// The command is registered before parsing because ParseScript rejects names it does not know. Its
// arguments are not judged there: "hop 4" parses without error and only the check refuses it.
TEST(ScriptCheck, RegisteredChecksRunBeforeTheStartAndNameTheLine) {
    ScriptCommands::Register("hop", [](ScriptCommandContext&) { return CommandStatus::Done; });
    ScriptCommands::RegisterCheck("hop", [](const std::vector<std::string>& args) {
        // An empty string means the arguments are fine; any other text becomes the error behind
        // the file and line.
        return args.size() == 1 && args[0] == "3" ? std::string() : std::string("hop needs 3");
    });
    auto good = ParseScript("hop 3\nwait 1\n", "s.txt");
    ASSERT_EQ(good.error, "");
    EXPECT_EQ(CheckScriptCommands(good.lines, "s.txt"), "");
    auto bad = ParseScript("wait 1\nhop 3\n\nhop 4\n", "s.txt");
    ASSERT_EQ(bad.error, "");
    EXPECT_EQ(CheckScriptCommands(bad.lines, "s.txt"), "s.txt:4: hop needs 3");
}

class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Init();  // applies queued input at each frame start
    }
    // Clears the mouse state a tap left behind, so it does not reach the next test.
    void TearDown() override { Input::Reset(); }
    ScriptRunner Make(const std::string& text, ScriptHost host = {}) {
        auto p = ParseScript(text, "s.txt");
        EXPECT_EQ(p.error, "");
        // Set here for each runner, so a test's host needs only the callbacks it cares about.
        host.screenSize = [] { return Vec2{100, 200}; };
        return ScriptRunner(std::move(p.lines), std::move(host), "s.txt");
    }
    // One game frame the way the game loop runs it: script first, then the engine.
    void Frame(ScriptRunner& r) {
        // The input a step queues is applied at the start of the tick that follows, so a tap is
        // visible within the same frame. With the order swapped it would show one frame later.
        r.Step();
        Engine::Tick(1 / 60.0);
    }
};

TEST_F(ScriptRun, TapIsADownThenAnUpOnTheNextFrame) {
    auto runner = Make("tap 0.5 0.25\n");
    Frame(runner);
    ASSERT_TRUE(Input::GetMouseButtonDown(0));
    // On the 100 x 200 screen, 0.5 of the width and 0.25 of the height both come to 50.
    EXPECT_EQ(Input::mousePosition(), (Vec2{50, 50}));
    Frame(runner);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(runner.finished());
}

TEST_F(ScriptRun, WaitUsesGameTimeAndFailuresNameTheLine) {
    std::vector<std::string> pressed;
    ScriptHost host;
    // Returning false tells the runner that no such button was found, which ends the script with
    // an error.
    host.pressButton = [&](const std::string& name) {
        pressed.push_back(name);
        return name == "Known";
    };
    auto runner = Make("wait 0.5\npress Known\npress Missing\n", host);
    int frames = 0;
    // The cap keeps a wait that never ends from hanging the test.
    while (!runner.finished() && frames < 200) {
        Frame(runner);
        ++frames;
    }
    // 0.5 s at 1/60 s a frame is 30 frames; the upper bound of 32 leaves room for rounding and the
    // step that starts the wait.
    EXPECT_GE(frames, 30) << "half a second at 60 frames per second";
    EXPECT_LE(frames, 32);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Known", "Missing"}));
    EXPECT_EQ(runner.error(), "s.txt:3: no active button named \"Missing\"");
}

// While the command answers Running the runner stays on its line and calls it again. Exactly three
// calls show that it is left alone after Done, and the quit behind it must be reached within the
// five frames allowed.
TEST_F(ScriptRun, RegisteredCommandsRunUntilDone) {
    int calls = 0;
    ScriptCommands::Register("count3", [&](ScriptCommandContext& c) {
        ++calls;
        return calls >= 3 ? CommandStatus::Done : CommandStatus::Running;
    });
    auto runner = Make("count3\nquit\n");
    for (int i = 0; i < 5 && !runner.finished(); ++i) Frame(runner);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(runner.quitRequested());
}

}  // namespace
}  // namespace pondara
