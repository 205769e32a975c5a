#pragma once
// The game's four scenes and everything the game registers with the engine at start-up.
namespace pondara {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kMapScene = "Map";
inline constexpr const char* kPlayScene = "Play";

// Registers the scenes (in build order), the game's components, templates built in code,
// script commands and state-dump sections. Safe to call more than once.
void RegisterGame();

// One builder per scene, each in its own file.
void BuildSplashScene();
void BuildMainMenuScene();
void BuildMapScene();
void BuildPlayScene();

// Per-subsystem registration hooks (script commands, dump sections, components).
void RegisterBoardExtensions();
void RegisterAquariumExtensions();

}  // namespace pondara
