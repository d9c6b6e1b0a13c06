// Every scene as the game builds it has each required reference of its components
// set: a missed hookup fails here instead of doing nothing in play.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/WiringCheck.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/scene/SceneManager.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/SceneCatalog.h"

namespace {

struct Case {
    const char* mode;
    int level;
    int vehicle;
};

/// The warnings logged while `scene` is built and plays its first frames.
std::vector<std::string> Warnings(const std::string& scene, const Case& c) {
    ScopedPrefStore prefs;
    PrefsManager::SetGameMode(c.mode);
    PrefsManager::SetCurrentLevel(c.level);
    PrefsManager::SetLevelMode(std::string(c.mode) == "ParkingMode" ? 1 : 0);
    PrefsManager::SetSelectedPlayerValue(c.vehicle);
    if (c.vehicle != 0) PrefsManager::SetPlayerState(c.vehicle, 1);  // owned, so it is the one played
    World w;
    w.simulatedClock()->SetFrameStep(0.02);
    SceneManager& scenes = w.Service<SceneManager>();
    RegisterScenes(scenes);
    // The splash starts the run's services, as in the game; then the scene under test.
    scenes.LoadScene("splash");
    w.Step();
    LogCapture log;
    scenes.LoadScene(scene);
    for (int i = 0; i < 3; ++i) w.Step();
    EXPECT_EQ(scenes.activeScene(), scene);
    std::vector<std::string> out;
    for (const LogLine& line : log.Lines())
        if (line.level != LogLevel::Info) out.push_back(line.text);
    // Whatever the report style, the check itself finds nothing either.
    for (const std::string& line : CheckWiring(w, scene))
        if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(line);
    return out;
}

}  // namespace

TEST(SceneWiringTest, EveryScenesReferencesAreSetInEveryMode) {
    const Case cases[] = {{"challange", 1, 0},  {"challange", 2, 0},  {"challange", 7, 3},   {"challange", 13, 0},
                          {"challange", 25, 11}, {"ParkingMode", 1, 0}, {"ParkingMode", 10, 0}, {"ParkingMode", 40, 2}, {"free", 1, 0}};
    for (const char* scene : {"splash", "MenuScene"})
        for (const std::string& line : Warnings(scene, cases[0])) ADD_FAILURE() << line;
    for (const Case& c : cases)
        for (const std::string& line : Warnings("GamePlayOffroad", c))
            ADD_FAILURE() << c.mode << " level " << c.level << ", vehicle " << c.vehicle << ": " << line;
}
