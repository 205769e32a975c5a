/*
 * Keeps two lists: one remembers posted texts to refuse repeats, the other queues them until
 * taken.
 */
#include "platform/player_notice.h"

#include <algorithm>

#include "platform/engine_context.h"
#include "platform/log.h"

namespace pondara::PlayerNotice {

namespace {
struct Notices {
    std::vector<std::string> posted, pending;
};
Notices& N() { return ContextState<Notices>(); }
}  // namespace

void Post(const std::string& text) {
    auto& n = N();
    // Searches posted, not pending, so a text already taken is still refused.
    if (text.empty() || std::find(n.posted.begin(), n.posted.end(), text) != n.posted.end()) return;
    n.posted.push_back(text);
    n.pending.push_back(text);
    Debug::Log("Notice shown: " + text);
}

std::vector<std::string> TakePending() {
    std::vector<std::string> out;
    // The swap empties the queue but leaves posted intact.
    out.swap(N().pending);
    return out;
}

const std::vector<std::string>& Posted() { return N().posted; }

// Also forgets posted, so earlier texts are accepted again.
void ResetForTest() { N() = Notices{}; }

}  // namespace pondara::PlayerNotice
