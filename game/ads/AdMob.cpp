/*
 * Makes the app pause during adverts and survives scene loads.
 */
#include "game/ads/AdMob.h"

#include "sdk/ads/AdsServices.h"

void AdMob::Start() {
    world().Service<AdsServices>().direct().SetAppPausedWhileAdShowing(true);
    world().DontDestroyOnLoad(&gameObject());
}
