// Bad content files give messages naming file, JSON path and problem, and a bad
// level, vehicle list, store or environment falls back instead of failing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "scenes/content/ContentCache.h"
#include "scenes/content/EnvironmentDef.h"
#include "scenes/content/LevelDef.h"
#include "scenes/content/StoreDef.h"
#include "scenes/content/VehicleDef.h"

namespace {

std::string Messages(const ContentErrors& e) { return FormatErrors(e); }

/// A level file of `mode` (number 2, or 1 in free roam) with `body` added to a good start.
std::string LevelWith(const std::string& mode, const std::string& body) {
    // The body follows a comma and is followed by the closing brace, so it must hold at least one
    // field and have no comma at either end. It also has to bring whatever its mode needs, such as
    // a finish, a parking spot or the free-roam clock, or that will be reported as well.
    return R"({"mode": ")" + mode + R"(", "number": )" + (mode == kModeFree ? "1" : "2") +
           R"(, "environment": "offroad", "properties": {"levelTime": 120},
              "playerposition": {"position": [0, 0]}, )" +
           body + "}";
}

}  // namespace

/// A content folder of its own, with CRUDEHAUL_CONTENT_DIR pointing at it while it lives.
class ContentFixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel test processes apart.
        dir = std::filesystem::temp_directory_path() /
              ("crudehaul-content-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // Write does not create directories, and a stream opened in a directory that does not
        // exist fails silently, so the folders used by the tests are made here.
        std::filesystem::create_directories(dir / "levels/challange");
        std::filesystem::create_directories(dir / "levels/parking");
        std::filesystem::create_directories(dir / "environments");
        // Copied into a string before the variable is changed, because the pointer from getenv may
        // not stay valid after setenv. An unset variable leaves the optional empty, which is
        // different from one set to an empty text.
        if (const char* old = std::getenv("CRUDEHAUL_CONTENT_DIR")) previous = old;
        ::setenv("CRUDEHAUL_CONTENT_DIR", dir.c_str(), 1);
        // Content read by an earlier test from another folder would otherwise be served from the
        // cache in place of the files written here.
        ClearContentCache();
    }
    void TearDown() override {
        // Puts the environment back as it was found, including the case where the variable did not
        // exist.
        if (previous)
            ::setenv("CRUDEHAUL_CONTENT_DIR", previous->c_str(), 1);
        else
            ::unsetenv("CRUDEHAUL_CONTENT_DIR");
        // Drops what was read from this folder, so that later tests in the process do not get its
        // broken files.
        ClearContentCache();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& rel, const std::string& text) {
        // Replaces the whole file. The temporary stream is closed at the end of the statement, so
        // the text is complete on disk before the next load.
        std::ofstream(dir / rel) << text;
    }

    /// A level of `mode` with `body` that must be refused with exactly `problem` at `path`.
    struct Refused {
        const char* what;
        // Chooses the file and the level number as well as the mode written into the text.
        std::string mode;
        std::string body;
        std::string path;
        // Compared in full, unlike the problem in the other case tables, which is matched as a
        // prefix.
        std::string problem;
    };
    /// Writes each case as level 2 of its list (free roam's one file) and reads it back: exactly the one
    /// problem, so a bad piece does not bury it under follow-on messages.
    template <size_t N>
    void ExpectOneProblemEach(const Refused (&cases)[N]) {
        // The array length is deduced from the argument, so adding a case needs no count to be
        // changed.
        for (const Refused& c : cases) {
            SCOPED_TRACE(c.what);
            const int number = c.mode == kModeFree ? 1 : 2;
            const std::string file = LevelFile(c.mode, number);
            // The next case of the same mode overwrites this file, and LoadLevel is expected to
            // read the new text.
            Write(file, LevelWith(c.mode, c.body));
            ContentErrors errors;
            LevelDef l;
            EXPECT_FALSE(LoadLevel(c.mode, number, l, errors));
            // A failed assertion returns from this helper, so the cases after the first wrong
            // count are not run.
            ASSERT_EQ(errors.size(), 1u) << Messages(errors);
            EXPECT_EQ(errors[0].message(), file + ": " + c.path + ": " + c.problem);
        }
    }
    /// A good level 1 of the objective list, with `edit` applied to its text.
    static std::string Level(int number, const std::string& extra = "", const std::string& start =
                                 R"("playerposition": {"position": [0, 0], "yaw": 90},)") {
        // Both extra and start are placed in front of the finish and must end with a comma when
        // they are not empty. Passing an empty start leaves out the start marker. The level begins
        // with its trailer, so it needs no coupling zone, and a case sees the problem it adds and
        // not a missing one.
        return R"({"mode": "challange", "number": )" + std::to_string(number) +
               R"(, "environment": "offroad",
                 "properties": {"levelTime": 120, "isTrailor": true},)" +
               start + extra + R"( "finish": {"position": [0, 100], "size": [12, 6, 12]}})";
    }

    std::filesystem::path dir;
    // Empty when the variable was not set before the test.
    std::optional<std::string> previous;
};

TEST_F(ContentFixtureTest, BadFilesNameFilePathAndProblem) {
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        std::string path;
        // Only the beginning has to match, so "not valid JSON" also accepts a message that goes on
        // with parser details.
        std::string problem;
    };
    // Its index 5 does not fit a list of one, where 0 is the sole valid index. That list is also
    // shorter than the 12 vehicles required, which is one reason why the loop searches the errors
    // for the expected one instead of demanding a single message.
    const std::string vehicle =
        R"({"index": 5, "name": "T", "price": 0, "stats": {"speed": 1, "power": 1, "brake": 1, "handling": 1},
            "physics": {"mass": 8000, "engineTorque": 20000, "maxSpeed": 80, "brakeTorque": 9000},
            "camera": {"distance": 9, "height": 3, "trailerDistance": 16, "trailerHeight": 5,
                       "secondTrailerDistance": 25, "secondTrailerHeight": 7},
            "trailerAttachPoint": [0, 0.6, -1.9],
            "visual": {"bodyColour": "#ff0000", "cabColour": "#00ff00", "length": 7.6, "width": 2.5, "cabHeight": 1.4}})";
    // Paths count from 0, so $.coins[1] is the second coin, the one with a single number. The
    // numbers 26 and 3 stand in the file of level 2 and fail for different reasons: 26 lies beyond
    // the list's end at 25, while 3 is a valid level in the wrong file.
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.file, c.text);
        ContentErrors errors;
        // The file name selects the loader. Level cases are always requested as objective level 2,
        // which is what the number in the text is checked against.
        if (c.file == "vehicles.json") {
            std::vector<VehicleDef> v;
            EXPECT_FALSE(LoadVehicles(v, errors));
        } else {
            LevelDef l;
            EXPECT_FALSE(LoadLevel(kModeChallange, 2, l, errors));
        }
        ASSERT_FALSE(errors.empty());
        bool found = false;
        for (const ContentError& e : errors)
            if (e.file == c.file && e.path == c.path && e.problem.rfind(c.problem, 0) == 0) found = true;
        EXPECT_TRUE(found) << Messages(errors);
        // Fixes the layout of the joined message: file, path and problem, separated by a colon and
        // a space.
        EXPECT_EQ(errors[0].message(), errors[0].file + ": " + errors[0].path + ": " + errors[0].problem);
    }
}

TEST_F(ContentFixtureTest, BadLevelIsLoggedAndPlayedAsTheFirstOfItsList) {
    Write("levels/challange/01.json", Level(1));
    // The extra field alone makes the file unusable: an unknown field is an error, not something
    // to be skipped.
    Write("levels/challange/04.json", Level(4, R"("bogus": 1,)"));
    LogCapture log;
    ContentErrors errors;
    // Asked for level 4, the loader has to report what is wrong with it and hand back level 1 of
    // the same list. The result keeps the file and number of the level really loaded, so a caller
    // can tell that it did not get the one it wanted.
    const LevelDef l = LoadLevelOrFallback(kModeChallange, 4, &errors);
    EXPECT_EQ(l.file, "levels/challange/01.json");
    EXPECT_EQ(l.number, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Content: levels/challange/04.json: $.bogus: unknown field"))
        << ::testing::PrintToString(log.Texts());
    // Levels are kept once read: the same file asked for as another list's level is still checked as one.
    LoadLevelOrFallback("xyz", 1);
    // An unknown list name is looked up in the objective folder, so "xyz" finds the good file of
    // level 1. The mode written there does not match the requested list, and that is the error
    // expected even though the same file was accepted a moment ago.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             R"(Content: levels/challange/01.json: $.mode: "challange" in a file of the "xyz" list)"))
        << ::testing::PrintToString(log.Texts());

    // With no usable level at all the game still gets a drivable plain level.
    Write("levels/challange/01.json", "[]");
    const LevelDef plain = LoadLevelOrFallback(kModeChallange, 4);
    EXPECT_TRUE(plain.finish.has_value());
    EXPECT_GT(plain.properties.levelTime, 0);
}

TEST(LevelFiles, EachModeReadsItsOwnListAndAnUnknownNameTheObjectiveOne) {
    // Numbers are padded to two digits, so 7 becomes 07 while 12 stays as it is.
    EXPECT_EQ(LevelFile(kModeChallange, 7), "levels/challange/07.json");
    EXPECT_EQ(LevelFile(kModeParking, 12), "levels/parking/12.json");
    // Free roam has one file, whatever number is passed.
    EXPECT_EQ(LevelFile(kModeFree, 3), "levels/free.json");
    // Unknown and empty names share the objective folder, so a damaged mode name still leads to a
    // real path.
    EXPECT_EQ(LevelFile("xyz", 3), "levels/challange/03.json");
    EXPECT_EQ(LevelFile("", 25), "levels/challange/25.json");
}

TEST_F(ContentFixtureTest, WithNoLevelFileEachModeGetsThePlainLevelItsRulesNeed) {
    LogCapture log;  // every list is missing here
    struct Case {
        std::string mode;
        std::string environment;
        bool finish, parkingSpot;
        // Seconds on the free-roam clock; 0 stands for a mode without one.
        int freeRoamTime;
    };
    // The folders exist but hold no files, so both the requested level 4 and its fallback are
    // absent. Each mode gets just what lets it be played: a finish for objectives, a bay for
    // parking, 300 on the clock for free roam. An unknown mode keeps its name and gets the offroad
    // environment with none of the three.
    for (const Case& c : {Case{kModeChallange, "offroad", true, false, 0}, Case{kModeParking, "parking", false, true, 0},
                          Case{kModeFree, "offroad", false, false, 300}, Case{"xyz", "offroad", false, false, 0}}) {
        SCOPED_TRACE(c.mode);
        const LevelDef l = LoadLevelOrFallback(c.mode, 4);
        // A marker in place of a path, since this level was not read from a file.
        EXPECT_EQ(l.file, "(built-in)");
        EXPECT_EQ(l.mode, c.mode);
        EXPECT_EQ(l.environment, c.environment);
        EXPECT_EQ(l.finish.has_value(), c.finish);
        EXPECT_EQ(l.parkingSpot.has_value(), c.parkingSpot);
        EXPECT_EQ(l.timeForFreeCoin, c.freeRoamTime);
    }
}

TEST_F(ContentFixtureTest, BadVideoCountsAndStoreOffersNameFilePathAndProblem) {
    // A list of `count` good vehicles, the one at `at` given `extra` fields.
    const auto vehicles = [](int count, int at, const std::string& extra) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            list += std::string(i ? ", " : "") + R"({"index": )" + std::to_string(i) +
                    R"(, "name": "T", "price": 100, "stats": {"speed": 1, "power": 1, "brake": 1, "handling": 1},
                  "physics": {"mass": 8000, "engineTorque": 20000, "maxSpeed": 80, "brakeTorque": 9000},
                  "camera": {"distance": 9, "height": 3, "trailerDistance": 16, "trailerHeight": 5,
                             "secondTrailerDistance": 25, "secondTrailerHeight": 7},
                  "trailerAttachPoint": [0, 0.6, -1.9],
                  "visual": {"bodyColour": "#ff0000", "cabColour": "#00ff00", "length": 7.6, "width": 2.5,
                             "cabHeight": 1.4})" +
                    (i == at ? extra : "") + "}";
        }
        return R"({"vehicles": [)" + list + "]}";
    };
    // The argument is inserted as raw JSON, which lets a case put an object or broken text where
    // the list belongs.
    const auto store = [](const std::string& offers) { return R"({"offers": )" + offers + "}"; };
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        std::string path;
        std::string problem;
    };
    // The numeric cases sit right at the edges: 0 and 51 are the nearest whole numbers outside 1
    // to 50, and seven offers are one more than allowed. A value of 2.5 is refused rather than
    // rounded. Vehicle 0 is given 3 videos, which would be in range for another vehicle, so its
    // error comes from the rule that it is unlocked from the start.
    const Case cases[] = {
        {"no videos", "vehicles.json", vehicles(12, 4, R"(, "videosToUnlock": 0)"), "$.vehicles[4].videosToUnlock",
         "value 0 is out of range 1 to 50"},
        {"too many videos", "vehicles.json", vehicles(12, 4, R"(, "videosToUnlock": 51)"),
         "$.vehicles[4].videosToUnlock", "value 51 is out of range 1 to 50"},
        {"videos as text", "vehicles.json", vehicles(12, 7, R"(, "videosToUnlock": "3")"),
         "$.vehicles[7].videosToUnlock", "expected a whole number, got a string"},
        {"a fraction of a video", "vehicles.json", vehicles(12, 7, R"(, "videosToUnlock": 2.5)"),
         "$.vehicles[7].videosToUnlock", "expected a whole number, got a fraction"},
        {"videos for vehicle 0", "vehicles.json", vehicles(12, 0, R"(, "videosToUnlock": 3)"),
         "$.vehicles[0].videosToUnlock", "vehicle 0 is always unlocked and takes no videos"},
        {"misspelt field", "vehicles.json", vehicles(12, 9, R"(, "videoToUnlock": 3)"), "$.vehicles[9].videoToUnlock",
         "unknown field"},
        {"no offers", "store.json", "{}", "$.offers", "missing field"},
        {"offers not a list", "store.json", store(R"({"videos": 1, "coins": 500})"), "$.offers",
         "expected an array, got an object"},
        {"empty store", "store.json", store("[]"), "$.offers", "holds 0 offers, 1 to 6 are allowed"},
        {"too many offers", "store.json", store(R"([{"videos": 1, "coins": 1}, {"videos": 1, "coins": 1},
            {"videos": 1, "coins": 1}, {"videos": 1, "coins": 1}, {"videos": 1, "coins": 1},
            {"videos": 1, "coins": 1}, {"videos": 1, "coins": 1}])"),
         "$.offers", "holds 7 offers, 1 to 6 are allowed"},
        {"offer of no videos", "store.json", store(R"([{"videos": 1, "coins": 500}, {"videos": 0, "coins": 9}])"),
         "$.offers[1].videos", "value 0 is out of range 1 to 50"},
        {"offer without coins", "store.json", store(R"([{"videos": 3}])"), "$.offers[0].coins", "missing field"},
        {"coins as text", "store.json", store(R"([{"videos": 3, "coins": "2000"}])"), "$.offers[0].coins",
         "expected a whole number, got a string"},
        {"unknown offer field", "store.json", store(R"([{"videos": 3, "coins": 2000, "title": "x"}])"),
         "$.offers[0].title", "unknown field"},
        {"unknown store field", "store.json", R"({"offers": [{"videos": 1, "coins": 5}], "sale": true})", "$.sale",
         "unknown field"},
        {"store not JSON", "store.json", R"({"offers": [)", "$", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.file, c.text);
        ContentErrors errors;
        // As above, the file name decides which loader reads the text; both must return false as
        // well as describe the problem.
        if (c.file == "vehicles.json") {
            std::vector<VehicleDef> v;
            EXPECT_FALSE(LoadVehicles(v, errors));
        } else {
            StoreDef s;
            EXPECT_FALSE(LoadStore(s, errors));
        }
        bool found = false;
        for (const ContentError& e : errors)
            if (e.file == c.file && e.path == c.path && e.problem.rfind(c.problem, 0) == 0) found = true;
        EXPECT_TRUE(found) << Messages(errors);
    }
    // A good field loads.
    Write("vehicles.json", vehicles(12, 4, R"(, "videosToUnlock": 3)"));
    ContentErrors errors;
    std::vector<VehicleDef> v;
    ASSERT_TRUE(LoadVehicles(v, errors)) << Messages(errors);
    EXPECT_EQ(v[4].videosToUnlock, 3);
    // A written 0 is refused, so 0 in a loaded vehicle means that the field was left out and no
    // videos are offered for it.
    EXPECT_EQ(v[5].videosToUnlock, 0);
}

TEST_F(ContentFixtureTest, MissingStoreGivesTheStockOffers) {
    LogCapture log;
    const StoreDef store = LoadStoreOrFallback();
    // The size is asserted before the entries are indexed, so a shorter list fails here instead of
    // reading past its end.
    ASSERT_EQ(store.offers.size(), 3u);
    EXPECT_EQ(store.offers[1].videos, 3);
    EXPECT_EQ(store.offers[1].coins, 2000);
    ASSERT_FALSE(log.Lines().empty());
    // The fallback must not be silent: the first logged line names the missing file, with "$" for
    // the document as a whole since there is no field to point at.
    EXPECT_NE(log.Texts()[0].find("Content: store.json: $: cannot open"), std::string::npos);
}

TEST_F(ContentFixtureTest, MissingVehicleListGivesStockTrucks) {
    LogCapture log;
    const auto list = LoadVehiclesOrFallback();
    // The built-in list is as long as the minimum demanded of a file, so code that relies on that
    // many vehicles works with either.
    ASSERT_EQ(list.size(), size_t(kMinVehicles));
    // The last entry's index equals its position, the same rule that a list read from a file has
    // to meet.
    EXPECT_EQ(list[11].index, 11);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Texts()[0].find("Content: vehicles.json: $: cannot open"), std::string::npos);
}

TEST_F(ContentFixtureTest, BadEnvironmentBecomesAFlatPlain) {
    // The size has two numbers where three are needed, so the file is valid JSON and fails on its
    // content.
    Write("environments/offroad.json", R"({"name": "offroad", "size": [10, 10]})");
    LogCapture log;
    const LoadedEnvironment env = LoadEnvironmentCached("offroad");
    ASSERT_TRUE(env.terrain);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Content: environments/offroad.json: $.size: expected an array of 3 numbers, got an array"))
        << ::testing::PrintToString(log.Texts());
    // Two points far apart have the same height, as they would on a plain; real terrain would be
    // unlikely to agree within a millimetre.
    EXPECT_NEAR(env.terrain->GroundHeight(0, 0), env.terrain->GroundHeight(300, -200), 1e-3f);
}

namespace {

/// A station of `kind` on the road north of the start, `extra` added to its fields.
std::string Station(const std::string& kind, const std::string& extra = "", const std::string& position = "[0, 53]") {
    // The zone is centred on z = 50 and 24 long, so it reaches from 38 to 62. The default marker
    // at 53 lies inside it, and a case that passes [0, 64] puts the marker 2 m beyond its end. The
    // extra text follows the last field and has to start with a comma.
    return R"({"kind": ")" + kind + R"(", "zone": {"position": [0, 50], "size": [12, 6, 24]},
               "position": {"position": )" + position + "}" + extra + "}";
}

// A bare field without commas around it; each case adds the separators it needs.
const std::string kFinish = R"("finish": {"position": [0, 300], "size": [12, 6, 12]})";
// Complete on its own as the end of a level, because the drop-off takes the place of a finish.
const std::string kPassenger =
    R"("passenger": {"pickup": {"position": [0, 100], "size": [12, 6, 16]},
                     "dropoff": {"position": [0, 300], "size": [12, 6, 16]}, "passenger": {"position": [8, 100]}})";

}  // namespace

TEST_F(ContentFixtureTest, BadStopsAndClocksNameFilePathAndProblem) {
    // The two stations differ in one flag. A level ends at its finish, at a last station with this
    // flag, or at a passenger's drop-off, and the cases below combine these in ways that
    // contradict each other or leave the level without an end.
    const std::string park = Station("Park"), ending = Station("Park", R"(, "isCompleteLevel": true)");
    // Cases about a station's own fields include the finish, since a mid-route station without one
    // would add a second error. For the same reason the parking case has its bay, and the
    // objective level with a free-roam clock has a finish. Options belong to a kind: even one
    // written as false is refused on the wrong kind of station.
    const Refused cases[] = {
        {"unknown station kind", kModeChallange, R"("stations": [)" + Station("Pump") + "], " + kFinish,
         "$.stations[0].kind", R"(unknown station kind "Pump" ("Park" or "FuelPark"))"},
        {"option of the other kind", kModeChallange,
         R"("stations": [)" + Station("Park", R"(, "isChangeMesh": true)") + "], " + kFinish,
         "$.stations[0].isChangeMesh", R"(an option of "FuelPark" stations in a "Park" station)"},
        {"option of the other kind, reversed", kModeChallange,
         R"("stations": [)" + Station("FuelPark", R"(, "isStartFilling": false)") + "], " + kFinish,
         "$.stations[0].isStartFilling", R"(an option of "Park" stations in a "FuelPark" station)"},
        {"parked outside the zone", kModeChallange,
         R"("stations": [)" + Station("FuelPark", "", "[0, 64]") + "], " + kFinish, "$.stations[0].position",
         "outside the station's zone: the truck would be parked where it cannot fill"},
        {"station without zone", kModeChallange,
         R"("stations": [{"kind": "Park", "position": {"position": [0, 0]}}], )" + kFinish, "$.stations[0].zone",
         "missing field"},
        {"wrong option type", kModeChallange,
         R"("stations": [)" + Station("Park", R"(, "isOilRefinery": 1)") + "], " + kFinish,
         "$.stations[0].isOilRefinery", "expected a boolean, got a number"},
        {"a station ending the level before another", kModeChallange,
         R"("stations": [)" + ending + ", " + park + "], " + kFinish, "$.stations[0].isCompleteLevel",
         "only the last station can end the level, 1 more follow"},
        {"mid-route station and no destination", kModeChallange, R"("stations": [)" + park + "]", "$.finish",
         "missing destination"},
        {"destination after a station that ends the level", kModeChallange,
         R"("stations": [)" + ending + "], " + kFinish, "$.finish", "a destination in a level that ends at a station"},
        {"destination in a passenger level", kModeChallange, kPassenger + ", " + kFinish, "$.finish",
         "a destination in a passenger level: the drop-off ends it"},
        {"passenger in a level that ends at a station", kModeChallange,
         R"("stations": [)" + ending + "], " + kPassenger, "$.passenger", "a passenger in a level that ends at a station"},
        {"passenger without drop-off", kModeChallange,
         R"("passenger": {"pickup": {"position": [0, 100], "size": [12, 6, 16]}, "passenger": {"position": [8, 100]}})",
         "$.passenger.dropoff", "missing field"},
        {"stations in a parking level", kModeParking,
         R"("parkingSpot": {"position": [0, 40]}, "stations": [)" + park + "]", "$.stations",
         "refinery stations belong to objective levels"},
        {"free roam without its clock", kModeFree, R"("coins": [[0, 5]])", "$.timeForFreeCoin", "missing field"},
        {"free-roam clock as a fraction", kModeFree, R"("timeForFreeCoin": 299.5)", "$.timeForFreeCoin",
         "expected a whole number, got a fraction"},
        {"free-roam clock in an objective level", kModeChallange, R"("timeForFreeCoin": 300, )" + kFinish,
         "$.timeForFreeCoin", R"(the free-roam allowance in a level of the "challange" list)"},
    };
    ExpectOneProblemEach(cases);
}

TEST_F(ContentFixtureTest, StopsAreReadWithTheirOptions) {
    // A station turned across the x axis: its marker 10 m east of the zone's centre lies inside it.
    const std::string turned = R"({"kind": "FuelPark", "zone": {"position": [0, 50], "size": [12, 6, 24], "yaw": 90},
                                   "position": {"position": [10, 50], "yaw": 90}, "isChangeMesh": true,
                                   "isCompleteLevel": true})";
    // No finish is written, because the second station completes the level. The first is a plain
    // mid-route stop, so the order of the two matters.
    Write("levels/challange/02.json", LevelWith(kModeChallange, R"("stations": [)" + Station("Park") + ", " + turned + "]"));
    ContentErrors errors;
    LevelDef l;
    ASSERT_TRUE(LoadLevel(kModeChallange, 2, l, errors)) << Messages(errors);
    EXPECT_FALSE(l.finish.has_value());
    ASSERT_EQ(l.stations.size(), 2u);
    const LevelStationDef& first = l.stations[0];
    EXPECT_EQ(first.kind, kStationPark);
    // None of these options is in the text, so absent flags must read as false.
    EXPECT_FALSE(first.isCompleteLevel || first.isOilRefinery || first.isStartFilling);
    EXPECT_EQ(first.zone.size, (Vector3{12, 6, 24}));
    EXPECT_FLOAT_EQ(first.position.position.z, 53);
    const LevelStationDef& last = l.stations[1];
    EXPECT_EQ(last.kind, kStationFuelPark);
    EXPECT_TRUE(last.isCompleteLevel && last.isChangeMesh);
    EXPECT_FALSE(last.isAnimateObject || last.isPatrollevel);
    EXPECT_FLOAT_EQ(last.position.yaw, 90);

    // A marker 10 m north of that turned zone's centre is outside it (it would be inside unturned).
    std::string north = turned;
    // The marker moves from 10 m east to 10 m north of the centre. Turned by 90 degrees, the 12 by
    // 24 zone reaches 12 m to the east and west but only 6 m to the north and south. The old place
    // is therefore inside and the new one outside, and a check that ignored the yaw would get both
    // wrong.
    north.replace(north.find("[10, 50]"), 8, "[0, 60]");
    Write("levels/challange/02.json", LevelWith(kModeChallange, R"("stations": [)" + north + "]"));
    // The list is shared by the loads in this test; emptying it makes the next comparison speak of
    // one load alone.
    errors.clear();
    EXPECT_FALSE(LoadLevel(kModeChallange, 2, l, errors));
    // Comparing the whole formatted list also shows that there is no second message.
    EXPECT_EQ(Messages(errors), "levels/challange/02.json: $.stations[0].position: outside the station's zone: the "
                                "truck would be parked where it cannot fill");

    // Loads without a finish, which shows that the passenger's drop-off is accepted as the end of
    // the level.
    Write("levels/challange/02.json", LevelWith(kModeChallange, kPassenger));
    errors.clear();
    ASSERT_TRUE(LoadLevel(kModeChallange, 2, l, errors)) << Messages(errors);
    ASSERT_TRUE(l.passenger.has_value());
    // Pickup and drop-off are zones with a size, while the waiting passenger is just a place, 8 m
    // to the side of the pickup's centre.
    EXPECT_FLOAT_EQ(l.passenger->pickup.at.position.z, 100);
    EXPECT_EQ(l.passenger->dropoff.size, (Vector3{12, 6, 16}));
    EXPECT_FLOAT_EQ(l.passenger->passenger.position.x, 8);

    Write("levels/free.json", LevelWith(kModeFree, R"("timeForFreeCoin": 300)"));
    errors.clear();
    ASSERT_TRUE(LoadLevel(kModeFree, 1, l, errors)) << Messages(errors);
    EXPECT_EQ(l.timeForFreeCoin, 300);
}

TEST_F(ContentFixtureTest, BadParkingCoursesNameFilePathAndProblem) {
    const std::string spot = R"("parkingSpot": {"position": [0, 40], "yaw": 0})";
    // PAUSES is a marker without quotes, so this text is not valid JSON until withPauses has
    // filled it in. The guard's path has four waypoints and needs four pauses, one for each.
    const std::string scan = R"("scan": {"zone": {"position": [0, 20], "size": [8, 4, 12]},
                                         "playerPosition": {"position": [0, 20]},
                                         "guard": {"path": [[-3, 26], [3, 26], [3, 14], [-3, 14]], "pauses": PAUSES},
                                         "gate": {"position": [0, 30], "width": 8}})";
    auto withPauses = [&](const std::string& pauses) {
        // Edits a copy, so the marker is still there for the next call.
        std::string s = scan;
        return s.replace(s.find("PAUSES"), 6, pauses);
    };
    // The bay boxed in by four containers.
    const std::string walled = R"("hurdles": [{"kind": "container", "position": [0, 32.5], "yaw": 90},
        {"kind": "container", "position": [-4, 37]}, {"kind": "container", "position": [-4, 43]},
        {"kind": "container", "position": [4, 37]}, {"kind": "container", "position": [4, 43]},
        {"kind": "container", "position": [0, 47.5], "yaw": 90}])";
    // Width 2 is below the smallest bay of 2.8. Three pauses fail on the count, whereas the list
    // with -1 has the right count and fails on the entry at index 1. In the last case no hurdle
    // touches the bay, yet it is refused because the check looks for a way from the start that is
    // 4.8 m wide and the containers leave none.
    const Refused cases[] = {
        {"unknown hurdle kind", kModeParking, spot + R"(, "hurdles": [{"kind": "tyre", "position": [5, 5]}])",
         "$.hurdles[0].kind", R"(unknown hurdle kind "tyre" (cone, barrier, bollard, container, vehicle))"},
        {"hurdle without kind", kModeParking, spot + R"(, "hurdles": [{"position": [5, 5]}])", "$.hurdles[0].kind",
         "missing field"},
        {"hurdles in an objective level", kModeChallange,
         kFinish + R"(, "hurdles": [{"kind": "cone", "position": [5, 5]}])", "$.hurdles",
         "hurdles belong to parking levels"},
        {"a scan in an objective level", kModeChallange, kFinish + ", " + withPauses("[0, 1, 2, 0]"), "$.scan",
         "a security scan belongs to parking levels"},
        {"a bay too narrow for any truck", kModeParking, R"("parkingSpot": {"position": [0, 40], "width": 2})",
         "$.parkingSpot.width", "value 2 is out of range 2.8 to 20"},
        {"a pause short", kModeParking, spot + ", " + withPauses("[0, 1, 2]"), "$.scan.guard.pauses",
         "3 pauses for 4 waypoints"},
        {"a pause below 0", kModeParking, spot + ", " + withPauses("[0, -1, 2, 0]"), "$.scan.guard.pauses[1]",
         "below 0"},
        {"a cone in the bay", kModeParking, spot + R"(, "hurdles": [{"kind": "cone", "position": [2, 44]}])",
         "$.hurdles[0]", "overlaps the parking bay"},
        {"the bay walled off", kModeParking, spot + ", " + walled, "$.parkingSpot",
         "cannot be reached from the start with 4.8 m of width"},
    };
    ExpectOneProblemEach(cases);

    // The same pieces, sound: an opening in the box's front wall, closed by the gate.
    std::string open = walled;
    const std::string front = R"({"kind": "container", "position": [0, 32.5], "yaw": 90},)";
    // Has to match the first container's text exactly, including the comma after it, so that the
    // remaining list is still valid.
    open.replace(open.find(front), front.size(), "");
    // The first bracket in the text opens the hurdle list, so the new entries come before the
    // containers; the trailing comma joins them. Barriers on both sides at x = 4.2 narrow the
    // front while leaving a way through in the middle.
    open.insert(open.find('[') + 1, R"({"kind": "barrier", "position": [-4.2, 32.5]},
        {"kind": "barrier", "position": [4.2, 32.5]},
        {"kind": "vehicle", "position": [12, 20], "yaw": 45}, {"kind": "bollard", "position": [-8, 10]}, )");
    std::string gated = withPauses("[0, 1.5, 2, 0]");
    // Moves the gate from z = 30 to 32.5, the line where the front container stood, and narrows it
    // from 8 to 6.4 to suit the opening. The counts 7 and 10 are the lengths of the replaced texts
    // and must change with them.
    gated.replace(gated.find(R"([0, 30])"), 7, "[0, 32.5]");
    gated.replace(gated.find(R"("width": 8)"), 10, R"("width": 6.4)");
    const std::string spotFields = R"("parkingSpot": {"position": [0, 40], "width": 5, "length": 11, "reverse": true})";
    Write("levels/parking/02.json", LevelWith(kModeParking, spotFields + ", " + open + ", " + gated));
    ContentErrors errors;
    LevelDef l;
    // The only way in leads through the gate, so a successful load also shows that the gate does
    // not count as a wall when the route to the bay is checked.
    ASSERT_TRUE(LoadLevel(kModeParking, 2, l, errors)) << Messages(errors);
    ASSERT_TRUE(l.parkingSpot && l.scan);
    EXPECT_TRUE(l.parkingSpot->reverse);
    EXPECT_FLOAT_EQ(l.parkingSpot->width, 5);
    EXPECT_FLOAT_EQ(l.parkingSpot->length, 11);
    // Six containers less the front one leave five, and the four inserted pieces make nine. File
    // order is kept, so the barriers are at 0 and 1 and the vehicle is at 2.
    ASSERT_EQ(l.hurdles.size(), 9u);
    EXPECT_EQ(l.hurdles[0].kind, HurdleKind::Barrier);
    EXPECT_EQ(l.hurdles[2].kind, HurdleKind::Vehicle);
    EXPECT_FLOAT_EQ(l.hurdles[2].at.yaw, 45);
    EXPECT_EQ(l.scan->path.size(), 4u);
    // A fraction is accepted here, unlike in the free-roam clock or the video counts.
    EXPECT_FLOAT_EQ(l.scan->pauses[1], 1.5f);
    EXPECT_FLOAT_EQ(l.scan->gateWidth, 6.4f);
    EXPECT_FLOAT_EQ(l.scan->gate.position.z, 32.5f);
}
