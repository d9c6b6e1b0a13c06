#pragma once
// The phase a level is in, as the gameplay screen sees it, and the one rule the
// screen's overlays share: the first of completion, failure, time-up and pause
// wins. While any phase but Playing holds, the others are refused until a hide
// operation brings the level back to Playing (the screen's `isAnyPanel`).
//
// A few facts outlive the phase, once per scene: the completion was scheduled
// and later shown, the fail screen was shown, the video revive was offered; and
// the pause menu is open until it is closed, whatever else happens meanwhile.
// A completion on its way or a fail screen already shown keeps the fail screen
// away for good.
//
// Plain state with no engine access: the screen runs the screens and asks here
// first. Every phase change raises PhaseChanged.

#include "engine/core/Event.h"

class LevelOutcome {
public:
    enum class Phase {
        Playing,            ///< driving, or the objective panel; any overlay may open
        Paused,             ///< the pause menu
        CompletionPending,  ///< the level is won; the complete screen is on its way
        Complete,           ///< the complete screen is up
        ReviveOffered,      ///< a free or video revive is offered (or on its way)
        Failed,             ///< the fail screen is up
        TimeUp,             ///< free roam's time-up dialog is up or on its way
    };

    /// What a failure with revives leads to.
    enum class FailStep {
        Ignored,      ///< another overlay came first
        FreeRevive,   ///< a free continue (one chance spent)
        VideoRevive,  ///< the video revive, once per scene
        FailScreen,   ///< no revive left: the fail screen
    };

    /// Raised with the new phase on every change of phase.
    Event<Phase> PhaseChanged;

    Phase phase() const { return phase_; }
    /// No result, time-up or pause screen is open or on its way, so one may open.
    bool open() const { return phase_ == Phase::Playing; }
    /// The pause menu is open.
    bool paused() const { return paused_; }
    /// The complete screen was scheduled in this scene.
    bool completionScheduled() const { return completionScheduled_; }
    /// The complete screen has been shown.
    bool completeShown() const { return completeShown_; }
    /// The fail screen has been shown.
    bool failShown() const { return failShown_; }
    /// The video revive was offered in this scene.
    bool videoReviveOffered() const { return videoReviveOffered_; }

    /// The screen is enabled: back to Playing; the facts of the scene stay.
    void Begin();
    /// A level won: refused unless open; otherwise CompletionPending.
    bool ScheduleCompletion();
    /// The complete screen is up: Complete when it was pending (a phase set since stays, as the gate does).
    void CompletionShown();
    /// A failure with revives, with `chancesLeft` free continues left: refused unless open, else
    /// ReviveOffered for a free continue or the first video revive. For FailScreen the caller shows
    /// the fail screen, then calls HoldAfterFailure.
    FailStep Failure(int chancesLeft);
    /// Keeps the gate shut after a failure with no revive left, even when the fail screen was refused.
    void HoldAfterFailure();
    /// The fail screen, asked for by any cause: only the first call in a scene, and never once a
    /// completion is on its way. Failed from any phase; it shuts the gate.
    bool Fail();
    /// Free roam's time-up: refused unless open; otherwise TimeUp.
    bool TimeUp();
    /// The pause menu: refused unless open; otherwise Paused.
    bool Pause();
    /// The pause menu closed: back to Playing.
    void Resume();
    /// A result, revive or time-up screen closed and driving goes on: back to Playing.
    void Close();

    /// "Playing", "Paused", ... for log lines and test messages.
    static const char* Name(Phase phase);

private:
    void Enter(Phase next);

    Phase phase_ = Phase::Playing;
    bool paused_ = false;
    bool completionScheduled_ = false;
    bool completeShown_ = false;
    bool failShown_ = false;
    bool videoReviveOffered_ = false;
};
