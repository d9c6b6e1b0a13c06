/*
 * One parameterised test runs UmpManager against a simulated consent service and compares the
 * forms loaded, the forms shown and the final status with a table row. The consent settings have
 * to be in place before the component is created, since it makes its request during the run that
 * follows.
 */
#include <gtest/gtest.h>

#include "game/ads/UmpManager.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

struct ConsentCase {
    const char* name;
    ConsentStatus status;
    bool formAvailable;
    // Times the form is closed without agreement before consent is given.
    int dismissals;
    // An empty string means that the update succeeds; it must not be null, because the test reads
    // its first character.
    const char* updateError;
    int formsShown;
    // This can exceed the forms shown. With one dismissal, forms are loaded, shown, loaded, shown
    // and loaded once more, giving three loads for two showings.
    int formsLoaded;
    ConsentStatus finalStatus;
};

}  // namespace

class UmpManagerTest : public AdsFixture, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(UmpManagerTest, ShowsTheFormOnlyWhileConsentIsRequired) {
    const ConsentCase& c = GetParam();
    ads.settings().consent.status = c.status;
    ads.settings().consent.formAvailable = c.formAvailable;
    ads.settings().consent.dismissals = c.dismissals;
    ads.settings().consent.updateError = c.updateError;
    ads.settings().consent.latency = 0.1f;
    auto* ump = world.CreateGameObject("UmpManager")->AddComponent<UmpManager>();
    ump->ApplySettings(Account());
    // With a latency of 0.1 s, three seconds leave room for the longest chain of loads and
    // showings in the table.
    world.RunFor(3);

    EXPECT_EQ(ads.consent().formsShown(), c.formsShown);
    EXPECT_EQ(ads.consent().formsLoaded(), c.formsLoaded);
    EXPECT_EQ(ads.consent().consentStatus(), c.finalStatus);
    const auto& request = ads.consent().lastRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_FALSE(request->tagForUnderAgeOfConsent);
    EXPECT_EQ(request->consentDebugSettings.debugGeography, DebugGeography::EEA);
    EXPECT_EQ(request->consentDebugSettings.testDeviceHashedIds, Account().consentTestDevices);
    bool errorLogged = false;
    for (const auto& line : log.Lines()) errorLogged |= line.level == LogLevel::Error;
    // An error line must appear exactly when the update was made to fail, so a missing form or a
    // dismissal may not log one.
    EXPECT_EQ(errorLogged, *c.updateError != '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Consent, UmpManagerTest,
    ::testing::Values(
        // Dismissed once while required: a new form is loaded and shown; agreeing ends it.
        ConsentCase{"RequiredDismissedOnce", ConsentStatus::Required, true, 1, "", 2, 3, ConsentStatus::Obtained},
        ConsentCase{"NotRequiredWithAForm", ConsentStatus::NotRequired, true, 0, "", 0, 1, ConsentStatus::NotRequired},
        ConsentCase{"RequiredWithoutAForm", ConsentStatus::Required, false, 0, "", 0, 0, ConsentStatus::Required},
        ConsentCase{"UpdateFails", ConsentStatus::Required, true, 0, "no network", 0, 0, ConsentStatus::Unknown}),
    [](const ::testing::TestParamInfo<ConsentCase>& param) { return std::string(param.param.name); });
