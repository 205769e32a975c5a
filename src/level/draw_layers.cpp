/*
 * Gives the engine the layer names; each position must match draw_layers.h.
 */
#include "level/draw_layers.h"

namespace pondara::Layers {

void Register() {
    SortingLayers::Register(
        {"Background", "Default", "Tile", "Border", "Waffle", "Item", "Cage", "Effect", "UI", "UILayer"});
}

}  // namespace pondara::Layers
