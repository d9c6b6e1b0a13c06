#pragma once
// The world's stand-in ad services: the mediation SDK, the direct ad network
// with its consent SDK, the full-screen advert overlay, and the settings and
// seeded random source they run by. Reached as world.Service<AdsServices>();
// the toast is its own service (Toast.h), also reachable from here.
//
// Everything the services tell the game is queued here and delivered from
// the world loop (after Update, with the other routines) once its delay of
// real time has passed, so notifications also arrive while the game is paused
// and never inside the call that asked. Queued deliveries belong to the
// world: they survive scene switches and are dropped unrun when the world ends.
//
// Until Open or Configure runs the services use the default settings. The app
// opens the data folder at start (ads.json, plus "--ads path=value" overrides);
// tests configure in code. The SDK key and ad unit ids are the game's account
// values and come in through the services' calls, never from ads.json.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdsSettings.h"
#include "sdk/ads/ConsentService.h"
#include "sdk/ads/DirectAdService.h"
#include "sdk/ads/MediationService.h"
#include "sdk/ads/Toast.h"

class AdsServices : public WorldService {
public:
    static constexpr const char* SettingsFileName = "ads.json";

    explicit AdsServices(World& world);
    ~AdsServices() override;

    /// Settings from `dataFolder`/ads.json when it exists, then `overrides`
    /// ("path=value", as LoadAdsSettings); bad fields are logged as errors
    /// naming file or option, field and problem, and keep their defaults.
    /// Returns the messages (empty when all was well).
    std::vector<std::string> Open(const std::filesystem::path& dataFolder,
                                  const std::vector<std::string>& overrides = {});
    /// Settings given in code; reseeds the random source.
    void Configure(AdsSettings settings);

    /// Changeable at any time; deliveries already queued keep the outcome and delay they were given.
    AdsSettings& settings() { return settings_; }
    const AdsSettings& settings() const { return settings_; }

    MediationService& mediation() { return mediation_; }
    DirectAdService& direct() { return direct_; }
    ConsentService& consent() { return consent_; }
    AdOverlay& overlay() { return overlay_; }
    Toast& toast() { return world_.Service<Toast>(); }
    World& world() { return world_; }

    // ---- used by the services ----
    /// The ad services' random source (seeded from the settings).
    Random& random() { return random_; }
    /// True with chance `p` (0..1), drawn from random(); no draw for 0 or 1.
    bool Chance(float p);
    /// Runs `fn` from the world loop after `seconds` of real time (0: the next frame).
    void Later(float seconds, std::function<void()> fn);
    /// Deliveries queued and not yet run.
    int pending() const { return *pendingCount_; }
    /// Expires when the services end; objects that outlive them check it.
    std::weak_ptr<void> aliveToken() const { return alive_; }

private:
    World& world_;
    AdsSettings settings_;
    Random random_;
    std::shared_ptr<int> alive_;
    std::shared_ptr<int> pendingCount_;
    MediationService mediation_;
    DirectAdService direct_;
    ConsentService consent_;
    AdOverlay overlay_;
};
