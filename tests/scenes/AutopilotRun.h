#pragma once
// Shared by the scene tests that play a whole objective level headless, the
// autopilot driving the first truck, frame by frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/Runner.h"
#include "engine/core/Core.h"

struct AutopilotRun {
    World world;
    Runner runner;

    explicit AutopilotRun(int level) : runner(world, Quiet(RunOptions::AutopilotLevel(level))) {}

    static RunOptions Quiet(RunOptions options) {
        options.printEvents = false;
        return options;
    }

    /// Starts the run; on failure, says why.
    ::testing::AssertionResult Started() {
        std::string error;
        if (runner.Start(error)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << error;
    }

    /// Plays one frame; false once the run is over.
    bool Frame() {
        if (runner.done()) return false;
        runner.BeforeFrame();
        world.Step();
        runner.AfterFrame();
        return true;
    }
};

/// The run's events, one a line, for failure messages.
inline std::string Joined(const std::vector<std::string>& events) {
    std::string out;
    for (const std::string& e : events) out += e + "\n";
    return out;
}
