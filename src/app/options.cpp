/*
 * Turns the command line into an Options value in one pass from left to right, stopping at the
 * first mistake with a message in the result's error field. Numbers go through two strict helpers,
 * and each branch checks its own range before storing anything. A repeated option overwrites its
 * earlier value, except --set-pref, which collects its pairs in order. Nothing is applied here:
 * acting on the options is left to the caller, who must look at the error first.
 */
#include "app/options.h"

#include <cerrno>
#include <cstdlib>

#include "platform/log.h"
#include "platform/wall_clock.h"

namespace pondara {

// Written by hand, separately from the branches of ParseOptions, so an option added or changed
// there must be edited here too. The text is a string literal, which the caller must not free.
const char* UsageText() {
    return "Usage: pondara [options]\n"
           "  --headless              no window and no sound device; virtual clock at 60 fps\n"
           "  --frames N              stop after N frames\n"
           "  --seconds S             stop after S seconds of game time\n"
           "  --seed S                seed of the game's random numbers\n"
           "  --data-dir DIR          persistent data folder (saves, settings)\n"
           "  --scene NAME            start in this scene (Splash, MainMenu, Map, Play)\n"
           "  --level N               start level N in the level scene\n"
           "  --level-file PATH       play a level file (as level N with --level, else as 100)\n"
           "  --script FILE           run scripted input (wait, tap, drag, press, swap, settle,\n"
           "                          screenshot, dump, quit)\n"
           "  --screenshot PATH       write a PNG of the last frame\n"
           "  --dump-state PATH       write the game's state as JSON when the run ends\n"
           "  --set-pref KEY=VALUE    write a setting before the first scene (repeatable)\n"
           "  --size WxH              size of the window or headless view in pixels\n"
           "  --remote-config URL     fetch the remote configuration (a JSON object) from URL\n"
           "  --now \"Y-M-D h:m:s\"     start the wall clock at this local time (daily gift, wheels)\n"
           "  --verbose               show every log line, not only warnings and errors (the\n"
           "                          whole log is in pondara.log in the data folder)\n"
           "  --help, --version\n";
}

namespace {
// Succeeds only when the whole string is one decimal number: "12" passes, while "12x" fails
// because the scan stops at the x. On failure the output keeps its old value.
bool ParseLong(const std::string& s, long long& out) {
    if (s.empty()) return false;
    // strtoll reports overflow through errno but never clears it, so an error left by an earlier
    // call would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
// Same contract as ParseLong, for fractions: "0.5" and "1e3" pass, "3s" does not.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // Returns a copy of the result that still holds the options read before the mistake, so they
    // mean nothing while the error is set.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and advances the loop index, so it is not read again as an
        // option. Its look does not matter: in "--scene --headless" the scene becomes
        // "--headless". Returns false at the end of the list.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frames") {
            long long n = 0;
            // The order of the tests matters: value fills v, ParseLong fills n, and only then is n
            // compared.
            if (!value(v) || !ParseLong(v, n) || n < 0) return fail("--frames needs a number of frames");
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseDouble(v, s) || s < 0) return fail("--seconds needs a number of seconds");
            o.seconds = s;
        } else if (a == "--seed") {
            long long n = 0;
            // The seed is read as a signed number, so the largest one accepted is
            // 9223372036854775807.
            if (!value(v) || !ParseLong(v, n) || n < 0) return fail("--seed needs a non-negative integer");
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--level") {
            long long n = 0;
            // The upper limit also keeps the cast to int below from losing anything.
            if (!value(v) || !ParseLong(v, n) || n < 1 || n > 100000) return fail("--level needs a level number");
            o.level = static_cast<int>(n);
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs WxH");
            auto x = v.find('x');
            long long w = 0, h = 0;
            // Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" fails
            // because "960x2" is not a number. Both sides must lie between 64 and 8192, checked
            // before they are narrowed to int.
            if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192)
                return fail("--size needs WxH, e.g. 540x960");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--now") {
            // Parsed here only to refuse a bad time early; the text itself is stored, and RunGame
            // parses it again to set the clock.
            if (!value(v) || !LocalDateTime::Parse24(v)) return fail("--now needs a time like \"2026-03-05 17:04:09\"");
            o.now = v;
        } else if (a == "--set-pref") {
            if (!value(v)) return fail("--set-pref needs KEY=VALUE");
            // Only the first equals sign separates: "a=b=c" sets a to "b=c". An empty value is
            // allowed, an empty key is not.
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) return fail("--set-pref needs KEY=VALUE, got \"" + v + "\"");
            o.setPrefs.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--data-dir" || a == "--scene" || a == "--script" || a == "--screenshot" ||
                   a == "--dump-state" || a == "--level-file" || a == "--remote-config") {
            // Options whose value is kept as plain text share this branch. An empty value is
            // refused because RunGame takes an empty string to mean that the option was not given.
            if (!value(v) || v.empty()) return fail(a + " needs a value");
            if (a == "--data-dir") o.dataDir = v;
            if (a == "--scene") o.scene = v;
            if (a == "--script") o.script = v;
            if (a == "--screenshot") o.screenshot = v;
            if (a == "--dump-state") o.dumpState = v;
            if (a == "--level-file") o.levelFile = v;
            if (a == "--remote-config") o.remoteConfigUrl = v;
        } else {
            return fail("unknown option \"" + a + "\" (see --help)");
        }
    }
    return result;
}

}  // namespace pondara
