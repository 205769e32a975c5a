#pragma once
// The coin packs the store sells, as rows of a popup: the coin shop of the map builds them, and
// the level scene's shop (which lives below the map) shows the same rows through this hook. The
// map installs the builder when it registers; with none installed there are no rows to show.
#include <functional>

#include "platform/object.h"

namespace pondara {

namespace CoinPackRows {

// Adds the five pack rows under `parent`, the first one centred at `top` and each next one
// `pitch` lower, and gives `popup` what the rows need (the store connection, the tap guard).
using Builder = std::function<void(GameObject& popup, Transform* parent, float top, float pitch)>;

void Install(Builder builder);
// False, with nothing added, when no builder is installed.
bool Add(GameObject& popup, Transform* parent, float top, float pitch);

}  // namespace CoinPackRows

}  // namespace pondara
