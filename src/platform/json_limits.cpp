/*
 * Checks a JSON text for form and nesting in one streaming pass and reports the first problem as a
 * line of text. The parser calls a handler for each token: plain values pass, while the start and
 * end of arrays and objects move a depth counter. A handler that returns false ends the parse, and
 * `error` then holds the reason CheckJson returns.
 */
#include "platform/json_limits.h"

#include "platform/log.h"

namespace pondara {

namespace {
// Walks the text without building anything and stops at the first level too deep.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DepthCheck(int maxDepth) : maxDepth_(maxDepth) {}
    std::string error;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        std::string msg = e.what();
        // Cuts the library's bracketed prefix; a message without these words stays whole.
        auto at = msg.find("parse error");
        error = "malformed JSON: " + (at == std::string::npos ? msg : msg.substr(at));
        for (char& c : error)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        // 197 characters and three dots make 200.
        if (error.size() > 200) error = error.substr(0, 197) + "...";
        return false;
    }

private:
    bool Enter() {
        // With maxDepth_ 1, "[1]" reaches depth 1 and passes, while "[[1]]" reaches 2 at its
        // second bracket and stops there.
        if (++depth_ <= maxDepth_) return true;
        error = Format("JSON nested more than %d levels deep", maxDepth_);
        return false;
    }
    bool Leave() {
        --depth_;
        return true;
    }
    int maxDepth_;
    int depth_ = 0;
};
}  // namespace

std::string CheckJson(std::string_view text, int maxDepth) {
    DepthCheck check(maxDepth);
    bool ok = nlohmann::json::sax_parse(text, &check);
    if (ok) return {};
    return check.error.empty() ? "malformed JSON" : check.error;
}

}  // namespace pondara
