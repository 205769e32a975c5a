#pragma once
// Scripted input for end-to-end runs: one command a line, "#" starts a comment.
//   wait SECONDS | tap X Y | drag X1 Y1 X2 Y2 SECONDS   (X, Y: screen fractions 0..1)
//   press NAME | screenshot PATH | dump PATH | quit
// plus the commands other subsystems register (swap, settle, …).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/script_commands.h"

namespace pondara {

struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> args;
};

struct ScriptParse {
    std::vector<ScriptLine> lines;
    std::string error;  // "script.txt:3: ..." for the first bad line
};

// Built-in commands are checked here; registered ones check their own arguments when they run.
ScriptParse ParseScript(const std::string& text, const std::string& fileName);
// The registered commands' own checks, once the scene they act on is set up ("script.txt:3: ..."
// for the first line that fails one; "" when none does).
std::string CheckScriptCommands(const std::vector<ScriptLine>& lines, const std::string& fileName);

// What the runner needs from the rest of the game.
struct ScriptHost {
    std::function<Vec2()> screenSize;                     // pixels
    std::function<bool(const std::string&)> pressButton;  // press NAME
    std::function<bool(const std::string&)> screenshot;   // screenshot PATH
    std::function<bool(const std::string&)> dump;         // dump PATH
};

class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptLine> lines, ScriptHost host, std::string fileName);
    // Call once per frame before the engine ticks. Returns false once the script has ended.
    bool Step();
    bool finished() const { return finished_; }
    const std::vector<ScriptLine>& lines() const { return lines_; }
    bool quitRequested() const { return quit_; }
    const std::string& error() const { return error_; }  // set when a command failed

private:
    bool Fail(const ScriptLine& line, const std::string& message);
    CommandStatus RunBuiltin(const ScriptLine& line);

    std::vector<ScriptLine> lines_;
    ScriptHost host_;
    std::string fileName_;
    size_t index_ = 0;
    bool lineStarted_ = false;
    double startedAt_ = 0;
    int frameInLine_ = 0;
    ScriptCommandContext context_;
    bool finished_ = false;
    bool quit_ = false;
    std::string error_;
};

}  // namespace pondara
