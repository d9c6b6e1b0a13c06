/*
 * Decides which overlay may open by moving a single phase, with Playing as the only open state.
 * Requests return whether they were granted, and the caller shows a screen only on success. Flags
 * such as completionScheduled_ survive a return to Playing and still bar later results.
 */
#include "game/level_play/outcome/LevelOutcome.h"

void LevelOutcome::Begin() { Enter(Phase::Playing); }

bool LevelOutcome::ScheduleCompletion() {
    if (!open()) return false;
    completionScheduled_ = true;
    Enter(Phase::CompletionPending);
    return true;
}

void LevelOutcome::CompletionShown() {
    // Recorded whatever the phase is, because HoldAfterFailure relies on it to choose between
    // Complete and CompletionPending.
    completeShown_ = true;
    if (phase_ == Phase::CompletionPending) Enter(Phase::Complete);
}

LevelOutcome::FailStep LevelOutcome::Failure(int chancesLeft) {
    if (!open()) return FailStep::Ignored;
    if (chancesLeft > 0) {
        Enter(Phase::ReviveOffered);
        return FailStep::FreeRevive;
    }
    // The phase stays Playing here, leaving the caller to try Fail and then HoldAfterFailure.
    if (videoReviveOffered_) return FailStep::FailScreen;
    videoReviveOffered_ = true;
    Enter(Phase::ReviveOffered);
    return FailStep::VideoRevive;
}

void LevelOutcome::HoldAfterFailure() {
    // After a successful Fail the phase is already Failed, so this does nothing.
    if (!open()) return;
    // The fail screen was refused: a completion on its way keeps its phase, otherwise the level stays failed.
    if (completionScheduled_) Enter(completeShown_ ? Phase::Complete : Phase::CompletionPending);
    else Enter(Phase::Failed);
}

bool LevelOutcome::Fail() {
    // A level already won stays won (the clock may run out while the complete screen is on its way).
    if (failShown_ || completionScheduled_) return false;
    failShown_ = true;
    Enter(Phase::Failed);
    return true;
}

bool LevelOutcome::TimeUp() {
    if (!open()) return false;
    Enter(Phase::TimeUp);
    return true;
}

bool LevelOutcome::Pause() {
    if (!open()) return false;
    paused_ = true;
    Enter(Phase::Paused);
    return true;
}

void LevelOutcome::Resume() {
    paused_ = false;
    Enter(Phase::Playing);
}

void LevelOutcome::Close() { Enter(Phase::Playing); }

void LevelOutcome::Enter(Phase next) {
    if (next == phase_) return;
    // Stored before the event is raised, so listeners that call phase() see the new value.
    phase_ = next;
    PhaseChanged.Invoke(next);
}

const char* LevelOutcome::Name(Phase phase) {
    switch (phase) {
        case Phase::Playing: return "Playing";
        case Phase::Paused: return "Paused";
        case Phase::CompletionPending: return "CompletionPending";
        case Phase::Complete: return "Complete";
        case Phase::ReviveOffered: return "ReviveOffered";
        case Phase::Failed: return "Failed";
        case Phase::TimeUp: return "TimeUp";
    }
    return "?";
}
