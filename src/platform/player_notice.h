#pragma once
// Short messages the player must see (a save that failed, a file that could not be read). Any
// layer posts; the interface shows them one after the other. Each text is shown once a run, so a
// fault that repeats on every save does not repeat its notice.
#include <string>
#include <vector>

namespace pondara::PlayerNotice {

void Post(const std::string& text);
// The texts posted and not yet taken, oldest first.
std::vector<std::string> TakePending();
// Every text posted since the last reset (tests and the state dump read it).
const std::vector<std::string>& Posted();
void ResetForTest();

}  // namespace pondara::PlayerNotice
