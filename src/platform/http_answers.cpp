/*
 * Judges addresses, splits header lines and builds failure answers for both clients. Nothing is
 * kept here: the caller owns the `finished` list, where a refused request joins those that ended,
 * and Answer later empties it into the callbacks.
 */
#include "platform/http_answers.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace pondara::http {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

bool IsWebUrl(const std::string& url) {
    std::string head = Lower(url.substr(0, 8));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

bool SplitHeaderLine(const std::string& line, std::string& name, std::string& value) {
    auto colon = line.find(':');
    if (colon == std::string::npos) return false;
    name = Lower(line.substr(0, colon));
    std::string rest = line.substr(colon + 1);
    auto first = rest.find_first_not_of(" \t\r\n");
    auto last = rest.find_last_not_of(" \t\r\n");
    // With " ab\r\n" after the colon, first is 1 and last is 2, so 2 characters are kept.
    value = first == std::string::npos ? "" : rest.substr(first, last - first + 1);
    return true;
}

HttpResponse Failure(HttpResponse::Failure failure, std::string error) {
    HttpResponse r;
    r.failure = failure;
    r.error = std::move(error);
    return r;
}

HttpResponse TooLarge(size_t maxBytes) {
    return Failure(HttpResponse::Failure::TooLarge, "answer larger than " + std::to_string(maxBytes) + " bytes");
}

void NoteStatus(HttpResponse& r) {
    if (!r.ok()) r.error = "HTTP status " + std::to_string(r.status);
}

bool RefuseUnlessWebUrl(const std::string& url, HttpClient::Callback& done, std::vector<Finished>& finished) {
    if (IsWebUrl(url)) return false;
    finished.push_back({std::move(done), Failure(HttpResponse::Failure::BadUrl, "not an http or https address")});
    return true;
}

void Answer(std::vector<Finished>& finished) {
    if (finished.empty()) return;
    std::vector<Finished> ready;
    // Swapping first lets a callback start or cancel requests, which append to `finished`, without
    // disturbing the loop over `ready`.
    ready.swap(finished);
    for (Finished& f : ready)
        if (f.done) f.done(f.response);
}

}  // namespace pondara::http
