#pragma once
// JSON from outside the game (saves, level files, downloaded settings) is parsed with a bound on
// its nesting: copying, printing or comparing a value recurses once per level, so a small file
// of deeply nested arrays would otherwise overflow the stack long after it was read.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace pondara {

// Far deeper than any file the game writes or ships, far shallower than the stack allows.
inline constexpr int kMaxJsonDepth = 64;

// Empty when `text` is JSON nested at most `maxDepth` arrays/objects deep; else why not
// ("malformed JSON: ..." or "JSON nested more than N levels deep").
std::string CheckJson(std::string_view text, int maxDepth = kMaxJsonDepth);

// The parsed value, or a discarded one with the reason in `error`.
template <typename Json>
Json ParseJsonBounded(std::string_view text, std::string& error, int maxDepth = kMaxJsonDepth) {
    error = CheckJson(text, maxDepth);
    if (!error.empty()) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

}  // namespace pondara
