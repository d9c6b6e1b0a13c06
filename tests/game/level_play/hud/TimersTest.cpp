/*
 * Checks the level countdown, the free-roam clock and the timed continue offer, first as plain
 * text formatting and then running in a scene. Level must come first in the clock tests, as it
 * chooses the mode and builds the screens that a time-up acts on; the Make helpers then add the
 * clock under test. Time passes in whole simulated frames, so expected values follow from the
 * frame step. The time-over and paused flags are static and are cleared after each scene test.
 */
#include <string>

#include "engine/anim/Animator.h"
#include "game/level_play/hud/TimeController.h"
#include "game/level_play/hud/Timer.h"
#include "game/level_play/outcome/FailContinueTimer.h"
#include "tests/game/level_play/LevelPlayScene.h"

namespace {

using namespace level_play_test;

// ---- the two time texts ----

struct TimeCase {
    float seconds;
    const char* remaining;  // the level clocks' countdown
    const char* elapsed;    // the free-roam clock's elapsed display
};

class TimeTexts : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeTexts, ReadAsThePlayerSeesThem) {
    EXPECT_EQ(Timer::TimeText(GetParam().seconds), GetParam().remaining);
    EXPECT_EQ(TimeController::ElapsedText(GetParam().seconds), GetParam().elapsed);
}

// 125 is 2 minutes 5 seconds. Both formats put a fixed "0" before the minutes instead of padding
// to two digits, which is why ten minutes reads "010". They differ in the spaces round the colon
// and in how they show less than a minute.
INSTANTIATE_TEST_SUITE_P(Seconds, TimeTexts,
                         ::testing::Values(TimeCase{125, "02:05", "02 : 05"},     //
                                           TimeCase{600, "010:00", "010 : 00"},   // a "0" before any minutes
                                           TimeCase{5, "00:05", "0 : 05"},        // no "0" below a minute
                                           TimeCase{65, "01:05", "01 : 05"},      //
                                           TimeCase{59.99f, "00:59", "0 : 59"},   // truncated, never rounded up
                                           TimeCase{60, "01:00", "01 : 00"},      //
                                           TimeCase{0.5f, "00:00", "0 : 00"},     //
                                           TimeCase{0, "00:00", "0 : 00"}));

// Cutting off the fraction would already turn -0.3 into 0; the -5 case is the one that needs a
// floor at zero.
TEST(TimeText, StoppedBelowZeroReadsZero) {
    EXPECT_EQ(Timer::TimeText(-0.3f), "00:00");  // the countdown stops within a frame of 0
    EXPECT_EQ(Timer::TimeText(-5), "00:00");     // a scene value below 0
}

// ---- the clocks in a scene ----

class TimersTest : public LevelPlayScene {
protected:
    // These flags are static and outlive the scene. Without the reset, a test that ends in a
    // time-up would hand the next one a clock that is already over.
    ~TimersTest() override {
        Timer::isTimeOver = Timer::isGamePaused = false;
        TimeController::isTimeOver = TimeController::isGamePaused = false;
    }

    /// A level (or free roam) with the screen controller; objective levels get `levelTime`.
    void Level(const std::string& mode, float levelTime) {
        Choose(mode, 1);
        GameObject* content = LevelContent("Level1", false);
        // The limit is written before the manager and the timer are made, so the timer finds it
        // when it starts.
        content->GetComponent<LevelProperties>()->levelTime = levelTime;
        ui = MakeUi();
        failHeadline = Object("levelFailText", Vector3::zero, ui->levelFailMenu.get())->AddComponent<Text>();
        ui->levelFailText = failHeadline;
        timeUp = Object("timeUpDialog", Vector3::zero, &ui->gameObject());
        // The dialog starts hidden, so finding it active later means that the time-up opened it.
        timeUp->SetActive(false);
        ui->timeUpDialog = timeUp;
        MakeManager({content});
    }

    /// A counter text under its own holder (the level timer hides the holder), and the hidden time-up line.
    void Texts(GameObject* parent) {
        // Each call overwrites counter, anim and upLine. In a test with both a timer and a clock
        // they point at the texts made last, so make the one whose texts you check second.
        GameObject* holder = Object("TimerHolder", Vector3::zero, parent);
        counter = Object("timerText", Vector3::zero, holder)->AddComponent<Text>();
        counter->color = Color::white;
        anim = counter->gameObject().AddComponent<Animator>();
        // White text and a disabled animator are the state before the warning; the warning tests
        // look for changes from exactly these two.
        anim->SetEnabled(false);
        upLine = Object("TimeUptext", Vector3::zero, parent)->AddComponent<Text>();
        upLine->gameObject().SetActive(false);
    }

    Timer* MakeTimer() {
        GameObject* go = Object("Timer");
        Texts(go);
        return go->AddComponentWith<Timer>([&](Timer& t) {
            t.timecounterText = counter;
            t.TimeUptext = upLine;
        });
    }

    // `levelValue` is the countdown on objective levels and `freeAllowance` the one in free roam.
    // A test that passes 999 and 3 in free roam starts from 3.
    TimeController* MakeClock(float levelValue, int freeAllowance = 0) {
        GameObject* go = Object("FreeModeTimer");
        Texts(go);
        elapsed = Object("timeOnLevelComplete", Vector3::zero, go)->AddComponent<Text>();
        return go->AddComponentWith<TimeController>([&](TimeController& c) {
            c.timecounterText = counter;
            c.TimeUptext = upLine;
            c.timeOnLevelComplete = elapsed;
            c.timeToCompleteLevel = levelValue;
            c.timeForFreeCoin = freeAllowance;
        });
    }

    /// A continue offer on an inactive fail panel.
    FailContinueTimer* MakeOffer() {
        offerPanel = Object("freeRevivePanel");
        // The panel is inactive while the component is added and wired, so the offer begins when a
        // test activates the panel, with its references already set.
        offerPanel->SetActive(false);
        auto child = [&](const char* name) { return Object(name, Vector3::zero, offerPanel); };
        return offerPanel->AddComponentWith<FailContinueTimer>([&](FailContinueTimer& f) {
            f.FillerBar = child("FillerBar")->AddComponent<Image>();
            f.CounterText = child("CounterText")->AddComponent<Text>();
            f.Missedtext = child("Missedtext")->AddComponent<Text>();
            f.Missedtext->gameObject().SetActive(false);
            f.Button_ = child("ContinueButton");
            f.MainImage = child("MainImage");
            f.Native = child("Native");
            f.buttons = child("buttons");
        });
    }

    // Without this call the frame step is 0.02 s, as the level timer tests rely on when they
    // expect 125 to become 124.98 after one frame.
    void AtSixtyHertz() { w.simulatedClock()->SetFrameStep(1.0 / 60.0); }
    /// Runs `seconds` worth of frames at the current frame step.
    void Simulate(float seconds) { w.RunFrames(static_cast<int>(seconds / w.simulatedClock()->FrameStep() + 0.5)); }

    UIManagerObject* ui = nullptr;
    Text* failHeadline = nullptr;
    GameObject* timeUp = nullptr;
    Text *counter = nullptr, *upLine = nullptr, *elapsed = nullptr;
    Animator* anim = nullptr;
    GameObject* offerPanel = nullptr;
};

TEST_F(TimersTest, LevelTimerCountsTheLevelsLimitAndShowsItAFrameLate) {
    Level("challange", 125);
    Timer* timer = MakeTimer();
    Frames(1);
    EXPECT_EQ(timer->LevelTime, 125);
    EXPECT_NEAR(timer->timeToCompleteLevel, 125 - 0.02f, 1e-4f);
    EXPECT_EQ(counter->text, "02:05");  // the value before this frame's decrement
    // 255 more frames make 256. The text shows the value before the last decrement, 125 - 255 *
    // 0.02 = 119.9, which reads "01:59".
    Simulate(5.1f);
    EXPECT_EQ(counter->text, "01:59");
    EXPECT_FALSE(Timer::isTimeOver);
    EXPECT_FALSE(upLine->gameObject().activeSelf());
}

TEST_F(TimersTest, ZeroLimitTimesOutOnTheFirstFrameAndFailsTheLevel) {
    Level("challange", 0);
    MakeTimer();
    Frames(1);
    EXPECT_TRUE(Timer::isTimeOver);
    EXPECT_TRUE(ui->levelFailed);
    EXPECT_EQ(failHeadline->text, "Oh no Times up!");
    EXPECT_TRUE(upLine->gameObject().activeSelf());
    EXPECT_EQ(upLine->text, "Time's Up You Are Late ");
    EXPECT_EQ(counter->text, "00:00");
}

TEST_F(TimersTest, LevelTimerFailsOnceThenAgainTenSecondsAfterARestart) {
    Level("challange", 1);
    Timer* timer = MakeTimer();
    Simulate(0.9f);
    EXPECT_FALSE(Timer::isTimeOver);
    Simulate(0.2f);
    ASSERT_TRUE(Timer::isTimeOver);
    // Kept to show that the countdown froze at the time-up itself, a little below zero at most,
    // and did not run on until the fail screen stopped time.
    const float stoppedAt = timer->timeToCompleteLevel;
    Simulate(0.5f);  // the fail screen stops time after 0.3 s; the countdown had already stopped
    EXPECT_EQ(timer->timeToCompleteLevel, stoppedAt);
    EXPECT_EQ(counter->text, "00:00");

    // The restart binding runs with time going again.
    ui->Reset();
    // Cleared so that the headline found at the end must have been written by the second failure
    // and can't be left over from the first.
    failHeadline->text.clear();
    timer->starton_failtime();
    EXPECT_FALSE(Timer::isTimeOver);
    // The restart only gives the clock 10 s more: the time-up line stays as it was.
    EXPECT_TRUE(upLine->gameObject().activeSelf());
    EXPECT_EQ(upLine->text, "Time's Up You Are Late ");
    Simulate(9.9f);
    EXPECT_FALSE(Timer::isTimeOver);
    Simulate(0.2f);
    EXPECT_TRUE(Timer::isTimeOver);
    EXPECT_TRUE(upLine->gameObject().activeSelf());
    EXPECT_EQ(failHeadline->text, "Oh no Times up!");
}

TEST_F(TimersTest, LevelTimerInFreeRoamHidesItselfAndNeverFails) {
    // A limit of 0 would time out on the first frame of an objective level, so two quiet seconds
    // here show that free roam does not count at all.
    Level("free", 0);
    Timer* timer = MakeTimer();
    counter->text = "untouched";
    Simulate(2.0f);
    EXPECT_FALSE(counter->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(timer->enabled());
    EXPECT_FALSE(Timer::isTimeOver);
    EXPECT_FALSE(ui->levelFailed);
    EXPECT_FALSE(upLine->gameObject().activeSelf());
    EXPECT_EQ(counter->text, "untouched");
}

TEST_F(TimersTest, GamePausedFlagHoldsTheLevelTimer) {
    Level("challange", 3);
    Timer* timer = MakeTimer();
    Frames(1);
    Timer::isGamePaused = true;
    const float held = timer->timeToCompleteLevel;
    // Five seconds is longer than the 3 s limit, so the timer would have run out if the flag were
    // ignored.
    Simulate(5.0f);
    EXPECT_EQ(timer->timeToCompleteLevel, held);
    EXPECT_FALSE(Timer::isTimeOver);
}

TEST_F(TimersTest, TimeScaleZeroFreezesAllThree) {
    AtSixtyHertz();
    Level("challange", 30);
    Timer* timer = MakeTimer();
    TimeController* clock = MakeClock(30);
    FailContinueTimer* offer = MakeOffer();
    offerPanel->SetActive(true);
    // Half a second of normal running first, so the values compared below belong to clocks that
    // were really counting.
    Frames(30);
    w.time().SetTimeScale(0);
    Frames(1);  // the frame that reads the new scale
    const float level = timer->timeToCompleteLevel, left = clock->timeToCompleteLevel, total = clock->totalTime,
                offerLeft = offer->timeforcontinue;
    // 600 frames are 10 s at this rate, well past the 4.5 s in which the offer would otherwise run
    // out.
    Frames(600);
    EXPECT_EQ(timer->timeToCompleteLevel, level);
    EXPECT_EQ(clock->timeToCompleteLevel, left);
    EXPECT_EQ(clock->totalTime, total);
    EXPECT_EQ(offer->timeforcontinue, offerLeft);
    EXPECT_FALSE(offer->isEnd);
}

// ---- the free-roam clock's warning and extensions ----

TEST_F(TimersTest, WarningTurnsTheCounterRedAndLatches) {
    AtSixtyHertz();
    Level("challange", 100);
    TimeController* clock = MakeClock(15.5f);
    // 24 frames take 15.5 to 15.1, still above the 15 s mark; the 12 frames of the next call take
    // it to 14.9, and the warning appears.
    Simulate(0.4f);
    EXPECT_EQ(counter->color, Color::white);
    EXPECT_FALSE(anim->enabled());
    Simulate(0.2f);
    EXPECT_EQ(counter->color, Color::red);
    EXPECT_TRUE(anim->enabled());
    EXPECT_TRUE(clock->isplayerwarning);

    counter->color = Color::white;  // latched: not applied again
    Frames(5);
    EXPECT_EQ(counter->color, Color::white);
}

TEST_F(TimersTest, WarningIsReappliedEveryFrameWhileAnOverlayIsOpen) {
    AtSixtyHertz();
    Level("challange", 100);
    TimeController* clock = MakeClock(15.2f);
    Frames(1);
    ui->isAnyPanel = true;  // an overlay opens just before the clock crosses 15 s
    Simulate(0.3f);
    EXPECT_EQ(counter->color, Color::red);
    EXPECT_FALSE(clock->isplayerwarning);
    // Painting the counter white by hand shows whether the clock writes the colour again. While an
    // overlay is open the latch stays false and the red returns on the next frame; once it closes,
    // the latch is set and the white stays.
    counter->color = Color::white;
    Frames(1);
    EXPECT_EQ(counter->color, Color::red);
    EXPECT_FALSE(clock->isplayerwarning);

    ui->isAnyPanel = false;
    Frames(1);
    EXPECT_TRUE(clock->isplayerwarning);
    counter->color = Color::white;
    Frames(1);
    EXPECT_EQ(counter->color, Color::white);
}

TEST_F(TimersTest, ExtensionsAddTimeAndKeepTheCounterBlackBelowFifteen) {
    AtSixtyHertz();
    Level("challange", 100);
    TimeController* clock = MakeClock(14);
    Frames(1);
    ASSERT_EQ(counter->color, Color::red);
    ASSERT_TRUE(anim->enabled());

    // Both rewards add to the time left and do not replace it: about 13.98 becomes 133.98 with the
    // first 120 s and 193.98 with the 60 s after it.
    const float before = clock->timeToCompleteLevel;
    clock->TimeReward();
    EXPECT_FLOAT_EQ(clock->timeToCompleteLevel, before + 120);
    clock->TimeReward60Sec();
    EXPECT_FLOAT_EQ(clock->timeToCompleteLevel, before + 180);
    EXPECT_EQ(counter->color, Color::black);
    EXPECT_EQ((Color{clock->newcolor_r, clock->newcolor_g, clock->newcolor_b, clock->newcolor_a}), Color::black);
    EXPECT_TRUE(anim->enabled());  // the extension only recolours

    // Set by hand to avoid running three minutes of frames. Even at 5 s the red does not come
    // back, because the extension leaves the counter black and the latch unset.
    clock->timeToCompleteLevel = 5;
    Simulate(2.0f);
    EXPECT_EQ(counter->color, Color::black);
    EXPECT_FALSE(clock->isplayerwarning);
}

TEST_F(TimersTest, FreeRoamClockRunsTheAllowanceOpensTimeUpAndRestarts) {
    AtSixtyHertz();
    Level("free", 0);
    TimeController* clock = MakeClock(999, 3);
    Frames(1);
    EXPECT_NEAR(clock->timeToCompleteLevel, 3 - 1.0f / 60, 1e-4f);
    EXPECT_EQ(counter->text, "00:03");
    // 151 frames have now run, about 2.5 s: the elapsed text cuts that to 2, and roughly half a
    // second of the 3 s allowance is left.
    Simulate(2.5f);
    EXPECT_EQ(counter->color, Color::white);  // no warning in free roam
    EXPECT_EQ(elapsed->text, "0 : 02");
    EXPECT_EQ(clock->valueShow, "02");
    Simulate(0.6f);
    ASSERT_TRUE(TimeController::isTimeOver);
    EXPECT_TRUE(upLine->gameObject().activeSelf());
    EXPECT_EQ(upLine->text, "Time's Up You Are Late ");
    EXPECT_TRUE(ui->isAnyPanel);
    // The time-up marks a panel as open at once, but the dialog itself comes 2 s later, so the two
    // are checked at different moments.
    EXPECT_FALSE(timeUp->activeSelf());
    Simulate(2.1f);  // the dialog 2 s after the time-up
    EXPECT_TRUE(timeUp->activeSelf());
    EXPECT_FALSE(ui->levelFailed);
    const float counted = clock->totalTime;
    EXPECT_NEAR(counted, 3, 0.05f);  // elapsed time stops with the countdown

    // The dialog's restart: a fresh 10 s that times out again.
    ui->HideTimeUp();
    clock->starton_failtime();
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_TRUE(upLine->gameObject().activeSelf()) << "unlike an extension, the restart leaves the time-up line";
    Simulate(9.9f);
    EXPECT_FALSE(TimeController::isTimeOver);
    // The restart does not clear the elapsed time: about 3 s from the first run plus 9.9 s gives
    // 12.9, shown as "0 : 12".
    EXPECT_EQ(elapsed->text, "0 : 12");
    Simulate(0.2f);
    EXPECT_TRUE(TimeController::isTimeOver);
    Simulate(2.1f);
    EXPECT_TRUE(timeUp->activeSelf());
}

TEST_F(TimersTest, MoreTimeAfterTheTimeUpLetsTheClockRunOutAgain) {
    AtSixtyHertz();
    Level("free", 0);
    TimeController* clock = MakeClock(0, 1);
    // The 1 s allowance plus the 2 s before the dialog makes 3 s, so the dialog is up at 3.2 s.
    Simulate(3.2f);
    ASSERT_TRUE(timeUp->activeSelf());

    // The dialog's extension button.
    clock->TimeReward();
    ui->HideTimeUp();
    EXPECT_FALSE(TimeController::isTimeOver);
    // The extension hides the time-up line itself, which starton_failtime does not do.
    EXPECT_FALSE(upLine->gameObject().activeSelf());
    EXPECT_EQ(w.time().timeScale(), 1);
    // The extension gives 120 s from about zero: not over at 119.9 s, over at 120, and the dialog
    // 2 s later, inside the 2.2 s that follow.
    Simulate(119.9f);
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_FALSE(timeUp->activeSelf());
    Simulate(2.2f);
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_TRUE(upLine->gameObject().activeSelf());
    EXPECT_TRUE(timeUp->activeSelf());
}

// ---- the continue offer ----

struct OfferStep {
    double frameStep;
    int framesToRunOut;
};

// Runs the same offer with a fine and a coarse frame step, to show that its length depends on time
// and not on the number of frames.
class ContinueOffer : public TimersTest, public ::testing::WithParamInterface<OfferStep> {};

TEST_P(ContinueOffer, CountsFromFiveAndRunsOutAfterFourAndAHalfSeconds) {
    const double step = GetParam().frameStep;
    w.simulatedClock()->SetFrameStep(step);
    FailContinueTimer* offer = MakeOffer();
    offerPanel->SetActive(true);
    // Checked before a frame has run: showing the panel must hide these two at once, or they would
    // flash up beside the offer.
    EXPECT_FALSE(offer->Native->activeSelf());
    EXPECT_FALSE(offer->buttons->activeSelf());
    Frames(1);
    EXPECT_EQ(offer->CounterText->text, "5");
    // The bar is the time left divided by 5. With a 0.25 s step the first frame leaves 4.75, a
    // fill of 0.95, while the text still reads 5.
    EXPECT_NEAR(offer->FillerBar->fillAmount(), (5 - step) / 5, 1e-5);

    int frames = 1;
    // The limit of 600 frames keeps a broken offer from looping forever; the frame count below
    // then fails the test.
    while (!offer->isEnd && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().framesToRunOut);
    EXPECT_TRUE(offer->Missedtext->gameObject().activeSelf());
    EXPECT_FALSE(offer->FillerBar->gameObject().activeSelf());
    EXPECT_FALSE(offer->CounterText->gameObject().activeSelf());
    EXPECT_FALSE(offer->Button_->activeSelf());
    EXPECT_TRUE(offer->MainImage->activeSelf());
    EXPECT_FALSE(offer->buttons->activeSelf());

    // Three frames at 0.25 s or 45 at 60 Hz, both short of the 1 s wait. The next half second
    // reaches 1.25 s and passes it with either step.
    Simulate(0.75f);
    EXPECT_FALSE(offer->buttons->activeSelf());
    Simulate(0.5f);  // OffIt 1 s after running out
    EXPECT_FALSE(offer->MainImage->activeSelf());
    EXPECT_TRUE(offer->Native->activeSelf());
    EXPECT_TRUE(offer->buttons->activeSelf());
    EXPECT_EQ(w.time().timeScale(), 0);
}

// Both rows come to 4.5 s: 270 / 60 and 18 * 0.25. The count ends when the rounded time left is 0.
// Rounding the half up would show 1 at frame 18 and take the second row to 19.
INSTANTIATE_TEST_SUITE_P(FrameSteps, ContinueOffer,
                         ::testing::Values(OfferStep{1.0 / 60.0, 270},  // 0.5 s left shows 0
                                           OfferStep{0.25, 18}));       // exactly 0.5 left: the half goes to 0

TEST_F(TimersTest, ContinueOfferShownAgainAfterRunningOutStaysWithdrawn) {
    AtSixtyHertz();
    FailContinueTimer* offer = MakeOffer();
    offerPanel->SetActive(true);
    // Six seconds cover the 4.5 s countdown and the 1 s wait after it, so the offer has fully
    // closed and has stopped time.
    Simulate(6.0f);
    ASSERT_TRUE(offer->isEnd);
    ASSERT_EQ(w.time().timeScale(), 0);

    offerPanel->SetActive(false);
    // Time must run again before the panel is shown. With the scale still 0, the next six seconds
    // would pass in stopped time and an unchanged offer would prove nothing.
    w.time().SetTimeScale(1);
    offerPanel->SetActive(true);
    Simulate(6.0f);
    EXPECT_TRUE(offer->isEnd);
    EXPECT_EQ(offer->timeforcontinue, 5);  // reset on showing, but not counting
    EXPECT_FALSE(offer->Button_->activeSelf());
    EXPECT_FALSE(offer->CounterText->gameObject().activeSelf());
    // The way out stays: the panel's other buttons are there.
    EXPECT_TRUE(offer->buttons->activeSelf());
    EXPECT_TRUE(offer->Native->activeSelf());
    // Still 1, so showing a finished offer again does not repeat the closing step that stops time.
    EXPECT_EQ(w.time().timeScale(), 1);
}

}  // namespace

namespace {

TEST(TimersRequiredReferences, AnUnwiredClockNamesItsTexts) {
    World w;
    GameObject* go = w.CreateGameObject("Unwired");
    // The object is inactive before the clocks are added, so they are not running with unset texts
    // while Validate is called by hand.
    go->SetActive(false);
    std::vector<std::string> missing;
    go->AddComponent<Timer>()->Validate(missing);
    EXPECT_EQ(missing, (std::vector<std::string>{"timecounterText", "TimeUptext"}));
    // Validate adds names to the list it is given, so the list is emptied before the second clock.
    // The names are compared in order as well as by content.
    missing.clear();
    go->AddComponent<TimeController>()->Validate(missing);
    EXPECT_EQ(missing, (std::vector<std::string>{"timecounterText", "TimeUptext", "timeOnLevelComplete"}));
}

}  // namespace
