#pragma once
// Extension points of scripted runs (--script) and of --dump-state: subsystems add their own
// script commands ("swap", "settle", …) and their own sections of the state dump ("board", …).
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pondara {

// What a running script command tells the runner each frame.
enum class CommandStatus { Done, Running, Failed };

struct ScriptCommandContext {
    std::vector<std::string> args;  // words after the command name
    int line = 0;
    std::string error;     // set with Failed: the runner prints "script:LINE: error"
    double startedAt = 0;  // game time when the command began
};

namespace ScriptCommands {
// `step` is called once per frame until it returns Done or Failed. Returning Failed on the first
// call with an error message is how a command rejects bad arguments.
using Step = std::function<CommandStatus(ScriptCommandContext&)>;
void Register(const std::string& name, Step step);
const Step* Find(const std::string& name);
// Checks a command's words before the run starts, once the scene it acts on is set up: the
// problem with them, or "" when they are fine. A command without a check is checked as it runs.
using Check = std::function<std::string(const std::vector<std::string>& args)>;
void RegisterCheck(const std::string& name, Check check);
std::string CheckArguments(const std::string& name, const std::vector<std::string>& args);
}  // namespace ScriptCommands

namespace StateDump {
using Section = std::function<nlohmann::json()>;
// A section is written only when it returns a non-null value.
void Register(const std::string& key, Section section);
nlohmann::json Build();  // every registered section, in key order
}  // namespace StateDump

}  // namespace pondara
