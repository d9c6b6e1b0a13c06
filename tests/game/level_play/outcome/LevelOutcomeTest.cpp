/*
 * Drives a bare LevelOutcome through the ways a level can end and checks which one takes hold. A
 * step that opens something moves the phase away from Playing, and the four openers are then
 * refused until Close reopens the way. Close leaves the lasting facts alone: the pause flag, a
 * fail screen already shown and a video revive already offered outlive it. Where the order of
 * announcements matters, Recorded gathers the phase names as PhaseChanged fires, so a refused or
 * repeated step adds no entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/level_play/outcome/LevelOutcome.h"

namespace {

using Phase = LevelOutcome::Phase;
using FailStep = LevelOutcome::FailStep;

/// An outcome that records the phases it announces.
struct Recorded {
    Recorded() {
        // The handler captures this, so a Recorded must stay where it was built: after a copy or a
        // move the handler would still write into the old object.
        outcome.PhaseChanged.Subscribe([this](Phase p) { seen.push_back(LevelOutcome::Name(p)); });
    }
    LevelOutcome outcome;
    std::vector<std::string> seen;
};

struct Opener {
    const char* name;
    std::function<bool(LevelOutcome&)> open;
    Phase phase;
};

// Six chances left make a first failure a FreeRevive, so that opener returns true only when the
// failure really took the way; an Ignored counts as refused.
const Opener kOpeners[] = {
    {"completion", [](LevelOutcome& o) { return o.ScheduleCompletion(); }, Phase::CompletionPending},
    {"failure", [](LevelOutcome& o) { return o.Failure(6) == FailStep::FreeRevive; }, Phase::ReviveOffered},
    {"time-up", [](LevelOutcome& o) { return o.TimeUp(); }, Phase::TimeUp},
    {"pause", [](LevelOutcome& o) { return o.Pause(); }, Phase::Paused},
};

TEST(LevelOutcomeTest, TheFirstOfCompletionFailureTimeUpAndPauseWinsUntilAHideReopens) {
    for (const Opener& first : kOpeners) {
        SCOPED_TRACE(first.name);
        LevelOutcome o;
        ASSERT_TRUE(first.open(o));
        EXPECT_EQ(o.phase(), first.phase);
        EXPECT_FALSE(o.open());
        // The inner loop includes first itself, so a second call of the same step has to be
        // refused too.
        for (const Opener& later : kOpeners) {
            EXPECT_FALSE(later.open(o)) << later.name << " opened over " << first.name;
            EXPECT_EQ(o.phase(), first.phase);
        }
        EXPECT_EQ(o.Failure(0), FailStep::Ignored);
        // Every hide reopens the way, whichever screen it belongs to (the pause menu's keeps its flag).
        o.Close();
        EXPECT_TRUE(o.open());
        EXPECT_EQ(o.paused(), first.phase == Phase::Paused);
        // Close does not clear the pause flag, so Resume has to; Pause can then open again
        // whichever step came first.
        o.Resume();
        EXPECT_FALSE(o.paused());
        EXPECT_TRUE(o.Pause());
    }
}

TEST(LevelOutcomeTest, FailuresOfferTheFreeContinuesThenOneVideoReviveThenTheFailScreen) {
    Recorded r;
    LevelOutcome& o = r.outcome;
    EXPECT_EQ(o.Failure(2), FailStep::FreeRevive);
    o.Close();
    EXPECT_EQ(o.Failure(1), FailStep::FreeRevive);
    o.Close();
    EXPECT_EQ(o.Failure(0), FailStep::VideoRevive);
    EXPECT_TRUE(o.videoReviveOffered());
    o.Close();
    // The one video revive has been used, so a failure with no chances names the fail screen but
    // changes no phase; the caller still has to ask Fail.
    EXPECT_EQ(o.Failure(0), FailStep::FailScreen);
    EXPECT_TRUE(o.open()) << "the fail screen itself shuts the way";
    EXPECT_TRUE(o.Fail());
    // Fail has already set Failed, so the hold adds no second entry to the list below.
    o.HoldAfterFailure();
    EXPECT_EQ(o.phase(), Phase::Failed);
    EXPECT_TRUE(o.failShown());
    EXPECT_EQ(r.seen, (std::vector<std::string>{"ReviveOffered", "Playing", "ReviveOffered", "Playing", "ReviveOffered",
                                                "Playing", "Failed"}));
}

TEST(LevelOutcomeTest, TheFailScreenShowsOnceAndNeverOverACompletionOnItsWay) {
    {
        LevelOutcome o;
        ASSERT_TRUE(o.Pause());
        EXPECT_TRUE(o.Fail()) << "a fail cause does not wait for the way to be open";
        EXPECT_EQ(o.phase(), Phase::Failed);
        EXPECT_TRUE(o.paused()) << "the pause menu stays open until it is closed";
        o.Close();
        EXPECT_FALSE(o.Fail());
        EXPECT_TRUE(o.open());
        // No revive left and the fail screen refused: the way stays shut all the same.
        EXPECT_EQ(o.Failure(0), FailStep::VideoRevive);
        o.Close();
        EXPECT_EQ(o.Failure(0), FailStep::FailScreen);
        EXPECT_FALSE(o.Fail());
        o.HoldAfterFailure();
        EXPECT_EQ(o.phase(), Phase::Failed);
    }
    {
        Recorded r;
        LevelOutcome& o = r.outcome;
        ASSERT_TRUE(o.ScheduleCompletion());
        EXPECT_FALSE(o.Fail());
        o.CompletionShown();
        EXPECT_EQ(o.phase(), Phase::Complete);
        EXPECT_TRUE(o.completeShown());
        o.Close();  // a stray hide reopens the way, but a won level stays won
        EXPECT_FALSE(o.Fail());
        EXPECT_FALSE(o.failShown());
        EXPECT_EQ(r.seen, (std::vector<std::string>{"CompletionPending", "Complete", "Playing"}));
    }
}

TEST(LevelOutcomeTest, TheCompleteScreenLandingKeepsAPhaseSetMeanwhile) {
    Recorded r;
    LevelOutcome& o = r.outcome;
    ASSERT_TRUE(o.ScheduleCompletion());
    o.Close();
    // Close and TimeUp put a new phase in place while the complete screen is still on its way;
    // CompletionShown then records the fact but leaves TimeUp alone.
    ASSERT_TRUE(o.TimeUp());
    o.CompletionShown();
    EXPECT_EQ(o.phase(), Phase::TimeUp);
    EXPECT_TRUE(o.completeShown());
    o.Begin();  // the screen enabled again: the facts of the scene stay
    EXPECT_TRUE(o.open());
    EXPECT_TRUE(o.completionScheduled());
    o.Begin();
    EXPECT_EQ(r.seen, (std::vector<std::string>{"CompletionPending", "Playing", "TimeUp", "Playing"}))
        << "a phase is announced when it changes, not when it is entered again";
}

}  // namespace
