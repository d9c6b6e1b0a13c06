/*
 * Plays the consent dialogue from the settings: an update fixes the status and whether a form
 * exists, a load hands out a form, and showing it leads to an answer. Completions are queued on
 * the hub, with outcomes of updates and loads taken from a copy of the settings made at the call.
 * One form can be on screen at a time, and its callback waits in showDone_ until Answer takes it.
 */
#include "sdk/ads/ConsentService.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "sdk/ads/AdsServices.h"

// A caller may keep the form longer than the service it refers to. The weak pointer expires with
// the service, and then `done` is dropped without being run.
void ConsentForm::Show(ShowDone done) {
    if (alive_.expired()) return;  // the services have ended
    service_.ShowForm(*this, std::move(done));
}

ConsentService::ConsentService(AdsServices& hub) : hub_(hub) {}

void ConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, UpdateDone done) {
    lastRequest_ = parameters;
    // The answer is decided now, like every other queued outcome.
    const ConsentSettings s = hub_.settings().consent;
    const DebugGeography geography = parameters.consentDebugSettings.debugGeography;
    const auto& ids = parameters.consentDebugSettings.testDeviceHashedIds;
    const bool testDevice = !s.testDevice.empty() && std::find(ids.begin(), ids.end(), s.testDevice) != ids.end();
    hub_.Later(s.latency, [this, s, geography, testDevice, done = std::move(done)] {
        if (!s.updateError.empty()) {
            if (done) done(ConsentError{1, s.updateError});
            return;
        }
        ConsentStatus status = s.status;
        // EEA leaves a configured Obtained alone, while NotEEA replaces any configured status.
        if (testDevice && geography == DebugGeography::EEA && status != ConsentStatus::Obtained)
            status = ConsentStatus::Required;
        if (testDevice && geography == DebugGeography::NotEEA) status = ConsentStatus::NotRequired;
        // A choice the player made this run is remembered.
        if (status_ != ConsentStatus::Obtained) status_ = status;
        updated_ = true;
        formAvailable_ = s.formAvailable;
        if (done) done(std::nullopt);
    });
}

bool ConsentService::IsConsentFormAvailable() const { return updated_ && formAvailable_; }

void ConsentService::LoadConsentForm(LoadDone done) {
    const ConsentSettings s = hub_.settings().consent;
    // Read at the call, so a form is refused if the update is still pending, even when that update
    // finishes before this load does.
    const bool available = IsConsentFormAvailable();
    hub_.Later(s.latency, [this, s, available, done = std::move(done)] {
        if (!done) return;
        if (!s.loadError.empty()) return done(nullptr, ConsentError{2, s.loadError});
        if (!available) return done(nullptr, ConsentError{3, "no consent form is available; update the consent information first"});
        ++formsLoaded_;
        // The constructor is private, which rules out std::make_shared.
        done(std::shared_ptr<ConsentForm>(new ConsentForm(*this, alive_)), std::nullopt);
    });
}

void ConsentService::ShowForm(ConsentForm& form, ConsentForm::ShowDone done) {
    const ConsentSettings& s = hub_.settings().consent;
    std::optional<ConsentError> error;
    if (form.shown_) error = ConsentError{4, "this consent form was shown before; load a new one"};
    else if (showing_) error = ConsentError{5, "another consent form is on screen"};
    else if (!s.showError.empty()) error = ConsentError{6, s.showError};
    if (error) {
        hub_.Later(0, [done = std::move(done), e = *error] {
            if (done) done(e);
        });
        return;
    }
    form.shown_ = true;
    showing_ = true;
    showDone_ = std::move(done);
    ++formsShown_;
    // Ties the delayed answer to this showing. If form 1 is dismissed by hand and form 2 shown
    // before the first delay ends, the old callback sees token 2 instead of 1 and leaves form 2
    // alone.
    const int token = ++showingToken_;
    // Taken once, at the first show. With 2 dismissals, the first two automatic answers dismiss
    // and the later ones agree.
    if (dismissalsLeft_ < 0) dismissalsLeft_ = s.dismissals;
    if (!autoAnswer_) return;
    hub_.Later(s.latency, [this, token] {
        if (!showing_ || showingToken_ != token || !autoAnswer_) return;
        if (dismissalsLeft_ > 0) {
            --dismissalsLeft_;
            Answer(false);
        } else {
            Answer(true);
        }
    });
}

void ConsentService::Answer(bool agreed) {
    if (agreed) status_ = ConsentStatus::Obtained;
    showing_ = false;
    // Emptied before the callback is queued, so the callback can show another form without its own
    // `done` being overwritten or run twice.
    ConsentForm::ShowDone done = std::exchange(showDone_, {});
    hub_.Later(0, [done = std::move(done)] {
        if (done) done(std::nullopt);
    });
}

bool ConsentService::Agree() {
    if (!showing_) return false;
    Answer(true);
    return true;
}

bool ConsentService::Dismiss() {
    if (!showing_) return false;
    Answer(false);
    return true;
}
