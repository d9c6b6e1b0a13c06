#include "scenes/SplashScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/LoadingProgressBar.h"
#include "scenes/ScreenWidgets.h"
#include "scenes/content/LevelDef.h"

// ---- the hand-over ----

std::string SplashLoader::PercentText(float progress) {
    const float p = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    return "Loading " + std::to_string(static_cast<int>(std::lround(p * 100.0f))) + "%";
}

void SplashLoader::Start() {
    // A new player has no menu to choose from yet, and the saved mode's default is free
    // roam: start them on the first objective level instead (LEVEL reads 1 unsaved).
    if (!PlayerPrefs::HasKey(PrefsManager::gameMode)) {
        PrefsManager::SetGameMode(kModeChallange);
        PrefsManager::SetLevelMode(0);
    }
    GameObject& screen = loadingScreen ? *loadingScreen : gameObject();
    screen.SetActive(true);
    SceneLoader* l = screen.GetComponentInChildren<SceneLoader>();
    if (!l) {
        Log::Error("SplashLoader on '" + name() + "': no SceneLoader under '" + screen.name + "'; staying here");
        return;
    }
    loader_ = l;
    // Straight into the level until the menu exists; the menu's own switch takes over then.
    l->LoadScene(nextScene, minimumSeconds);
}

void SplashLoader::Update() {
    Text* t = percentText.get();
    const SceneLoader* l = loader_.get();
    if (t && l && l->isLoading()) t->text = PercentText(l->progress());
}

// ---- the screen ----

namespace {

using namespace screen_widgets;

const Color kBackdrop{0.06f, 0.07f, 0.09f, 1};
const Color kBand{0.10f, 0.12f, 0.16f, 1};
const Color kTextDim{0.70f, 0.72f, 0.76f, 1};
const Color kSteel{0.55f, 0.58f, 0.62f, 1};
const Color kTyre{0.03f, 0.03f, 0.04f, 1};

/// A tanker truck in side view, facing right, centred on `pos`.
void Tanker(World& w, GameObject* parent, Vector2 pos) {
    GameObject* rig = Widget(w, parent, "Tanker", kCentre, pos, {420, 120});
    Paint(Widget(w, rig, "Tank", kCentre, {-60, 10}, {260, 70}), kSteel, false);
    Paint(Widget(w, rig, "TankStripe", kCentre, {-60, 8}, {260, 10}), kAccent, false);
    Paint(Widget(w, rig, "Chassis", kCentre, {0, -32}, {400, 12}), kTyre, false);
    Paint(Widget(w, rig, "Cab", kCentre, {140, 0}, {90, 80}), kAccent, false);
    Paint(Widget(w, rig, "Window", kCentre, {158, 16}, {40, 30}), kBand, false);
    for (const float x : {-150.0f, -110.0f, 105.0f, 160.0f}) {
        GameObject* wheel = Widget(w, rig, "Wheel", kCentre, {x, -44}, {36, 36});
        Paint(wheel, kTyre, false);
        Paint(Widget(w, wheel, "Hub", kCentre, {0, 0}, {12, 12}), kSteel, false);
    }
}

}  // namespace

SplashScreen BuildSplashScreen(World& w) {
    SplashScreen out;
    GameObject* canvas = Stretch(w, nullptr, "SplashCanvas");
    canvas->AddComponent<Canvas>();
    out.canvas = canvas;
    // Both panels run past the screen's edges, so their rounded corners stay out of sight.
    Paint(Widget(w, canvas, "Backdrop", kCentre, {0, 0}, {1400, 840}), kBackdrop, false);
    Paint(Widget(w, canvas, "Horizon", kCentre, {0, -85}, {1400, 170}), kBand, false);

    out.title = Label(w, canvas, "Title", "Crude Haul", 104, kCentre, {0, 210}, {1000, 130}, TextAnchor::MiddleCenter,
                      true, kAccent);
    out.tagLine = Label(w, canvas, "TagLine", "Haul crude oil over offroad hills against the clock.", 28, kCentre,
                        {0, 120}, {1000, 44}, TextAnchor::MiddleCenter, false, kTextDim);
    Tanker(w, canvas, {0, -70});

    GameObject* barBack = Widget(w, canvas, "LoadingBack", kCentre, {0, -220}, {640, 24});
    Paint(barBack, kControl, false);
    out.bar = FillImage(Stretch(w, barBack, "LoadingBar"), kGold, FillMethod::Horizontal);
    out.bar->SetFillAmount(0);
    out.percent = Label(w, canvas, "LoadingText", SplashLoader::PercentText(0), 26, kCentre, {0, -262}, {400, 40});

    out.loader = canvas->AddComponent<SceneLoader>();
    out.loader->loadingScreen = canvas;
    canvas->AddComponentWith<LoadingProgressBar>([&](LoadingProgressBar& p) {
        p.loader = out.loader;
        p.bar = out.bar;
    });
    out.handOver = canvas->AddComponentWith<SplashLoader>([&](SplashLoader& s) {
        s.loadingScreen = canvas;
        s.percentText = out.percent;
    });
    return out;
}
