#pragma once
// Asks the player for advertising consent through the direct network's
// consent form when its object starts. While the status stays "required",
// a dismissed form is followed by a newly loaded one. Every error is written
// to the error log and ends the sequence for this start; the game and its
// adverts go on either way.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/settings/GameSettings.h"

class ConsentForm;
struct ConsentError;
struct ConsentRequestParameters;

class UmpManager : public Component {
public:
    /// Hashed ids of development devices the debug geography applies to (from settings).
    std::vector<std::string> testDeviceHashedIds;

    /// Takes the consent test devices.
    void ApplySettings(const AdAccountSettings& settings);

    void Start() override;

    void OnConsentInfoUpdated(std::optional<ConsentError> error);
    void LoadForm();
    void OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm, std::optional<ConsentError> error);
    void OnShowForm(std::optional<ConsentError> error);

    /// The request built on every start: not under age, EEA debug geography, the test devices.
    ConsentRequestParameters BuildRequest() const;
    /// The last form loaded, none before the first successful load.
    const ConsentForm* consentForm() const { return _consentForm.get(); }

private:
    std::shared_ptr<ConsentForm> _consentForm;
};
