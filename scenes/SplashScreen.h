#pragma once
// The splash scene's screen and its hand-over to the game.
//
// The screen is one Canvas: the title, a tag line, a tanker drawn in panels, the
// loading bar (a Filled image following the scene loader) and a "Loading N%"
// text. The scene loader sits on the screen itself, so the screen is the
// loading screen of the first load.

#include <string>

#include "engine/core/Core.h"

class Image;
class SceneLoader;
class Text;

/// Leads from the splash into the game on its first frame: activates the loading
/// screen, finds its scene loader and loads `nextScene` with the screen showing for
/// at least `minimumSeconds` (real time). A profile that never saved a game mode is
/// set to the objective levels first; a saved mode is kept. Shows the loader's
/// progress as "Loading N%" in `percentText` each frame.
class SplashLoader : public Component {
public:
    /// The loading screen holding the scene loader (this object when null).
    Ref<GameObject> loadingScreen;
    Ref<Text> percentText;
    std::string nextScene = "GamePlayOffroad";
    int minimumSeconds = 3;

    void Start() override;
    void Update() override;

    /// "Loading " + the percentage (0 to 100, rounded) + "%".
    static std::string PercentText(float progress);

private:
    Ref<SceneLoader> loader_;
};

/// The splash screen's widgets, for the scene builder and tests.
struct SplashScreen {
    /// "SplashCanvas" (a Canvas over the whole screen; also the loading screen).
    GameObject* canvas = nullptr;
    Text* title = nullptr;
    Text* tagLine = nullptr;
    /// "LoadingBar": the Filled image the loader's progress fills.
    Image* bar = nullptr;
    /// "LoadingText": "Loading N%".
    Text* percent = nullptr;
    SceneLoader* loader = nullptr;
    SplashLoader* handOver = nullptr;
};

/// Builds the splash screen with its loader, bar and hand-over.
SplashScreen BuildSplashScreen(World& world);
