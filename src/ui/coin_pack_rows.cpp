/*
 * Holds a single builder shared by the whole program: Install replaces it, and Add runs it or
 * reports false while it is empty.
 */
#include "ui/coin_pack_rows.h"

namespace pondara::CoinPackRows {

namespace {
Builder& Installed() {
    static Builder builder;
    return builder;
}
}  // namespace

void Install(Builder builder) { Installed() = std::move(builder); }

bool Add(GameObject& popup, Transform* parent, float top, float pitch) {
    const Builder& build = Installed();
    if (!build) return false;
    build(popup, parent, top, pitch);
    return true;
}

}  // namespace pondara::CoinPackRows
