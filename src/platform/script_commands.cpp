/*
 * Keeps three tables keyed by name: script steps, argument checks and dump sections. Other code
 * fills them through the Register functions, Find and CheckArguments look one entry up, and Build
 * calls the sections in key order to make one JSON object.
 */
#include "platform/script_commands.h"

#include <map>

namespace pondara {

namespace ScriptCommands {
namespace {
// A static inside the function is built on first use, so a Register call made during another
// file's static initialisation still finds a working map.
std::map<std::string, Step>& Commands() {
    static std::map<std::string, Step> commands;
    return commands;
}
}  // namespace
// A name registered again replaces the earlier step.
void Register(const std::string& name, Step step) { Commands()[name] = std::move(step); }
const Step* Find(const std::string& name) {
    auto it = Commands().find(name);
    return it == Commands().end() ? nullptr : &it->second;
}
namespace {
std::map<std::string, Check>& Checks() {
    static std::map<std::string, Check> checks;
    return checks;
}
}  // namespace
void RegisterCheck(const std::string& name, Check check) { Checks()[name] = std::move(check); }
std::string CheckArguments(const std::string& name, const std::vector<std::string>& args) {
    auto it = Checks().find(name);
    return it == Checks().end() ? std::string() : it->second(args);
}
}  // namespace ScriptCommands

namespace StateDump {
namespace {
std::map<std::string, Section>& Sections() {
    static std::map<std::string, Section> sections;
    return sections;
}
}  // namespace
void Register(const std::string& key, Section section) { Sections()[key] = std::move(section); }
nlohmann::json Build() {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [key, section] : Sections()) {
        nlohmann::json value = section();
        // A null section leaves its key out of the dump altogether.
        if (!value.is_null()) out[key] = std::move(value);
    }
    return out;
}
}  // namespace StateDump

}  // namespace pondara
