/*
 * Plays the consent sequence against configured outcomes and checks the status, the form counters
 * and the errors that come out. Configure sets the outcome, Run starts an update and advances the
 * world, and the callbacks carry the sequence on: a successful update leads to Load, and a form
 * shown without error leads back to Load. The loop ends when the status is no longer "required" or
 * a step reports an error. Tests that switch the automatic answer off take the player's part
 * through Dismiss and Agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "sdk/ads/AdsServices.h"

namespace {

// Runs the consent sequence the game runs at start: update, load when a form
// is available, show while the status is "required", load again after each show.
struct ConsentFixture : ::testing::Test {
    // Declared before the two references because members are initialised in order and both are
    // obtained from it.
    World world;
    AdsServices& ads = world.Service<AdsServices>();
    ConsentService& sdk = ads.consent();
    std::optional<ConsentError> lastError;
    std::shared_ptr<ConsentForm> form;

    // Takes its argument by value so it can force a short latency of 0.2 seconds; the five seconds
    // in Run then leave room for several loads and shows.
    void Configure(ConsentSettings c) {
        AdsSettings s;
        c.latency = 0.2f;
        s.consent = c;
        ads.Configure(s);
    }

    // Writes lastError only on failure, so an error from an earlier run stays there until a test
    // resets it.
    void Run(ConsentRequestParameters p = {}) {
        sdk.RequestConsentInfoUpdate(p, [this](std::optional<ConsentError> e) {
            if (e) lastError = e;
            else if (sdk.IsConsentFormAvailable()) Load();
        });
        world.RunFor(5);
    }
    void Load() {
        sdk.LoadConsentForm([this](std::shared_ptr<ConsentForm> f, std::optional<ConsentError> e) {
            // The cast to void lets the assignment and the early exit share one statement in a
            // lambda that returns nothing.
            if (e) return void(lastError = e);
            // Kept before the status check, so the last form of a sequence, loaded but not shown,
            // remains available to the test.
            form = f;
            if (sdk.consentStatus() != ConsentStatus::Required) return;
            form->Show([this](std::optional<ConsentError> se) {
                if (se) lastError = se;
                else Load();
            });
        });
    }
};

}  // namespace

// The update offers a form, so one is loaded, but the status is not "required" and Load stops
// before Show.
TEST_F(ConsentFixture, APlayerWhoNeedsNoConsentNeverSeesTheForm) {
    Configure({});
    EXPECT_EQ(sdk.consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(sdk.IsConsentFormAvailable());
    Run();
    EXPECT_FALSE(lastError);
    EXPECT_EQ(sdk.consentStatus(), ConsentStatus::NotRequired);
    EXPECT_TRUE(sdk.IsConsentFormAvailable());
    EXPECT_EQ(sdk.formsLoaded(), 1);
    EXPECT_EQ(sdk.formsShown(), 0);
}

// With two dismissals, forms 1 and 2 are dismissed and form 3 is answered, giving three shows. The
// reload after the answer makes the fourth load.
TEST_F(ConsentFixture, ADismissedFormIsLoadedAndShownAgainUntilThePlayerAnswers) {
    ConsentSettings c;
    c.status = ConsentStatus::Required;
    c.dismissals = 2;
    Configure(c);
    Run();
    EXPECT_FALSE(lastError);
    EXPECT_EQ(sdk.formsShown(), 3);
    EXPECT_EQ(sdk.formsLoaded(), 4) << "the form after the answer is loaded but not shown";
    EXPECT_EQ(sdk.consentStatus(), ConsentStatus::Obtained);

    // The front end answers instead of the headless player.
    sdk.SetAutoAnswer(false);
    ConsentRequestParameters p;
    Run(p);
    EXPECT_EQ(sdk.consentStatus(), ConsentStatus::Obtained) << "a choice made this run is remembered";
    EXPECT_FALSE(sdk.formShowing());
    // No form is on screen, so there is nothing to agree to.
    EXPECT_FALSE(sdk.Agree());
}

TEST_F(ConsentFixture, DebugGeographyAppliesOnlyToAListedTestDevice) {
    ConsentRequestParameters p;
    p.consentDebugSettings.debugGeography = DebugGeography::EEA;
    p.consentDebugSettings.testDeviceHashedIds = {"", "0123456789ABCDEF0123456789ABCDEF"};

    Configure({});  // no test device: an empty listed id must not match it
    sdk.SetAutoAnswer(false);
    Run(p);
    EXPECT_EQ(sdk.consentStatus(), ConsentStatus::NotRequired);
    ASSERT_TRUE(sdk.lastRequest());
    EXPECT_FALSE(sdk.lastRequest()->tagForUnderAgeOfConsent);

    ConsentSettings c;
    c.testDevice = "0123456789ABCDEF0123456789ABCDEF";
    Configure(c);
    Run(p);
    // The settings name no status, as in the run above that ended in "not required"; the debug
    // geography makes the difference now that the device id matches a listed one.
    EXPECT_EQ(sdk.consentStatus(), ConsentStatus::Required);
    EXPECT_TRUE(sdk.formShowing()) << "waits for the player";
    EXPECT_TRUE(sdk.Dismiss());
    // One second covers the 0.2 second reload that the fixture starts after the dismissal.
    world.RunFor(1);
    EXPECT_TRUE(sdk.formShowing()) << "dismissed while required: a new form";
    EXPECT_TRUE(sdk.Agree());
    world.RunFor(1);
    EXPECT_EQ(sdk.consentStatus(), ConsentStatus::Obtained);
    EXPECT_FALSE(sdk.formShowing());
}

TEST_F(ConsentFixture, EachFailingStepReportsItsErrorAndEndsTheSequence) {
    struct Case {
        const char* name;
        ConsentSettings settings;
        std::string expected;
    };
    ConsentSettings update, load, show, noForm;
    update.updateError = "no network";
    // Both need the "required" status: without it the fixture would not go on to show a form, and
    // the show error could not occur.
    load.status = show.status = ConsentStatus::Required;
    load.loadError = "form server down";
    show.showError = "cannot present";
    noForm.formAvailable = false;
    for (const Case& c : {Case{"update", update, "no network"}, Case{"load", load, "form server down"},
                          Case{"show", show, "cannot present"}}) {
        // Without this, an error left by the previous case could satisfy the check for the next
        // one.
        lastError.reset();
        Configure(c.settings);
        Run();
        ASSERT_TRUE(lastError) << c.name;
        EXPECT_EQ(lastError->message, c.expected) << c.name;
        EXPECT_NE(sdk.consentStatus(), ConsentStatus::Obtained) << c.name;
    }
    // The "show" case did call Show, so a form that fails to present is not counted.
    EXPECT_EQ(sdk.formsShown(), 0);

    // Loading with no form on offer is an error, not an empty form.
    Configure(noForm);
    Run();
    std::optional<ConsentError> e;
    // Called directly because the fixture skips Load when no form is available.
    sdk.LoadConsentForm([&](std::shared_ptr<ConsentForm> f, std::optional<ConsentError> err) {
        EXPECT_FALSE(f);
        e = err;
    });
    world.RunFor(1);
    ASSERT_TRUE(e);

    // A form shows once.
    ConsentSettings once;
    once.status = ConsentStatus::Required;
    Configure(once);
    Run();
    ASSERT_TRUE(form);
    lastError.reset();
    // The first showing of the kept form succeeds although consent was already given; the second
    // showing of the same object has to fail.
    form->Show([&](std::optional<ConsentError> err) { lastError = err; });
    world.RunFor(1);
    EXPECT_FALSE(lastError) << "the last form of the sequence was loaded, not shown";
    form->Show([&](std::optional<ConsentError> err) { lastError = err; });
    world.RunFor(1);
    ASSERT_TRUE(lastError);
    EXPECT_EQ(lastError->message, "this consent form was shown before; load a new one");
}
