#pragma once
// The --dump-state record: scene, game time, settings, active objects and tags, plus the
// sections subsystems register (progress, board, …).
#include <string>

#include <nlohmann/json.hpp>

namespace pondara {

nlohmann::json BuildStateDump();
[[nodiscard]] bool WriteStateDump(const std::string& path);

}  // namespace pondara
