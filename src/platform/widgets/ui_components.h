#pragma once
// Start-up of the interface layer.
namespace pondara {
// Registers the interface components by type name for templates ("Canvas", "RectTransform",
// "Image", "Text", "Button", "Toggle", "ScrollRect", "CanvasGroup", "RectMask2D", "LayoutGroup",
// "Animator"), the built-in animator controllers, and installs the frame systems (InstallUi).
void RegisterUiComponents();
// Frame systems: at frame start the queued input is applied and pointer events are delivered;
// during drawing the canvases submit their elements. Safe to call more than once.
void InstallUi();
}  // namespace pondara
