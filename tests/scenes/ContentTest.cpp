// Content files: everything shipped validates, bad files give messages naming
// file, JSON path and problem, and a bad level falls back instead of failing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "scenes/content/ContentCache.h"
#include "scenes/content/ContentFolder.h"
#include "scenes/content/EnvironmentDef.h"
#include "scenes/content/LevelDef.h"
#include "scenes/content/VehicleDef.h"

namespace {

std::string Messages(const ContentErrors& e) { return FormatErrors(e); }

/// Route a driver follows: start, coupling zone, checkpoints, destination (m, straight legs).
float RouteLength(const LevelDef& l) {
    // Order matters, since the sum joins each point to the one pushed before it. Optional parts
    // that are absent add no point, so a level that starts with its trailer goes straight from the
    // start to the first checkpoint, and a parking level ends at its spot.
    std::vector<Vector3> pts{l.playerposition.position};
    if (l.attach) pts.push_back(l.attach->zone.at.position);
    for (const auto& c : l.checkpoints) pts.push_back(c.position);
    if (l.finish) pts.push_back(l.finish->at.position);
    if (l.parkingSpot) pts.push_back(l.parkingSpot->position);
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const Vector3 d = pts[i] - pts[i - 1];
        // Height is left out, so a climb adds nothing to the length. A start at [0, 0] and a
        // finish at [0, 100] with nothing between them give 100.
        total += std::hypot(d.x, d.z);
    }
    return total;
}

}  // namespace

// A plain TEST without the fixture below, so the content folder is not redirected and the real
// files are read.
TEST(ContentFiles, EveryShippedFileValidates) {
    ContentErrors errors;
    std::vector<VehicleDef> vehicles;
    EXPECT_TRUE(LoadVehicles(vehicles, errors)) << Messages(errors);
    // ASSERT rather than EXPECT, because vehicles[0] is read further down and must exist.
    ASSERT_GE(vehicles.size(), 12u);
    for (size_t i = 0; i < vehicles.size(); ++i) {
        // The index stored in the file has to equal the position in the list, counted from 0.
        EXPECT_EQ(vehicles[i].index, int(i));
        EXPECT_FALSE(vehicles[i].physics.wheels.empty());
    }
    EXPECT_EQ(vehicles[0].price, 0) << "vehicle 0 is always unlocked";

    for (const char* env : {"offroad", "parking"}) {
        EnvironmentDef def;
        EXPECT_TRUE(LoadEnvironment(env, def, errors)) << Messages(errors);
    }
    int withoutTrailer = 0;
    for (int n = 1; n <= kChallangeLevels; ++n) {
        LevelDef l;
        ASSERT_TRUE(LoadLevel(kModeChallange, n, l, errors)) << Messages(errors);
        EXPECT_EQ(l.environment, "offroad");
        // A level that starts without a trailer needs a coupling zone to pick one up. Such levels
        // are counted so that the check below can demand at least 8 of them.
        if (!l.properties.isTrailor) {
            ++withoutTrailer;
            EXPECT_TRUE(l.attach.has_value()) << n;
        }
        EXPECT_FALSE(l.checkpoints.empty()) << n;
    }
    EXPECT_GE(withoutTrailer, 8);
    for (int n = 1; n <= kParkingLevels; ++n) {
        LevelDef l;
        ASSERT_TRUE(LoadLevel(kModeParking, n, l, errors)) << Messages(errors);
        EXPECT_TRUE(l.parkingSpot.has_value());
    }
    LevelDef free;
    EXPECT_TRUE(LoadLevel(kModeFree, 1, free, errors)) << Messages(errors);
    EXPECT_FALSE(free.coins.empty());
}

TEST(ContentFiles, LevelsGrowAndLeaveTimeToDrive) {
    float previous = 0;
    ContentErrors errors;
    for (int n = 1; n <= kChallangeLevels; ++n) {
        LevelDef l;
        ASSERT_TRUE(LoadLevel(kModeChallange, n, l, errors)) << Messages(errors);
        const float route = RouteLength(l);
        // A level may be up to a tenth shorter than the longest one so far. After a route of 500,
        // one of 450 still passes.
        EXPECT_GE(route, previous * 0.9f) << "level " << n << " is much shorter than the one before";
        // Keeping the maximum, not the last length, stops small cuts from adding up: after 500 and
        // 455, a route of 415 fails against 450, though it would pass against 455.
        previous = std::max(previous, route);
        // Driven at 60 % of the limit the route must fit with 40 % to spare.
        const float drive = route / (0.6f * l.properties.speedLimiter / 3.6f);
        // With a limit of 60 the assumed speed is 0.6 * 60 / 3.6 = 10 m/s, so a 300 m route takes
        // 30 s and needs a levelTime of at least 42.
        EXPECT_GE(l.properties.levelTime, drive * 1.4f) << "level " << n;
    }
    LevelDef first, last;
    ASSERT_TRUE(LoadLevel(kModeChallange, 1, first, errors));
    ASSERT_TRUE(LoadLevel(kModeChallange, 25, last, errors));
    // The tolerances accept 220 to 380 for the first level and 1250 to 1750 for the last.
    EXPECT_NEAR(RouteLength(first), 300, 80);
    EXPECT_NEAR(RouteLength(last), 1500, 250);
}

// ---------------------------------------------------------------- bad files

/// A content folder of its own, with CRUDEHAUL_CONTENT_DIR pointing at it while it lives.
class ContentFixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() /
              ("crudehaul-content-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left. No vehicles.json is
        // created here, which the missing vehicle list test relies on.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "levels/challange");
        std::filesystem::create_directories(dir / "levels/parking");
        std::filesystem::create_directories(dir / "environments");
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // from getenv. The optional stays empty when the variable was unset, so TearDown can tell
        // that from a variable set to an empty text.
        if (const char* old = std::getenv("CRUDEHAUL_CONTENT_DIR")) previous = old;
        ::setenv("CRUDEHAUL_CONTENT_DIR", dir.c_str(), 1);
        // Comes after the variable is changed, so that content cached from the previous folder is
        // not served to the test.
        ClearContentCache();
    }
    void TearDown() override {
        if (previous)
            ::setenv("CRUDEHAUL_CONTENT_DIR", previous->c_str(), 1);
        else
            ::unsetenv("CRUDEHAUL_CONTENT_DIR");
        ClearContentCache();
        std::filesystem::remove_all(dir);
    }
    // The subfolder must already exist, as ofstream creates none. An existing file is replaced,
    // and the temporary stream closes at the end of the statement, so the text is written out
    // before a loader reads it.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }
    /// A good level 1 of the objective list, with `edit` applied to its text.
    static std::string Level(int number, const std::string& extra = "", const std::string& start =
                                 R"("playerposition": {"position": [0, 0], "yaw": 90},)") {
        return R"({"mode": "challange", "number": )" + std::to_string(number) +
               R"(, "environment": "offroad",
                 "properties": {"levelTime": 120, "isTrailor": true},)" +
               start + extra + R"( "finish": {"position": [0, 100], "size": [12, 6, 12]}})";
    }

    std::filesystem::path dir;
    std::optional<std::string> previous;
};

TEST_F(ContentFixtureTest, BadFilesNameFilePathAndProblem) {
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        std::string path;
        // Only the beginning of the reported problem has to match, so "not valid JSON" also
        // accepts a message with parser details after it.
        std::string problem;
    };
    // Complete apart from its index: as the only entry of a list it would have to be 0, hence "out
    // of range 0 to 0" for index 5.
    const std::string vehicle =
        R"({"index": 5, "name": "T", "price": 0, "stats": {"speed": 1, "power": 1, "brake": 1, "handling": 1},
            "physics": {"mass": 8000, "engineTorque": 20000, "maxSpeed": 80, "brakeTorque": 9000},
            "camera": {"distance": 9, "height": 3, "trailerDistance": 16, "trailerHeight": 5,
                       "secondTrailerDistance": 25, "secondTrailerHeight": 7},
            "trailerAttachPoint": [0, 0.6, -1.9],
            "visual": {"bodyColour": "#ff0000", "cabColour": "#00ff00", "length": 7.6, "width": 2.5, "cabHeight": 1.4}})";
    const Case cases[] = {
        {"unknown field", "levels/challange/02.json", Level(2, R"("speedLimit": 30,)"), "$.speedLimit", "unknown field"},
        {"unknown nested field", "levels/challange/02.json",
         Level(2, R"("checkpoints": [{"position": [1, 2], "yaw": 0, "radius": 3}],)"), "$.checkpoints[0].radius",
         "unknown field"},
        {"wrong type", "levels/challange/02.json",
         R"({"mode": "challange", "number": 2, "environment": "offroad", "properties": {"levelTime": "long"},
             "playerposition": {"position": [0, 0]}, "finish": {"position": [0, 9], "size": [1, 1, 1]}})",
         "$.properties.levelTime", "expected a number, got a string"},
        {"bad position", "levels/challange/02.json", Level(2, R"("coins": [[1, 2], [3]],)"), "$.coins[1]",
         "expected a position [x, z] or [x, y, z], got an array"},
        {"missing start marker", "levels/challange/02.json", Level(2, "", ""), "$.playerposition",
         "missing start marker"},
        {"level number outside its list", "levels/challange/02.json", Level(26), "$.number",
         "level 26 is outside the \"challange\" list (1 to 25)"},
        {"level number of another file", "levels/challange/02.json", Level(3), "$.number",
         "level 3 in the file of level 2"},
        {"no coupling zone without trailer", "levels/challange/02.json",
         R"({"mode": "challange", "number": 2, "environment": "offroad",
             "properties": {"levelTime": 100, "isTrailor": false},
             "playerposition": {"position": [0, 0]}, "finish": {"position": [0, 9], "size": [1, 1, 1]}})",
         "$.attach", "missing coupling zone: the level starts without a trailer"},
        {"not JSON", "levels/challange/02.json", R"({"mode": )", "$", "not valid JSON"},
        {"vehicle index out of range", "vehicles.json", R"({"vehicles": [)" + vehicle + "]}", "$.vehicles[0].index",
         "index 5 is out of range 0 to 0"},
        {"too few vehicles", "vehicles.json", R"({"vehicles": []})", "$.vehicles",
         "holds 0 vehicles, at least 12 are needed"},
    };
    // All cases share one folder, because SetUp runs once per test, and each case overwrites the
    // file it needs. The error list is new for each case, so an earlier case cannot satisfy a
    // later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.file, c.text);
        ContentErrors errors;
        if (c.file == "vehicles.json") {
            std::vector<VehicleDef> v;
            EXPECT_FALSE(LoadVehicles(v, errors));
        } else {
            LevelDef l;
            // The level is fixed at 2, so each level case has to write levels/challange/02.json.
            EXPECT_FALSE(LoadLevel(kModeChallange, 2, l, errors));
        }
        // Stops the test on an empty list, since errors[0] is read below.
        ASSERT_FALSE(errors.empty());
        bool found = false;
        // One bad file may yield several errors, so the expected one may stand anywhere in the
        // list. rfind with position 0 can match only at the start, which makes it a prefix test.
        for (const ContentError& e : errors)
            if (e.file == c.file && e.path == c.path && e.problem.rfind(c.problem, 0) == 0) found = true;
        EXPECT_TRUE(found) << Messages(errors);
        EXPECT_EQ(errors[0].message(), errors[0].file + ": " + errors[0].path + ": " + errors[0].problem);
    }
}

TEST_F(ContentFixtureTest, BadLevelIsLoggedAndPlayedAsTheFirstOfItsList) {
    Write("levels/challange/01.json", Level(1));
    Write("levels/challange/04.json", Level(4, R"("bogus": 1,)"));
    // The capture has to exist before the load, or the message would be missed.
    LogCapture log;
    ContentErrors errors;
    const LevelDef l = LoadLevelOrFallback(kModeChallange, 4, &errors);
    EXPECT_EQ(l.file, "levels/challange/01.json");
    EXPECT_EQ(l.number, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Content: levels/challange/04.json: $.bogus: unknown field"))
        << ::testing::PrintToString(log.Texts());

    // With no usable level at all the game still gets a drivable plain level.
    Write("levels/challange/01.json", "[]");
    // Level 4 still has its unknown field and level 1 is now an array instead of an object, so
    // neither file can supply the level.
    const LevelDef plain = LoadLevelOrFallback(kModeChallange, 4);
    EXPECT_TRUE(plain.finish.has_value());
    EXPECT_GT(plain.properties.levelTime, 0);
}

TEST_F(ContentFixtureTest, MissingVehicleListGivesStockTrucks) {
    LogCapture log;
    const auto list = LoadVehiclesOrFallback();
    // Must stop on a mismatch, as list[11] is read next.
    ASSERT_EQ(list.size(), size_t(kMinVehicles));
    EXPECT_EQ(list[11].index, 11);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Texts()[0].find("Content: vehicles.json: $: cannot open"), std::string::npos);
}

TEST_F(ContentFixtureTest, BadEnvironmentBecomesAFlatPlain) {
    // The size has two numbers where three are expected.
    Write("environments/offroad.json", R"({"name": "offroad", "size": [10, 10]})");
    LogCapture log;
    const LoadedEnvironment env = LoadEnvironmentCached("offroad");
    // The terrain is dereferenced below, so a null one has to end the test here.
    ASSERT_TRUE(env.terrain);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Content: environments/offroad.json: $.size: expected an array of 3 numbers, got an array"))
        << ::testing::PrintToString(log.Texts());
    // Compares two distant points with each other, so the plain may lie at any height as long as
    // it is level.
    EXPECT_NEAR(env.terrain->GroundHeight(0, 0), env.terrain->GroundHeight(300, -200), 1e-3f);
}
