/*
 * Start's routine waits and then loads outright; the button's routine loads in the background,
 * writing the percentage each frame and holding scene activation back until progress reaches 0.9.
 */
#include "game/menus/SplashManager.h"

#include <cstdio>

#include "engine/math/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

namespace {

// The progress as a person reads it: "0", "0.9", "1".
std::string ShortNumber(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}

}  // namespace

std::string SplashManager::LoadingText(float progress) {
    // Rounds to the nearest whole percent: 0.456 gives "Loading 46%".
    return "Loading " + std::to_string(Mathf::RoundToInt(progress * 100)) + "%";
}

void SplashManager::Start() { StartCoroutine(WaitThenLoad()); }

void SplashManager::LoadButton() { StartCoroutine(LoadWithProgress()); }

Routine SplashManager::WaitThenLoad() {
    if (deletePrefs) PlayerPrefs::DeleteAll();
    co_await WaitForSeconds{kWait};
    world().Service<SceneManager>().LoadScene(kNextBuildIndex);
}

Routine SplashManager::LoadWithProgress() {
    co_await NextFrame{};
    std::shared_ptr<AsyncOperation> op = world().Service<SceneManager>().LoadSceneAsync(kNextBuildIndex);
    if (!op) co_return;  // the scene manager logged the missing scene
    // The loop below has to lift this hold: at 0.9 it shows "Loading 90%", allows activation, and
    // goes on updating the text until isDone.
    op->allowSceneActivation = false;
    Log::Info("Pro :" + ShortNumber(op->progress));
    while (!op->isDone) {
        if (Text* text = m_Text.get()) text->text = LoadingText(op->progress);
        if (op->progress >= 0.9f) op->allowSceneActivation = true;
        co_await NextFrame{};
    }
}
