/*
 * Turns script text into numbered lines and plays them into the running game, a little per frame.
 * ParseScript checks built-in commands in full and registered ones by name; CheckScriptCommands
 * later puts the arguments of the registered ones to their own checks. ScriptRunner keeps its
 * place between frames in index_, lineStarted_, startedAt_ and frameInLine_, so a command that
 * answers Running is called again on the same line next frame. A failed command ends the run with
 * a "file:line: message" text, while quit ends it with quit_ set and no error.
 */
#include "app/script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"

namespace pondara {

namespace {
// Longest wait or drag a script may ask for, in game seconds: past it a headless run would
// seem to hang.
constexpr double kMaxSeconds = 3600;

// A finite decimal number ("nan", "inf" and overflowing ones are not).
bool ToNumber(const std::string& s, double& out) {
    // strtod turns "" into 0 with end already at the terminator, so without this test an empty
    // text would pass as a number.
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(out);
}
bool ToSeconds(const std::string& s, double& out) { return ToNumber(s, out) && out >= 0 && out <= kMaxSeconds; }

// Returns "" for a good line, otherwise a message that ParseScript prefixes with file and line. A
// word that is not built in must already be known to ScriptCommands, so registration has to come
// before parsing.
std::string CheckBuiltin(const ScriptLine& l) {
    auto count = [&](size_t n) { return l.args.size() == n; };
    auto numbersOk = [&](bool fractions, size_t upTo) {
        for (size_t i = 0; i < upTo && i < l.args.size(); ++i) {
            double v = 0;
            if (!ToNumber(l.args[i], v)) return false;
            if (fractions && (v < 0 || v > 1)) return false;
        }
        return true;
    };
    if (l.command == "wait") {
        double s = 0;
        if (!count(1) || !ToSeconds(l.args[0], s)) return "wait needs SECONDS (a number from 0 to 3600)";
    } else if (l.command == "tap") {
        if (!count(2) || !numbersOk(true, 2)) return "tap needs X Y as screen fractions between 0 and 1";
    } else if (l.command == "drag") {
        double s = 0;
        // The count is tested first, so l.args[4] is read only when there are five arguments.
        if (!count(5) || !numbersOk(true, 4) || !ToSeconds(l.args[4], s))
            return "drag needs X1 Y1 X2 Y2 (screen fractions 0..1) and SECONDS (0 to 3600)";
    } else if (l.command == "press" || l.command == "screenshot" || l.command == "dump") {
        if (!count(1)) return l.command + " needs exactly one argument";
    } else if (l.command == "quit") {
        if (!count(0)) return "quit takes no arguments";
    } else if (!ScriptCommands::Find(l.command)) {
        return "unknown command \"" + l.command + "\"";
    }
    return {};
}
// Keep this list in step with CheckBuiltin and RunBuiltin: Step hands a word missing here to
// ScriptCommands instead.
bool IsBuiltin(const std::string& c) {
    return c == "wait" || c == "tap" || c == "drag" || c == "press" || c == "screenshot" || c == "dump" || c == "quit";
}
}  // namespace

// Stops at the first bad line. The good lines before it stay in result.lines, so a caller has to
// look at error before using them.
ScriptParse ParseScript(const std::string& text, const std::string& fileName) {
    ScriptParse result;
    // Editors on some systems start a UTF-8 file with a byte order mark.
    std::string_view body = text;
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    std::istringstream in{std::string(body)};
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line number an
        // editor shows.
        ++number;
        // The first "#" cuts the line wherever it stands: "press Play#2" runs as "press Play".
        auto hash = raw.find('#');
        if (hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        ScriptLine line;
        line.number = number;
        // Splitting at whitespace also drops the carriage return of Windows line ends. There is no
        // quoting, so an argument can not hold a space.
        if (!(words >> line.command)) continue;
        std::string w;
        while (words >> w) line.args.push_back(w);
        std::string problem = CheckBuiltin(line);
        if (!problem.empty()) {
            result.error = Format("%s:%d: %s", fileName.c_str(), number, problem.c_str());
            return result;
        }
        result.lines.push_back(std::move(line));
    }
    return result;
}

std::string CheckScriptCommands(const std::vector<ScriptLine>& lines, const std::string& fileName) {
    for (const auto& line : lines) {
        if (IsBuiltin(line.command)) continue;
        std::string problem = ScriptCommands::CheckArguments(line.command, line.args);
        if (!problem.empty()) return Format("%s:%d: %s", fileName.c_str(), line.number, problem.c_str());
    }
    return {};
}

ScriptRunner::ScriptRunner(std::vector<ScriptLine> lines, ScriptHost host, std::string fileName)
    : lines_(std::move(lines)), host_(std::move(host)), fileName_(std::move(fileName)) {
    // Step reads lines_[index_] unless finished_ is set, so an empty script has to start out
    // finished.
    finished_ = lines_.empty();
}

// Returns false, Step's answer for an ended script, so that Step can pass the result straight on.
bool ScriptRunner::Fail(const ScriptLine& line, const std::string& message) {
    error_ = Format("%s:%d: %s", fileName_.c_str(), line.number, message.c_str());
    finished_ = true;
    return false;
}

CommandStatus ScriptRunner::RunBuiltin(const ScriptLine& l) {
    Vec2 size = host_.screenSize ? host_.screenSize() : Vec2{720, 1280};
    // Turns the fractions in arguments i and i + 1 into pixels: on a 720 x 1280 screen "tap 0.5
    // 0.25" lands at (360, 320).
    auto at = [&](size_t i) {
        return Vec2{static_cast<float>(std::strtod(l.args[i].c_str(), nullptr)) * size.x,
                    static_cast<float>(std::strtod(l.args[i + 1].c_str(), nullptr)) * size.y};
    };
    double elapsed = Time::timeAsDouble() - startedAt_;
    if (l.command == "wait") {
        // The small margin absorbs rounding in the summed clock: "wait 0.5" ends on a frame that
        // reads 0.4999999999 s instead of running one frame more.
        return elapsed + 1e-9 >= std::strtod(l.args[0].c_str(), nullptr) ? CommandStatus::Done : CommandStatus::Running;
    }
    if (l.command == "tap") {
        // Down this frame, up the next: the game sees a real touch.
        if (frameInLine_ == 0) {
            Input::PointerDown(at(0));
            return CommandStatus::Running;
        }
        Input::PointerUp(at(0));
        return CommandStatus::Done;
    }
    if (l.command == "drag") {
        double duration = std::strtod(l.args[4].c_str(), nullptr);
        Vec2 from = at(0), to = at(2);
        if (frameInLine_ == 0) {
            Input::PointerDown(from);
            return CommandStatus::Running;
        }
        // Progress follows game time, not frames: 0.5 s into a 2 s drag t is 0.25. A zero duration
        // jumps to the end on the second frame, which also avoids dividing by zero.
        double t = duration <= 0 ? 1.0 : std::min(1.0, elapsed / duration);
        Input::PointerMove(Vec2::Lerp(from, to, static_cast<float>(t)));
        if (t < 1.0) return CommandStatus::Running;
        Input::PointerUp(to);
        return CommandStatus::Done;
    }
    if (l.command == "press") {
        if (!host_.pressButton || !host_.pressButton(l.args[0])) {
            context_.error = "no active button named \"" + l.args[0] + "\"";
            return CommandStatus::Failed;
        }
        return CommandStatus::Done;
    }
    if (l.command == "screenshot") {
        if (!host_.screenshot || !host_.screenshot(l.args[0])) {
            context_.error = "could not write the screenshot \"" + l.args[0] + "\"";
            return CommandStatus::Failed;
        }
        return CommandStatus::Done;
    }
    if (l.command == "dump") {
        if (!host_.dump || !host_.dump(l.args[0])) {
            context_.error = "could not write the state to \"" + l.args[0] + "\"";
            return CommandStatus::Failed;
        }
        return CommandStatus::Done;
    }
    if (l.command == "quit") {
        // Step reads this flag right after the command is done and ends the script, even with
        // lines left.
        quit_ = true;
        return CommandStatus::Done;
    }
    context_.error = "unknown command";
    return CommandStatus::Failed;
}

// Returns true while the script has more to do. The guard caps one frame at 1000 commands, and the
// rest carry on in the next: 2500 presses in a row take three frames.
bool ScriptRunner::Step() {
    // Several instant commands may run in one frame; anything that waits ends the frame's work.
    for (int guard = 0; guard < 1000 && !finished_; ++guard) {
        const ScriptLine& line = lines_[index_];
        // Set up once per line, not per frame: resetting startedAt_ on a later frame would keep a
        // wait or drag from ever finishing.
        if (!lineStarted_) {
            lineStarted_ = true;
            startedAt_ = Time::timeAsDouble();
            frameInLine_ = 0;
            context_ = ScriptCommandContext{};
            context_.args = line.args;
            context_.line = line.number;
            context_.startedAt = startedAt_;
        }
        CommandStatus status;
        if (IsBuiltin(line.command)) {
            status = RunBuiltin(line);
        } else {
            const auto* step = ScriptCommands::Find(line.command);
            status = step ? (*step)(context_) : CommandStatus::Failed;
        }
        ++frameInLine_;
        if (status == CommandStatus::Failed)
            return Fail(line, context_.error.empty() ? line.command + " failed" : context_.error);
        // lineStarted_ stays set, so the next call resumes this line with its start time and frame
        // count intact.
        if (status == CommandStatus::Running) return true;
        lineStarted_ = false;
        // The reference line still points at the finished command, as lines_ itself does not
        // change; the tap and drag test below relies on that.
        ++index_;
        if (quit_ || index_ >= lines_.size()) {
            finished_ = true;
            return false;
        }
        // Input commands take effect one per frame, so the game sees each event.
        if (line.command == "tap" || line.command == "drag") return true;
    }
    return !finished_;
}

}  // namespace pondara
