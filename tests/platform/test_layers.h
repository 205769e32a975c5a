#pragma once
// Sorting layers for the engine's own tests: the engine knows only "Default", so the tests
// register a small order of their own.
#include "platform/sorting_layers.h"

namespace pondara::TestLayers {

inline constexpr SortingLayer Background{0};
inline constexpr SortingLayer Default{1};
inline constexpr SortingLayer Tile{2};
inline constexpr SortingLayer Item{3};
inline constexpr SortingLayer Effect{4};
inline constexpr SortingLayer UI{5};
inline constexpr SortingLayer UILayer{6};

inline void Register() {
    SortingLayers::Register({"Background", "Default", "Tile", "Item", "Effect", "UI", "UILayer"});
}

}  // namespace pondara::TestLayers
