/*
 * Checks ParseOptions from both sides. One long argument list must come back with an empty error
 * and its values in the matching fields, and a table of faulty lists must each come back with an
 * error that mentions what was wrong.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace pondara {
namespace {

// --set-pref is given twice to show that repeats add up in order instead of replacing each other.
TEST(CommandLine, UnderstandsEveryOption) {
    auto r = ParseOptions({"--headless",
                           "--frames",
                           "30",
                           "--seconds",
                           "2.5",
                           "--seed",
                           "7",
                           "--data-dir",
                           "/tmp/x",
                           "--scene",
                           "MainMenu",
                           "--script",
                           "s.txt",
                           "--screenshot",
                           "o.png",
                           "--dump-state",
                           "d.json",
                           "--set-pref",
                           "music_on=0",
                           "--set-pref",
                           "name=a=b",
                           "--level",
                           "4",
                           "--level-file",
                           "L.json",
                           "--size",
                           "540x960",
                           "--remote-config",
                           "http://127.0.0.1:8000/config.json"});
    // Stops the test here on a failed parse, since the lines below dereference values that may
    // then be unset.
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 30);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.scene, "MainMenu");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.screenshot, "o.png");
    EXPECT_EQ(o.dumpState, "d.json");
    // Guards the index 1 used just below.
    ASSERT_EQ(o.setPrefs.size(), 2u);
    EXPECT_EQ(o.setPrefs[1].first, "name");
    EXPECT_EQ(o.setPrefs[1].second, "a=b") << "only the first '=' separates the key";
    EXPECT_EQ(*o.level, 4);
    EXPECT_EQ(o.levelFile, "L.json");
    // "540x960" is split at the x into width and height.
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_EQ(o.remoteConfigUrl, "http://127.0.0.1:8000/config.json");
}

TEST(CommandLine, RejectsBadInputWithAReason) {
    // The error only has to contain this text, so messages can be reworded as long as they still
    // name the option or the expected form.
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Covers missing values, text that is no number or has a unit behind it, negative numbers, a
    // pref without '=' or with an empty key, level 0, a size with one number and an unknown
    // option.
    const Case cases[] = {
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--seconds", "1s"}, "--seconds"},
        {{"--seed", "-3"}, "--seed"},
        {{"--set-pref", "novalue"}, "KEY=VALUE"},
        {{"--set-pref", "=1"}, "KEY=VALUE"},
        {{"--level", "0"}, "--level"},
        {{"--size", "100"}, "--size"},
        {{"--scene"}, "--scene"},
        {{"--remote-config"}, "--remote-config"},
        {{"--bogus"}, "--bogus"},
    };
    // EXPECT lets the remaining cases run after a failure. The message reads args[0], so each case
    // needs at least one argument.
    for (const auto& c : cases) {
        auto r = ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << " gave: " << r.error;
    }
}

}  // namespace
}  // namespace pondara
