/*
 * Drives the consent sequence as a chain of callbacks: update the consent information, load a
 * form, show it, then load again after it is dismissed. The chain stops at an error, when no form
 * is available, or once the status is no longer "required". Each callback checks the life token
 * first, so an answer arriving after the component is destroyed is dropped.
 */
#include "game/ads/UmpManager.h"

#include "sdk/ads/AdsServices.h"

namespace {

void LogConsentError(const ConsentError& error) {
    Log::Error("Consent error " + std::to_string(error.errorCode) + ": " + error.message);
}

}  // namespace

void UmpManager::ApplySettings(const AdAccountSettings& settings) {
    testDeviceHashedIds = settings.consentTestDevices;
}

ConsentRequestParameters UmpManager::BuildRequest() const {
    ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings.debugGeography = DebugGeography::EEA;
    request.consentDebugSettings.testDeviceHashedIds = testDeviceHashedIds;
    return request;
}

void UmpManager::Start() {
    world().Service<AdsServices>().consent().RequestConsentInfoUpdate(
        BuildRequest(), [this, life = Life()](std::optional<ConsentError> error) {
            if (life.alive()) OnConsentInfoUpdated(std::move(error));
        });
}

void UmpManager::OnConsentInfoUpdated(std::optional<ConsentError> error) {
    if (error) {
        LogConsentError(*error);
        return;
    }
    if (world().Service<AdsServices>().consent().IsConsentFormAvailable()) LoadForm();
}

void UmpManager::LoadForm() {
    world().Service<AdsServices>().consent().LoadConsentForm(
        [this, life = Life()](std::shared_ptr<ConsentForm> form, std::optional<ConsentError> error) {
            if (life.alive()) OnLoadConsentForm(std::move(form), std::move(error));
        });
}

void UmpManager::OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm, std::optional<ConsentError> error) {
    if (error) {
        LogConsentError(*error);
        return;
    }
    if (!consentForm) return;
    // Kept before the status check, so consentForm() returns the form even when it is not shown.
    // The member also holds the form while it is on screen.
    _consentForm = std::move(consentForm);
    if (world().Service<AdsServices>().consent().consentStatus() != ConsentStatus::Required) return;
    _consentForm->Show([this, life = Life()](std::optional<ConsentError> showError) {
        if (life.alive()) OnShowForm(std::move(showError));
    });
}

void UmpManager::OnShowForm(std::optional<ConsentError> error) {
    if (error) {
        LogConsentError(*error);
        return;
    }
    // The loop ends in OnLoadConsentForm, which shows the new form only while consent is still
    // required.
    LoadForm();  // shown again while the status stays "required"
}
