#pragma once
namespace pondara {
// Registers the level's popups (target, banners, win, lose, level start, booster purchase, coin
// shop, pause), the booster bar and the tutorials: components by type name, popups as code
// templates at "Prefabs/UI/<name>". Safe to call more than once.
void RegisterLevelInterface();
}  // namespace pondara
