// The parking courses: the shipped forty are sound and varied, and the course check
// refuses a bay that overlaps a hurdle or cannot be reached.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/math/Mathf.h"
#include "scenes/content/LevelDef.h"
#include "scenes/content/ParkingCourseCheck.h"

namespace {

// Builds small courses in code, spoils them one edit at a time and expects CheckParkingCourse to
// answer with a given JSON-style path and problem text. The helpers compose a course from
// placements: an open yard first, then optionally a ring of containers whose gap decides which
// width still gets through. A second table does the same for the scan, starting from a walled
// course that passes. The last test loads the real levels and compares them with each other
// through sets and counters filled over the whole loop.
LevelPlacement At(float x, float z, float yaw = 0) { return {Vector3{x, 0, z}, false, yaw}; }

LevelHurdleDef Hurdle(HurdleKind kind, float x, float z, float yaw = 0) { return {kind, At(x, z, yaw)}; }

/// A bay 30 m ahead of a truck facing +z, on a 200 m yard.
LevelDef OpenCourse() {
    LevelDef l;
    l.mode = kModeParking;
    l.properties.isTrailor = false;
    l.playerposition = At(0, 0);
    l.parkingSpot = LevelParkingSpotDef{At(0, 30), 5, 12};
    return l;
}

/// A ring of containers round the point (cx, cz), `r` m out, closed but for a gap of `gap` m on its -z side.
void Ring(LevelDef& l, float cx, float cz, float r, float gap) {
    // Taken from the footprint table, so the walls still close if the container's size changes.
    const float length = FootprintOf(HurdleKind::Container).size.z;
    // Containers are placed by their centres, hence the half length added to a. With a 6 m length
    // and r = 12, a runs through -12, -6, 0 and 6; a length that does not divide the side evenly
    // makes the last one stick out past the corner instead of leaving a hole.
    for (float a = -r; a < r; a += length) {
        l.hurdles.push_back(Hurdle(HurdleKind::Container, cx - r, cz + a + length * 0.5f));
        l.hurdles.push_back(Hurdle(HurdleKind::Container, cx + r, cz + a + length * 0.5f));
        // A container's length lies along z, so the walls that run along x need the 90 degree
        // turn.
        l.hurdles.push_back(Hurdle(HurdleKind::Container, cx + a + length * 0.5f, cz + r, 90));
    }
    // The first pair's inner ends lie gap / 2 from the middle: a gap of 3 leaves x from -1.5 to
    // 1.5 open, and a gap of 0 makes the two meet at cx.
    for (float x = gap * 0.5f + length * 0.5f; x < r + length * 0.5f; x += length) {
        l.hurdles.push_back(Hurdle(HurdleKind::Container, cx - x, cz - r, 90));
        l.hurdles.push_back(Hurdle(HurdleKind::Container, cx + x, cz - r, 90));
    }
}

// One line per problem, for the failure messages.
std::string Problems(const std::vector<CourseProblem>& problems) {
    std::string out;
    for (const CourseProblem& p : problems) out += p.path + ": " + p.problem + "\n";
    return out;
}

const CourseYard kYard{-100, -100, 100, 100};

}  // namespace

TEST(ParkingCourseCheck, RefusesWhatCannotBeParked) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*edit)(LevelDef&);
        // Null marks a course that must give no problem at all.
        const char* path;
        const char* problem;
    };
    // The open course's bay covers x from -2.5 to 2.5 and z from 24 to 36. The cone's centre at x
    // = 2.6 is therefore just outside, and only its radius reaches in. Moved to z = 96, the bay
    // would end at 102, beyond the yard's edge at 100.
    const Case cases[] = {
        {"sound", [](LevelDef&) {}, nullptr, nullptr},
        {"a cone in the bay", [](LevelDef& l) { l.hurdles.push_back(Hurdle(HurdleKind::Cone, 2.6f, 35)); },
         "$.hurdles[0]", "overlaps the parking bay"},
        {"a container turned across the bay's corner",
         [](LevelDef& l) {
             // A harmless cone takes index 0, so the reported path has to name the hurdle at fault
             // and not merely the first one.
             l.hurdles.push_back(Hurdle(HurdleKind::Cone, 20, 20));
             // The centre is 2 m beside and 2 m before the bay's corner at (2.5, 24); the -45
             // degree heading points the container's length straight at that corner.
             l.hurdles.push_back(Hurdle(HurdleKind::Container, 4.5f, 22, -45));
         },
         "$.hurdles[1]", "overlaps the parking bay"},
        {"bay off the yard", [](LevelDef& l) { l.parkingSpot->at = At(0, 96); }, "$.parkingSpot",
         "the bay lies off the yard"},
        {"the trailer off the yard",
         [](LevelDef& l) {
             l.properties.isTrailor = true;
             // Facing +z, the truck has its trailer behind it, with only 10 m left to the edge at
             // z = -100.
             l.playerposition = At(0, -90);
         },
         "$.playerposition", "the truck and its trailer would start off the yard"},
        {"bay walled in", [](LevelDef& l) { Ring(l, 0, 30, 12, 0); }, "$.parkingSpot",
         "cannot be reached from the start with 3.2 m of width"},
        {"gap of 3 m: too narrow for the truck", [](LevelDef& l) { Ring(l, 0, 30, 12, 3); }, "$.parkingSpot",
         "cannot be reached from the start with 3.2 m of width"},
        {"gap of 4 m: room for the truck, not for the tanker's swept path",
         [](LevelDef& l) {
             l.properties.isTrailor = true;
             // The opening runs from x = -2 to 2: wider than the truck's 3.2 m, narrower than the
             // 4.8 m asked for with the trailer.
             Ring(l, 0, 36, 12, 4);
             l.parkingSpot->at = At(0, 38);
         },
         "$.parkingSpot", "cannot be reached from the start with 4.8 m of width"},
        {"start between two containers",
         [](LevelDef& l) {
             // The centres are 5.6 m apart, so the free lane is that less one container's width.
             l.hurdles.push_back(Hurdle(HurdleKind::Container, -2.8f, 0));
             l.hurdles.push_back(Hurdle(HurdleKind::Container, 2.8f, 0));
         },
         "$.playerposition", "too close to the hurdles: no room for 3.2 m of width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh course each time, so no edit carries over into the next case.
        LevelDef l = OpenCourse();
        c.edit(l);
        const std::vector<CourseProblem> problems = CheckParkingCourse(l, kYard);
        if (!c.path) {
            EXPECT_TRUE(problems.empty()) << Problems(problems);
            continue;
        }
        bool found = false;
        // One exact match of path and text is enough; further problems caused by the same edit are
        // accepted.
        for (const CourseProblem& p : problems) found |= p.path == c.path && p.problem == c.problem;
        EXPECT_TRUE(found) << "got:\n" << Problems(problems);
    }
    // An 8 m gap lets the truck alone in.
    LevelDef wide = OpenCourse();
    Ring(wide, 0, 30, 12, 8);
    EXPECT_TRUE(CheckParkingCourse(wide, kYard).empty()) << Problems(CheckParkingCourse(wide, kYard));
}

TEST(ParkingCourseCheck, TheScanComesBeforeTheBay) {
    // The bay in a walled compound, the gate in its gap, the scan zone before it.
    LevelDef l = OpenCourse();
    Ring(l, 0, 30, 12, 8);
    LevelScanDef scan;
    // The zone covers x from -3 to 3 and z from 3 to 13, so the case that holds the truck at z =
    // 16 is outside it.
    scan.zone = {At(0, 8), {6, 4, 10}};
    scan.playerPosition = At(0, 8);
    // The round passes 1 m beyond each end of the zone and 3 m to either side of the held truck.
    scan.path = {At(-3, 14), At(3, 14), At(3, 2), At(-3, 2)};
    scan.pauses = {0, 2, 1, 0};
    // The ring's near wall stands at z = 30 - 12 = 18 and its gap is 8 m, so this gate fills the
    // opening exactly. Moved to x = 40, it leaves the gap free.
    scan.gate = At(0, 18);
    scan.gateWidth = 8;
    l.scan = scan;
    // The unedited course has to pass, or a problem found below could not be put down to its edit.
    EXPECT_TRUE(CheckParkingCourse(l, kYard).empty()) << Problems(CheckParkingCourse(l, kYard));

    struct Case {
        const char* what;
        void (*edit)(LevelScanDef&);
        const char* path;
        const char* problem;
    };
    const Case cases[] = {
        {"held outside the zone", [](LevelScanDef& s) { s.playerPosition = At(0, 16); }, "$.scan.playerPosition",
         "outside the scan zone: the truck would be held elsewhere"},
        {"a pause short", [](LevelScanDef& s) { s.pauses.pop_back(); }, "$.scan.guard.pauses",
         "3 pauses for 4 waypoints"},
        {"a pause below 0", [](LevelScanDef& s) { s.pauses[1] = -1; }, "$.scan.guard.pauses[1]", "below 0"},
        {"a pause for ever", [](LevelScanDef& s) { s.pauses[2] = 1e9f; }, "$.scan.guard.pauses[2]",
         "above 30 s: the truck would be held too long"},
        {"the guard walking through the truck", [](LevelScanDef& s) { s.path[2] = At(1, 8); },
         "$.scan.guard.path[2]", "inside the held truck"},
        {"the gate away from the gap", [](LevelScanDef& s) { s.gate = At(40, 18); }, "$.scan.gate",
         "the bay can be reached round the shut gate: the scan would be skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelDef edited = l;
        c.edit(*edited.scan);
        const std::vector<CourseProblem> problems = CheckParkingCourse(edited, kYard);
        bool found = false;
        for (const CourseProblem& p : problems) found |= p.path == c.path && p.problem == c.problem;
        EXPECT_TRUE(found) << "got:\n" << Problems(problems);
    }
}

TEST(ParkingCourses, TheShippedFortyAreSoundAndVaried) {
    std::set<std::string> layouts;
    std::set<HurdleKind> kinds;
    int scans = 0, tankers = 0, reversing = 0, reward = 0;
    for (int n = 1; n <= kParkingLevels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        ContentErrors errors;
        LevelDef l;
        if (!LoadLevel(kModeParking, n, l, errors)) {
            ADD_FAILURE() << FormatErrors(errors);
            // The other levels are still checked, but this one adds nothing to the totals at the
            // end.
            continue;
        }
        ASSERT_TRUE(l.parkingSpot);
        EXPECT_FALSE(l.hurdles.empty());
        EXPECT_LT(l.hurdles.size(), 64u) << "walls are built of containers and barriers, not of cones";
        // The layout seen from the start, so a course merely turned or moved would count as the same.
        const LevelPlacement& start = l.playerposition;
        const float rad = start.yaw * Mathf::Deg2Rad;
        // Turns a point into metres to the right of and ahead of the start. With yaw 90 the truck
        // faces +x, and a point at dx = 10, dz = 0 gives "0,10;". Only positions rounded to whole
        // metres enter the key, not kinds or headings.
        auto local = [&](const Vector3& p) {
            const float dx = p.x - start.position.x, dz = p.z - start.position.z;
            return std::to_string(std::lround(dx * std::cos(rad) - dz * std::sin(rad))) + "," +
                   std::to_string(std::lround(dx * std::sin(rad) + dz * std::cos(rad))) + ";";
        };
        std::string layout = local(l.parkingSpot->at.position);
        for (const LevelHurdleDef& h : l.hurdles) {
            layout += local(h.at.position);
            kinds.insert(h.kind);
        }
        EXPECT_TRUE(layouts.insert(layout).second) << "the same course as an earlier level";
        scans += l.scan.has_value();
        tankers += l.properties.isTrailor;
        // Backing in: the bay lies behind the start and is entered the way the truck faces away from.
        const Vector3 toBay = l.parkingSpot->at.position - start.position;
        // The dot product with the start's heading (sin, cos) is negative behind the truck: at yaw
        // 0, a bay 20 m towards -z gives -20.
        const bool behind = toBay.x * std::sin(rad) + toBay.z * std::cos(rad) < 0;
        if (l.parkingSpot->reverse) {
            EXPECT_FALSE(l.properties.isTrailor) << "no backing in with the tanker coupled";
            // A reversing bay with a scan is allowed but does not count towards the minimum below.
            reversing += behind && !l.scan;
        }
        // Rewards must rise strictly from level to level, and the first must be above 0.
        EXPECT_GT(l.properties.Reward, reward);
        reward = l.properties.Reward;
    }
    EXPECT_GE(scans, 8);
    EXPECT_GE(tankers, 4);
    EXPECT_GE(reversing, 4);
    EXPECT_EQ(kinds.size(), std::size(kHurdleKinds)) << "every kind of hurdle is used";
}
