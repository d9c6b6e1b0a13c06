/*
 * Holds the ad services together and runs their delayed answers. Later counts a delivery and
 * starts a world coroutine, which waits, then runs it or drops it if the services have ended. Open
 * loads settings and passes them to Configure.
 */
#include "sdk/ads/AdsServices.h"

#include <utility>

#include "engine/core/Log.h"

namespace {

Routine Deliver(float seconds, std::function<void()> fn, std::weak_ptr<int> pending) {
    if (seconds > 0) co_await WaitForSecondsRealtime{seconds};
    else co_await NextFrame{};
    const std::shared_ptr<int> count = pending.lock();
    if (!count) co_return;  // the services have ended
    // Counted off before `fn` runs, so a callback that reads pending() does not see itself.
    --*count;
    fn();
}

}  // namespace

AdsServices::AdsServices(World& world)
    : world_(world),
      random_(settings_.seed),
      alive_(std::make_shared<int>(0)),
      pendingCount_(std::make_shared<int>(0)),
      mediation_(*this),
      direct_(*this),
      consent_(*this),
      overlay_(*this) {}

AdsServices::~AdsServices() = default;

std::vector<std::string> AdsServices::Open(const std::filesystem::path& dataFolder,
                                           const std::vector<std::string>& overrides) {
    AdsSettingsLoad load = LoadAdsSettings(dataFolder / SettingsFileName, overrides);
    for (const std::string& e : load.errors) Log::Error(e);
    Configure(std::move(load.settings));
    return std::move(load.errors);
}

void AdsServices::Configure(AdsSettings settings) {
    settings_ = std::move(settings);
    // Reseeding comes after the move, because it reads the new seed.
    random_.InitState(settings_.seed);
}

bool AdsServices::Chance(float p) {
    if (p >= 1) return true;
    if (p <= 0) return false;
    // value() includes 1, so "< p" keeps a rate of 0.5 at one half.
    return random_.value() < p;
}

void AdsServices::Later(float seconds, std::function<void()> fn) {
    ++*pendingCount_;
    // Owned by the world, so deliveries outlive scene switches.
    world_.StartCoroutine(Deliver(seconds, std::move(fn), pendingCount_));
}
