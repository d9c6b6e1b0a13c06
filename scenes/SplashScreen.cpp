/*
 * Builds the splash screen's widget tree under one canvas and ties the first scene load to it. The
 * scene loader is added to that canvas and given it as loading screen. The progress component then
 * takes the loader, the bar and the text, so these must exist before it is added. The scene switch
 * comes last and uses the same loader. The returned struct holds plain pointers and owns nothing.
 */
#include "scenes/SplashScreen.h"

#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/SceneSwitch_Qn.h"
#include "scenes/LoadingProgressBar.h"
#include "scenes/ScreenWidgets.h"

using namespace screen_widgets;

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
    TankerPicture(w, canvas, {0, -70});

    GameObject* barBack = Widget(w, canvas, "LoadingBack", kCentre, {0, -220}, {640, 24});
    Paint(barBack, kControl, false);
    out.bar = FillImage(Stretch(w, barBack, "LoadingBar"), kGold, FillMethod::Horizontal);
    // The bar starts empty and the text below starts at 0, so the two agree before the first
    // progress arrives.
    out.bar->SetFillAmount(0);
    out.percent = Label(w, canvas, "LoadingText", LoadingProgressBar::PercentText(0), 26, kCentre, {0, -262}, {400, 40});

    out.loader = canvas->AddComponent<SceneLoader>();
    out.loader->loadingScreen = canvas;
    canvas->AddComponentWith<LoadingProgressBar>([&](LoadingProgressBar& p) {
        p.loader = out.loader;
        p.bar = out.bar;
        p.percentText = out.percent;
    });
    // Its first step runs as it is added: the loader must be set by then.
    out.handOver = canvas->AddComponentWith<SceneSwitch_Qn>([&](SceneSwitch_Qn& s) { s.loader = out.loader; });
    return out;
}
