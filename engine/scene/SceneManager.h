#pragma once
// SceneManager: the game's scenes by name, in build order, each a builder
// function that assembles the scene's objects (as a scene file would).
//
// LoadScene asks the world to switch at the end of the frame: every object
// not marked DontDestroyOnLoad is destroyed, then the new scene's builder runs
// and World::sceneLoaded is raised. A request for an unknown scene is logged
// and changes nothing; a second request in the same frame replaces the first.
// LoadSceneAsync reports progress and can hold the switch back until the
// caller allows it (a loading screen showing a percentage).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

/// A scene load in progress, as an asynchronous loader reports it.
struct AsyncOperation {
    /// 0 to 0.9 while loading; 0.9 while held back; 1 once the scene is built.
    float progress = 0;
    bool isDone = false;
    /// While false the load stops at 0.9 and the old scene stays.
    bool allowSceneActivation = true;
};

class SceneManager : public WorldService {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world) : world_(world) {}

    /// Adds a scene at the end of the build order (or replaces the builder of a known name).
    void Register(std::string name, Builder build);
    bool Has(std::string_view name) const { return BuildIndexOf(name) >= 0; }
    int sceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }
    /// Index in the build order, or -1.
    int BuildIndexOf(std::string_view name) const;

    /// Switches to the scene at the end of this frame; false (logged) if it is unknown.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    /// As LoadScene, over at least one frame, with progress; null (logged) if unknown.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    /// The scene built last ("" before the first).
    const std::string& activeScene() const { return world_.sceneName(); }

private:
    struct Scene {
        std::string name;
        Builder build;
    };
    const Scene* Lookup(std::string_view name) const;
    const Scene* Lookup(int buildIndex) const;
    void Switch(const Scene& scene);

    World& world_;
    std::vector<Scene> scenes_;
};
