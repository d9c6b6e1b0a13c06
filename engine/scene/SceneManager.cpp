/*
 * Maps scene names and build indices to builder functions and passes the chosen one to the world,
 * which performs the switch. Both forms of LoadScene go through Lookup, which logs a failure and
 * returns null, and then Switch. The asynchronous form runs a coroutine that shares an
 * AsyncOperation with the caller and requests the switch once activation is allowed.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"

void SceneManager::Register(std::string name, Builder build) {
    // A known name keeps its place, so build indices stay valid and names stay unique.
    for (Scene& s : scenes_)
        if (s.name == name) {
            s.build = std::move(build);
            return;
        }
    scenes_.push_back({std::move(name), std::move(build)});
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

const SceneManager::Scene* SceneManager::Lookup(std::string_view name) const {
    const int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build order");
        return nullptr;
    }
    // Points into scenes_, so use it before another Register call, which may move the elements.
    return &scenes_[static_cast<size_t>(i)];
}

const SceneManager::Scene* SceneManager::Lookup(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene build index " + std::to_string(buildIndex) + " is out of range (" +
                   std::to_string(scenes_.size()) + " scenes)");
        return nullptr;
    }
    return &scenes_[static_cast<size_t>(buildIndex)];
}

void SceneManager::Switch(const Scene& scene) { world_.RequestSceneSwitch(scene.name, scene.build); }

bool SceneManager::LoadScene(std::string_view name) {
    const Scene* s = Lookup(name);
    if (s) Switch(*s);
    return s != nullptr;
}

bool SceneManager::LoadScene(int buildIndex) {
    const Scene* s = Lookup(buildIndex);
    if (s) Switch(*s);
    return s != nullptr;
}

namespace {

// Owned by the world, so it outlives the scene that asked for the load.
Routine LoadInSteps(World& world, std::string name, SceneManager::Builder build, std::shared_ptr<AsyncOperation> op) {
    co_await NextFrame{};
    op->progress = 0.9f;
    while (!op->allowSceneActivation) co_await NextFrame{};
    // The wrapper holds op as well, so it can report completion even if the caller has dropped its
    // pointer. Progress goes from 0.9 to 1 only after the builder has returned.
    world.RequestSceneSwitch(name, [build = std::move(build), op](World& w) {
        if (build) build(w);
        op->progress = 1;
        op->isDone = true;
    });
}

}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const Scene* s = Lookup(name);
    if (!s) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    world_.StartCoroutine(LoadInSteps(world_, s->name, s->build, op));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const Scene* s = Lookup(buildIndex);
    if (!s) return nullptr;
    // Names are unique, so this second lookup finds the same scene.
    return LoadSceneAsync(s->name);
}
