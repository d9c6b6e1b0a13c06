#pragma once
// The stand-in user-consent SDK of the direct ad network: build a request
// (under-age tag, debug settings), update the consent information, ask
// whether a form is available, read the consent status, load a form and show
// it. What it answers comes from the settings' "consent" block; the consent
// state lives in the service for the run.
//
// Completions run from the world loop after the settings' consent latency,
// never inside the call. A shown form stays on screen until the player
// answers it: the desktop front end calls Agree() or Dismiss(); headless, the
// service answers by itself after the latency, dismissing the first
// "dismissals" forms and agreeing to the next. Agreeing makes the status
// Obtained; dismissing leaves it as it was.
//
// Debug geography takes effect only when this device's hashed id (settings
// "testDevice") is listed and non-empty: EEA makes an undecided player's
// status Required, NotEEA makes it NotRequired.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/AdsSettings.h"

class AdsServices;

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    /// Hashed ids of the test devices the debug geography applies to.
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    /// Recorded with the request; the stand-in answers the same either way.
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

struct ConsentError {
    int errorCode = 1;
    std::string message;
};

class ConsentService;

/// A loaded consent form; shown at most once (load a new one to show again).
class ConsentForm {
public:
    using ShowDone = std::function<void(std::optional<ConsentError> error)>;

    /// Puts the form on screen; `done` runs once the player has answered it, or
    /// with an error (form shown before, another form on screen, settings' showError).
    void Show(ShowDone done);
    bool shown() const { return shown_; }

private:
    friend class ConsentService;
    ConsentForm(ConsentService& service, std::weak_ptr<void> alive) : service_(service), alive_(std::move(alive)) {}
    ConsentService& service_;
    std::weak_ptr<void> alive_;
    bool shown_ = false;
};

class ConsentService {
public:
    using UpdateDone = std::function<void(std::optional<ConsentError> error)>;
    using LoadDone = std::function<void(std::shared_ptr<ConsentForm> form, std::optional<ConsentError> error)>;

    explicit ConsentService(AdsServices& hub);

    /// Updates the consent information; `done` runs after the latency, with the
    /// settings' updateError when it is set.
    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, UpdateDone done);
    /// True once an information update succeeded and the settings offer a form.
    bool IsConsentFormAvailable() const;
    /// Unknown until an information update succeeded.
    ConsentStatus consentStatus() const { return status_; }
    /// Loads a form; `done` runs after the latency with the form, or with null and
    /// an error (settings' loadError, or no form available).
    void LoadConsentForm(LoadDone done);

    // ---- the form on screen, for the front end ----
    bool formShowing() const { return showing_; }
    /// The player agrees: the status becomes Obtained and the form closes. False with no form on screen.
    bool Agree();
    /// The player closes the form without answering. False with no form on screen.
    bool Dismiss();
    /// Headless answers (the default); the desktop front end turns it off.
    void SetAutoAnswer(bool on) { autoAnswer_ = on; }

    // ---- what happened, for tests and tools ----
    /// The parameters of the last information update.
    const std::optional<ConsentRequestParameters>& lastRequest() const { return lastRequest_; }
    int formsLoaded() const { return formsLoaded_; }
    int formsShown() const { return formsShown_; }

private:
    friend class ConsentForm;
    void ShowForm(ConsentForm& form, ConsentForm::ShowDone done);
    void Answer(bool agreed);

    AdsServices& hub_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool updated_ = false;
    bool formAvailable_ = false;
    bool autoAnswer_ = true;
    bool showing_ = false;
    int showingToken_ = 0;
    ConsentForm::ShowDone showDone_;
    int dismissalsLeft_ = -1;  // from the settings at the first show
    int formsLoaded_ = 0;
    int formsShown_ = 0;
    std::optional<ConsentRequestParameters> lastRequest_;
};
