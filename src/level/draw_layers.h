#pragma once
// The game's sorting layers, back to front. Register() gives the engine these names in this
// order, so each constant is the place of its name.
#include "platform/sorting_layers.h"

namespace pondara::Layers {

inline constexpr SortingLayer Background{0};
inline constexpr SortingLayer Default{1};
inline constexpr SortingLayer Tile{2};
inline constexpr SortingLayer Border{3};
inline constexpr SortingLayer Waffle{4};
inline constexpr SortingLayer Item{5};
inline constexpr SortingLayer Cage{6};
inline constexpr SortingLayer Effect{7};
inline constexpr SortingLayer UI{8};
inline constexpr SortingLayer UILayer{9};

void Register();

}  // namespace pondara::Layers
