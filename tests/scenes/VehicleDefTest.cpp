// The vehicles' `visual` look fields: read strictly, each bad value named by file, path and problem.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "scenes/content/ContentCache.h"
#include "scenes/content/VehicleDef.h"

namespace {

/// A list of 12 good vehicles, the fourth with `visual` extra fields.
std::string Vehicles(const std::string& extra) {
    std::string list;
    // The vehicles differ only in their index. `extra` lands inside the open `visual` object,
    // right after cabHeight, so it must be empty or begin with a comma; the two braces added last
    // close `visual` and the vehicle.
    for (int i = 0; i < 12; ++i)
        list += std::string(i ? ", " : "") + R"({"index": )" + std::to_string(i) +
                R"(, "name": "T", "price": 100, "stats": {"speed": 1, "power": 1, "brake": 1, "handling": 1},
              "physics": {"mass": 8000, "engineTorque": 20000, "maxSpeed": 80, "brakeTorque": 9000},
              "camera": {"distance": 9, "height": 3, "trailerDistance": 16, "trailerHeight": 5,
                         "secondTrailerDistance": 25, "secondTrailerHeight": 7},
              "trailerAttachPoint": [0, 0.6, -1.9],
              "visual": {"bodyColour": "#ff0000", "cabColour": "#00ff00", "length": 7.6, "width": 2.5,
                         "cabHeight": 1.4)" +
                (i == 3 ? extra : "") + "}}";
    return R"({"vehicles": [)" + list + "]}";
}

// Gives each test a content directory of its own and points the loader at it through the
// environment variable, which is put back afterwards.
class VehicleDefTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests apart when they run at the same time in
        // separate processes.
        dir = std::filesystem::temp_directory_path() /
              ("crudehaul-vehicles-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // Copied into a string before setenv, since the pointer from getenv may not survive the
        // change.
        if (const char* old = std::getenv("CRUDEHAUL_CONTENT_DIR")) previous = old;
        ::setenv("CRUDEHAUL_CONTENT_DIR", dir.c_str(), 1);
    }
    void TearDown() override {
        // A variable that was unset before is removed again, not left behind as an empty string.
        if (previous)
            ::setenv("CRUDEHAUL_CONTENT_DIR", previous->c_str(), 1);
        else
            ::unsetenv("CRUDEHAUL_CONTENT_DIR");
        std::filesystem::remove_all(dir);
    }
    /// Loads the list with `extra`; the errors as text (empty when it loaded).
    std::string Load(const std::string& extra, std::vector<VehicleDef>& out) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // LoadVehicles opens it. A second call in the same test overwrites it.
        std::ofstream(dir / "vehicles.json") << Vehicles(extra);
        ContentErrors errors;
        LoadVehicles(out, errors);
        return FormatErrors(errors);
    }
    std::filesystem::path dir;
    // Holds no value when the variable was not set, which differs from being set to an empty
    // string.
    std::optional<std::string> previous;
};

}  // namespace

TEST_F(VehicleDefTest, LookFieldsAreReadAndDefaultWhenLeftOut) {
    std::vector<VehicleDef> v;
    ASSERT_EQ(Load(R"(, "cabStyle": "longHood", "sleeper": true, "roofFairing": true, "stacks": 2, "bullBar": true,
                      "lightBar": true, "twinRears": true, "accentColour": "#0000ff", "rimColour": "#ffffff")",
                   v),
              "");
    // Index 3 is the vehicle that received the extra fields; the others in the same list stay
    // plain.
    const VehicleVisualDef& look = v[3].visual;
    EXPECT_EQ(look.cabStyle, CabStyle::LongHood);
    EXPECT_TRUE(look.sleeper && look.roofFairing && look.bullBar && look.lightBar && look.twinRears);
    EXPECT_EQ(look.stacks, 2);
    EXPECT_FLOAT_EQ(look.accentColour.b, 1);
    EXPECT_FLOAT_EQ(look.rimColour.g, 1);
    // `plain` comes from the same load, so it also shows that one vehicle's look does not spill
    // into another's. `stock` is default-built and supplies the expected stack count.
    const VehicleVisualDef plain = v[0].visual, stock;
    EXPECT_EQ(plain.cabStyle, CabStyle::CabOver);
    EXPECT_FALSE(plain.sleeper || plain.roofFairing || plain.bullBar || plain.lightBar || plain.twinRears);
    EXPECT_EQ(plain.stacks, stock.stacks);
}

TEST_F(VehicleDefTest, BadLookValuesNameFilePathAndProblem) {
    // The index in the path counts from 0, so the fourth vehicle is [3].
    const std::string at = "vehicles.json: $.vehicles[3].visual.";
    // Each case breaks one rule: an unknown word, a wrong type, a number past its range, a
    // malformed colour, or a misspelt key, which is reported rather than ignored.
    const struct {
        const char* extra;
        std::string message;
    } cases[] = {
        {R"(, "cabStyle": "boxy")", at + R"(cabStyle: expected "cabOver" or "longHood", got "boxy")"},
        {R"(, "cabStyle": 1)", at + "cabStyle: expected a string, got a number"},
        {R"(, "stacks": 3)", at + "stacks: value 3 is out of range 0 to 2"},
        {R"(, "sleeper": "yes")", at + "sleeper: expected a boolean, got a string"},
        {R"(, "accentColour": "red")", at + R"(accentColour: expected a colour "#rrggbb", got "red")"},
        {R"(, "rimColor": "#ffffff")", at + "rimColor: unknown field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        std::vector<VehicleDef> v;
        // Searches for the message within the whole error text, so other lines may stand around
        // it. The second Load runs only when the check fails, to print what was reported.
        EXPECT_NE(Load(c.extra, v).find(c.message), std::string::npos) << Load(c.extra, v);
        // The eleven good vehicles must not come through either when the fourth is bad.
        EXPECT_TRUE(v.empty()) << "a bad list is not half-loaded";
    }
}
