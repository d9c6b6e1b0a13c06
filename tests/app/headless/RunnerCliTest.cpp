// The game's command line run for real: headless autopilot runs of real levels
// end in one JSON line with the result fields first, bad arguments and content
// end with status 2 and a message naming the problem, and without a display the
// bare command plays the next level with the autopilot, through the menu.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/SqlitePrefStore.h"
#include "scenes/content/ContentFolder.h"
#include "tests/app/GameProcess.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
    /// The last line of the output, parsed (keys in their order).
    nlohmann::ordered_json result;
};

class RunnerCli : public GameProcessTest {
protected:
    RunnerCli() : GameProcessTest("crudehaul-cli-") {}
    /// Runs the game with `args` (and `env` before it), output captured.
    Outcome Game(const std::string& args, const std::string& env = "") const {
        const fs::path out = dir / "out.txt", err = dir / "err.txt";
        const std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + env + " '" + kExe +
                                    "' --data-dir '" + (dir / "data").string() + "' " + args + " >'" + out.string() +
                                    "' 2>'" + err.string() + "'";
        Outcome r;
        const int raw = std::system(command.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream o(out), e(err);
        r.out.assign(std::istreambuf_iterator<char>(o), {});
        r.err.assign(std::istreambuf_iterator<char>(e), {});
        const size_t end = r.out.find_last_not_of('\n');
        if (end != std::string::npos) {
            const size_t start = r.out.rfind('\n', end);
            r.result = nlohmann::ordered_json::parse(r.out.substr(start == std::string::npos ? 0 : start + 1,
                                                                  end - (start == std::string::npos ? 0 : start + 1) + 1),
                                                     nullptr, false);
        }
        return r;
    }
};

}  // namespace

TEST_F(RunnerCli, AutopilotRunOfARealLevelEndsWithItsResultLine) {
    // Only an open truck is played: this profile has bought the second one.
    fs::create_directories(dir / "data");
    SqlitePrefStore(dir / "data" / SqlitePrefStore::FileName).SetInt("player1", 1);
    const Outcome r = Game("--headless --mode challange --level 2 --vehicle 1 --autopilot");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_TRUE(r.result.is_object()) << r.out;
    const char* first[] = {"result", "mode", "level", "vehicle", "game_seconds", "frames", "wall_ms", "coins", "balance"};
    size_t i = 0;
    for (auto it = r.result.begin(); it != r.result.end() && i < std::size(first); ++it, ++i)
        EXPECT_EQ(it.key(), first[i]) << r.out;
    EXPECT_EQ(r.result["result"], "complete") << r.out;
    EXPECT_EQ(r.result["mode"], "challange");
    EXPECT_EQ(r.result["level"], 2);
    EXPECT_EQ(r.result["vehicle"], 1);
    EXPECT_EQ(r.result["scene"], "GamePlayOffroad");
    EXPECT_GT(r.result["game_seconds"].get<double>(), 10);
    EXPECT_LT(r.result["game_seconds"].get<double>(), 135);
    EXPECT_GE(r.result["coins"].get<int>(), 0);
    for (const char* line : {"scene \"GamePlayOffroad\" loaded", "level started: challange level 2, vehicle 1",
                             "coupling zone reached", "checkpoint 1 of", "destination reached", "level complete"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;

    // The preferences were written: a plain run of the gameplay scene plays the same level.
    const Outcome again = Game("--headless --scene GamePlayOffroad --frames 2");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.result["level"], 2) << again.out;
    EXPECT_EQ(again.result["vehicle"], 1) << again.out;
    EXPECT_EQ(again.result["result"], "stopped");
    EXPECT_EQ(again.result["frames"], 2);
}

TEST_F(RunnerCli, AVehicleTheProfileHasNotOpenedIsLentForThatRunOnly) {
    const Outcome lent = Game("--headless --mode challange --level 1 --vehicle 3 --frames 5");
    ASSERT_EQ(lent.status, 0) << lent.out << lent.err;
    EXPECT_NE(lent.out.find("level started: challange level 1, vehicle 3"), std::string::npos) << lent.out;
    EXPECT_EQ(lent.result["vehicle"], 3) << lent.out;

    // The next run without the option is not given the truck: the profile still owns only vehicle 0.
    const Outcome again = Game("--headless --scene GamePlayOffroad --frames 2");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.result["vehicle"], 0) << again.out;
}

TEST_F(RunnerCli, ScriptedInputFromAFileDrives) {
    std::ofstream(dir / "drive.txt") << "# close the objective panel, full gas, then let go\n0.2 press OkButton\n0.3 button Gas down\n4 button Gas up\n";
    const Outcome r = Game("--headless --mode challange --level 1 --input '" + (dir / "drive.txt").string() +
                           "' --max-seconds 5");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.result["result"], "stopped");
    EXPECT_NEAR(r.result["game_seconds"].get<double>(), 5, 0.05);
    // Level 1's only checkpoint lies well ahead: scripted gas alone does not reach it.
    EXPECT_EQ(r.out.find("checkpoint 1"), std::string::npos) << r.out;
}

TEST_F(RunnerCli, BadArgumentsAndContentExitWithStatus2AndSayWhy) {
    std::ofstream(dir / "bad.txt") << "0 button Gas down\n1 axis Vertical 3\n";
    struct Case {
        std::string args, env, message;
    };
    const fs::path content = dir / "content";
    fs::copy(ContentFolder(), content, fs::copy_options::recursive);
    std::ofstream(content / "levels" / "challange" / "04.json") << "{\"mode\": \"challange\", \"number\": 4}";
    const Case cases[] = {
        {"--headless --mode challange --level 26", "", "--level 26: challange has levels 1 to 25"},
        {"--headless --mode race", "", "--mode"},
        {"--headless --mode challange --level 1 --vehicle 12", "", "--vehicle 12: vehicles are 0 to 11"},
        {"--headless --mode challange --level 1 --input '" + (dir / "nothing.txt").string() + "'", "", "nothing.txt: cannot be read"},
        {"--headless --mode challange --level 1 --input '" + (dir / "bad.txt").string() + "'", "",
         "bad.txt: line 2: axis Vertical: \"3\" is not a number from -1 to 1"},
        {"--headless --scene nowhere", "", "--scene nowhere: no scene of that name"},
        {"--headless --campaign 0", "", "--campaign 0: must be 1 or more levels"},
        {"--headless --campaign -3", "", "--campaign -3: must be 1 or more levels"},
        {"--headless --campaign two", "", "--campaign"},
        {"--headless --campaign 2 --level 3", "", "--campaign with --level"},
        {"--headless --date 2026-02-30", "", "--date 2026-02-30: not a real date of the form YYYY-MM-DD"},
        {"--headless --date 1.3.2026", "", "--date 1.3.2026: not a real date"},
        {"--headless --mode challange --level 4 --autopilot", "CRUDEHAUL_CONTENT_DIR='" + content.string() + "'",
         "content: levels/challange/04.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = Game(c.args, c.env);
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("\"result\""), std::string::npos) << "no run, so no result line";
    }
}

// A new profile: the splash, the menu (the objective list, the only one open), level 1.
// The autopilot chose as the player would, so the choice is the player's and stays saved.
TEST_F(RunnerCli, WithoutADisplayTheBareCommandPlaysTheNextLevelThroughTheMenu) {
    const Outcome r = Game("", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("running headless instead, the autopilot playing the next level from the menu"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.result["result"], "complete") << r.out;
    EXPECT_EQ(r.result["mode"], "challange");
    EXPECT_EQ(r.result["level"], 1);
    EXPECT_FALSE(r.result.contains("levels")) << "one level, not a campaign";
    for (const char* line : {"scene \"splash\" loaded", "scene \"MenuScene\" loaded", "scene \"GamePlayOffroad\" loaded",
                             "checkpoint 1 of", "level complete"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    SqlitePrefStore store(dir / "data" / SqlitePrefStore::FileName, SqlitePrefStore::Access::ReadOnly);
    EXPECT_EQ(store.GetString("Mode", ""), "challange");
    EXPECT_EQ(store.GetInt("UNLOCKLEVEL", 0), 2);
}
