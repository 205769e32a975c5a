#pragma once
// The scenes the level interface leads to; the scenes' registration names them.
#include <string>

namespace pondara::SceneNames {
inline std::string map = "Map";
inline std::string play = "Play";
}  // namespace pondara::SceneNames
