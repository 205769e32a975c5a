/*
 * Turns layer names into places in a back-to-front list, so that a layer can be carried as one
 * byte and compared by order. Register rebuilds the list and then the cached default; Find and
 * Name read it in either direction. An index means something only against the list it came from,
 * so a layer looked up before Register may name another one afterwards.
 */
#include "platform/sorting_layers.h"

#include <algorithm>

#include "platform/log.h"

namespace pondara::SortingLayers {

namespace {
const std::string kDefault = "Default";

std::vector<std::string>& Names() {
    static std::vector<std::string> names{kDefault};
    return names;
}
// Default() is asked for by every draw command.
SortingLayer& DefaultLayer() {
    static SortingLayer layer;
    return layer;
}
}  // namespace

void Register(const std::vector<std::string>& backToFront) {
    std::vector<std::string> names;
    for (const std::string& name : backToFront) {
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            Debug::LogError(Format("Sorting layer %s is named twice; the first place counts", name.c_str()));
            continue;
        }
        // 256 names use up the indices 0 to 255 of a uint8_t.
        if (names.size() == 256) {
            Debug::LogError(Format("Sorting layer %s dropped: at most 256 layers", name.c_str()));
            continue;
        }
        names.push_back(name);
    }
    if (std::find(names.begin(), names.end(), kDefault) == names.end()) {
        // A full list gives up its front-most name for "Default", which takes index 0 and moves
        // the rest up by one.
        if (names.size() == 256) names.pop_back();
        names.insert(names.begin(), kDefault);
    }
    Names() = std::move(names);
    // Find searches Names(), so the new list must be in place first.
    DefaultLayer() = Find(kDefault);
}

SortingLayer Find(std::string_view name) {
    const auto& names = Names();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return DefaultLayer();
    return SortingLayer{static_cast<uint8_t>(it - names.begin())};
}

const std::string& Name(SortingLayer layer) {
    const auto& names = Names();
    return layer.index < names.size() ? names[layer.index] : kDefault;
}

SortingLayer Default() { return DefaultLayer(); }

void Reset() {
    Names() = {kDefault};
    DefaultLayer() = SortingLayer{};
}

}  // namespace pondara::SortingLayers
