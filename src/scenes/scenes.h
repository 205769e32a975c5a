#pragma once
// The game's four scenes and their builders (scenes/register.h registers them).
namespace pondara {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kMapScene = "Map";
inline constexpr const char* kPlayScene = "Play";

// One builder per scene, each in its own file.
void BuildSplashScene();
void BuildMainMenuScene();
void BuildMapScene();
void BuildPlayScene();

}  // namespace pondara
