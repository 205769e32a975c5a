#pragma once
// Scenes: named builders that fill a fresh set of root objects. Loading a scene replaces the
// current one at the end of the frame; objects marked to survive stay in a persistent scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pondara {

class GameObject;

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    std::vector<std::unique_ptr<GameObject>> roots;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    // Registration order gives the build index.
    static void Register(const std::string& name, Builder build);
    static bool IsRegistered(const std::string& name);
    static std::vector<std::string> SceneNames();

    // Deferred to the end of the current frame. An unknown name logs one line and changes nothing.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    // Loads at once (start-up, tests).
    static bool LoadSceneNow(const std::string& name);

    static Scene* activeScene();
    static Scene* persistentScene();
    static std::string activeSceneName();
    static bool loadPending();

    // Called by the engine at the end of a frame.
    static void ProcessPendingLoad();
    // Drops every scene and registration (tests).
    static void Reset();
};

}  // namespace pondara
