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

namespace json_limits_detail {
// The library's own builder of parsed values, stopped at the first level too deep.
template <typename Json>
class BoundedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

public:
    BoundedBuilder(Json& result, int maxDepth) : Base(result, false), maxDepth_(maxDepth) {}
    bool start_object(std::size_t n) { return ++depth_ <= maxDepth_ && Base::start_object(n); }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool start_array(std::size_t n) { return ++depth_ <= maxDepth_ && Base::start_array(n); }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }

private:
    int maxDepth_;
    int depth_ = 0;
};
}  // namespace json_limits_detail

// The parsed value, or a discarded one with the reason in `error`. One pass over a good text; a
// refused one is read again by CheckJson, which says why.
template <typename Json>
Json ParseJsonBounded(std::string_view text, std::string& error, int maxDepth = kMaxJsonDepth) {
    Json result;
    json_limits_detail::BoundedBuilder<Json> builder(result, maxDepth);
    if (Json::sax_parse(text, &builder) && !builder.is_errored()) {
        error.clear();
        return result;
    }
    error = CheckJson(text, maxDepth);
    if (error.empty()) error = "malformed JSON";
    return Json(Json::value_t::discarded);
}

}  // namespace pondara
