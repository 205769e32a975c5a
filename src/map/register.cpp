/*
 * Forwards the map module's start-up call to RegisterMapExtensions.
 */
#include "map/register.h"

#include "map/map_popups.h"

namespace pondara {

void RegisterMap() { RegisterMapExtensions(); }

}  // namespace pondara
