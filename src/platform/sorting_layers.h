#pragma once
// Sorting layers: names the game registers back to front. A draw command carries its layer's
// place in that order; the engine itself only knows "Default", which always exists.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pondara {

struct SortingLayer {
    uint8_t index = 0;  // place in the registered order, back to front
    friend constexpr auto operator<=>(SortingLayer, SortingLayer) = default;
};

namespace SortingLayers {
// Replaces the order. "Default" is put at the back when the list does not name it; names after
// the 256th and repeated names are dropped with a log line.
void Register(const std::vector<std::string>& backToFront);
// Unknown names (and "") give Default().
SortingLayer Find(std::string_view name);
// The registered name; "Default" for a place past the end.
const std::string& Name(SortingLayer layer);
SortingLayer Default();
// Back to a lone "Default" (tests).
void Reset();
}  // namespace SortingLayers

}  // namespace pondara
