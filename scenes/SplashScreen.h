#pragma once
// The splash scene's screen and its hand-over to the menu.
//
// The screen is one Canvas: the title, a tag line, a tanker drawn in panels, the
// loading bar (a Filled image following the scene loader) and a "Loading N%"
// text. The scene loader sits on the screen itself, so the screen is the
// loading screen of the first load; the splash's SceneSwitch_Qn, on the same
// canvas, hands "MenuScene" to it.

#include "engine/core/Core.h"

class Image;
class SceneLoader;
class SceneSwitch_Qn;
class Text;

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
    SceneSwitch_Qn* handOver = nullptr;
};

/// Builds the splash screen with its loader, bar and switch into the menu.
SplashScreen BuildSplashScreen(World& world);
