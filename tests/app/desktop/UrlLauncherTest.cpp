// The URL handler is started with an argument vector, never a shell: an
// address full of shell syntax arrives as one argument, as it was.

#include "app/desktop/UrlLauncher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "tests/engine/files/TempFolder.h"

namespace {

/// Reaps until the children are done (at most a few seconds).
bool AllReaped(UrlLauncher& l) {
    for (int i = 0; i < 500; ++i) {
        if (l.Reap() == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(UrlLauncher, TheAddressIsOneArgumentOfTheDesktopsHandler) {
    const UrlLauncher desktop;
    const std::string url = "https://example.com/a?b=1&c=$(touch x);rm -rf ~";
    EXPECT_EQ(desktop.Arguments(url), (std::vector<std::string>{"xdg-open", url}));
}

TEST(UrlLauncher, StartsTheProgramWithoutAShellAndReapsIt) {
    TempFolder dir;
    // touch makes a file named exactly as its argument: a shell would have run the $(...) and split at ';'.
    const std::filesystem::path target = dir / "page;echo hacked > x $(touch y) 'z'";
    UrlLauncher touch("touch");
    ASSERT_TRUE(touch.Open(target.string()));
    ASSERT_TRUE(AllReaped(touch)) << "no zombie left behind";
    EXPECT_TRUE(std::filesystem::exists(target));
    int files = 0;
    for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1) << "one file, by its whole name, and nothing else";
}

TEST(UrlLauncher, AProgramThatIsNotThereIsLoggedNotFatal) {
    UrlLauncher missing("crudehaul-no-such-url-handler");
    EXPECT_FALSE(missing.Open("https://example.com/"));
    EXPECT_EQ(missing.Reap(), 0);

    // Through the world's opener, as the desktop installs it.
    World w;
    UrlLauncher launcher("true");
    w.Service<UrlOpener>().SetHandler([&launcher](const std::string& url) { launcher.Open(url); });
    EXPECT_TRUE(w.Service<UrlOpener>().OpenURL("https://example.com/privacy"));
    EXPECT_TRUE(AllReaped(launcher));
}

}  // namespace
