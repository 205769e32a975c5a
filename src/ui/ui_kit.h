#pragma once
namespace pondara {
// Registers the generic interface components (popups, transitions, animated buttons, sprite
// swapper, screen-size background, reload key, scroll markers) by type name for templates.
void RegisterUiKitComponents();
}  // namespace pondara
