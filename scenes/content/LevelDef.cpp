/*
 * Turns one level's JSON file into a LevelDef and refuses it if anything in it is wrong. LoadLevel
 * derives the path, and LoadLevelFile parses the document and walks it key by key, with small
 * readers for markers, volumes, lists and optional objects. They share one JsonFile, whose error
 * list only grows, so a reader judges its own success by comparing the error count before and
 * after. Reading goes on after a problem, so one load reports many. Rules between fields follow,
 * and the drivable-course check runs last, on a level that read without errors. The caller's
 * LevelDef is written only on success.
 */
#include "scenes/content/LevelDef.h"

#include <cmath>
#include <cstdio>

#include "engine/math/Mathf.h"
#include "scenes/content/ContentCache.h"
#include "scenes/content/ContentFolder.h"
#include "scenes/content/EnvironmentDef.h"
#include "scenes/content/JsonReader.h"
#include "scenes/content/ParkingCourseCheck.h"

using nlohmann::json;

std::string LevelFile(const std::string& mode, int number) {
    const ModeRules& rules = RulesOfStored(mode);
    // Free roam's one map is a file of its own.
    if (!rules.hasLevelList()) return rules.levelContent;
    // Ten digits, ".json" and the terminator make exactly 16 characters, so every positive int
    // fits; snprintf cuts off anything longer.
    char name[16];
    // Two digits is a minimum width, not a limit: 7 gives "07.json" and 123 gives "123.json".
    std::snprintf(name, sizeof name, "%02d.json", number);
    return rules.levelContent + std::string(name);
}

namespace {


/// [x, z] or [x, y, z].
bool ReadPosition(JsonFile& file, const json& j, const std::string& path, LevelPlacement& out) {
    // The length is settled before any element is read, because v below has room for three
    // numbers.
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) {
        file.Error(path, "expected a position [x, z] or [x, y, z], got " + JsonTypeName(j));
        return false;
    }
    // Values are stored in file order, so v[1] is z for a pair but y for a triple. The first bad
    // element ends the read with out untouched.
    float v[3] = {0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i)
        if (!ReadFloat(file, j[i], ElementPath(path, i), v[i], -1e5f, 1e5f)) return false;
    // [12, 40] becomes (12, 0, 40) with hasY false, its 0 being a placeholder until the level is
    // built; [12, 3, 40] becomes (12, 3, 40) with hasY true.
    out.hasY = j.size() == 3;
    out.position = out.hasY ? Vector3{v[0], v[1], v[2]} : Vector3{v[0], 0, v[1]};
    return true;
}

/// {"position": ..., "yaw": ...} plus whatever `extra` reads from the same object.
template <class Extra>
bool ReadMarker(JsonFile& file, const json& j, const std::string& path, LevelPlacement& out, Extra&& extra) {
    // The count includes problems from earlier files and fields, so success means "no more than
    // before", not "none". Problems that extra reports, even in nested objects, make this marker
    // fail too.
    const size_t before = file.errorCount();
    ObjectReader r(file, j, path);
    if (const json* p = r.Field("position", true)) ReadPosition(file, *p, r.PathOf("position"), out);
    // An absent yaw leaves out.yaw as the caller had it.
    r.Float("yaw", out.yaw, false, -360, 360);
    // Must run before Finish, which would otherwise report the fields extra reads as unknown.
    extra(r);
    r.Finish();
    return file.errorCount() == before;
}

// For markers with no further fields: a position and a yaw, and any other key is an error.
bool ReadMarker(JsonFile& file, const json& j, const std::string& path, LevelPlacement& out) {
    return ReadMarker(file, j, path, out, [](ObjectReader&) {});
}

// The sides are compared only once all three have been read, so a malformed size gets one message.
// A side of exactly 0 is refused as well.
void ReadSize(ObjectReader& r, Vector3& size) {
    if (r.Vec3("size", size, true) && (size.x <= 0 || size.y <= 0 || size.z <= 0))
        r.file().Error(r.PathOf("size"), "every side must be above 0");
}

// The size sits in the same JSON object as position and yaw, so it is read through ReadMarker's
// extra step rather than by a second reader, which would see the marker's keys as unknown.
bool ReadVolume(JsonFile& file, const json& j, const std::string& path, LevelVolume& out) {
    return ReadMarker(file, j, path, out.at, [&](ObjectReader& r) { ReadSize(r, out.size); });
}

// Reads an optional array, adding to out each element that read accepts. An absent key leaves out
// as it was. Rejected elements are skipped, so later ones move up: if element 1 of 3 is bad,
// element 2 lands at index 1. Messages still use the index in the file.
template <class T, class Read>
void ReadList(ObjectReader& parent, std::string_view key, std::vector<T>& out, Read&& read) {
    const json* j = parent.Field(key, false);
    if (!j) return;
    const std::string path = parent.PathOf(key);
    if (!j->is_array()) {
        parent.file().Error(path, "expected an array, got " + JsonTypeName(*j));
        return;
    }
    for (size_t i = 0; i < j->size(); ++i) {
        // T can be a plain float, which has no value yet here, so item may be used only after read
        // returns true.
        T item;
        if (read(parent.file(), (*j)[i], ElementPath(path, i), item)) out.push_back(item);
    }
}

// Only levelTime must be given; the other fields keep the defaults of LevelPropertiesDef when
// absent.
void ReadProperties(ObjectReader& parent, LevelPropertiesDef& p) {
    const json* j = parent.Field("properties", true);
    if (!j) return;
    ObjectReader r(parent.file(), *j, parent.PathOf("properties"));
    r.Bool("isTrailor", p.isTrailor, false);
    r.Bool("showEndAnimation", p.showEndAnimation, false);
    r.Int("Reward", p.Reward, false, 0, 1000000);
    r.Float("levelTime", p.levelTime, true, 1, 36000);
    r.String("statment", p.statment, false);
    r.Float("lowSpeedAngle", p.lowSpeedAngle, false, 1, 60);
    r.Float("speedLimiter", p.speedLimiter, false, 1, 300);
    r.Finish();
}

/// True when the (x, z) of `p` lies inside the footprint of `v` (turned by its yaw).
bool InFootprint(const LevelVolume& v, const Vector3& p) {
    // Example: a volume at the origin with yaw 90, 4 wide and 10 long, and the point (4, 0, 0).
    // Then right is 0 and forward is 4, within the half length of 5, so it is inside; with yaw 0,
    // right would be 4, beyond the half width of 2.
    const float rad = v.at.yaw * Mathf::Deg2Rad;
    const float dx = p.x - v.at.position.x, dz = p.z - v.at.position.z;
    // Into the volume's own axes: right is (cos, -sin), forward is (sin, cos).
    const float right = dx * std::cos(rad) - dz * std::sin(rad);
    const float forward = dx * std::sin(rad) + dz * std::cos(rad);
    // Points on the edge count as inside, and height plays no part.
    return std::abs(right) <= v.size.x * 0.5f && std::abs(forward) <= v.size.z * 0.5f;
}

/// A named volume field of `r` (required).
bool ReadVolumeField(ObjectReader& r, std::string_view key, LevelVolume& out) {
    // Field reports an absent key itself. The result tells the caller whether out can be used in
    // further checks.
    const json* j = r.Field(key, true);
    return j && ReadVolume(r.file(), *j, r.PathOf(key), out);
}

bool ReadMarkerField(ObjectReader& r, std::string_view key, LevelPlacement& out) {
    const json* j = r.Field(key, true);
    return j && ReadMarker(r.file(), *j, r.PathOf(key), out);
}

/// A station option: read when it belongs to the station's kind, an error otherwise.
void StationOption(ObjectReader& r, std::string_view key, bool& out, const std::string& kind, const char* ownKind) {
    // An option of the other kind is an error even when its value is false. Asking for it through
    // Field marks it as read, so Finish does not report it a second time as unknown.
    if (kind == ownKind) {
        r.Bool(key, out, false);
    } else if (r.Field(key, false)) {
        r.file().Error(r.PathOf(key), "an option of \"" + std::string(ownKind) + "\" stations in a \"" + kind +
                                          "\" station");
    }
}

bool ReadStation(JsonFile& file, const json& j, const std::string& path, LevelStationDef& out) {
    const size_t before = file.errorCount();
    ObjectReader r(file, j, path);
    const bool hasKind = r.String("kind", out.kind, true);
    // out.kind starts as kStationPark and keeps that when the field is missing or not a string, so
    // hasKind is needed to tell a real "Park" from the default.
    const bool knownKind = hasKind && (out.kind == kStationPark || out.kind == kStationFuelPark);
    if (hasKind && !knownKind)
        file.Error(r.PathOf("kind"), "unknown station kind \"" + out.kind + "\" (\"Park\" or \"FuelPark\")");
    const bool zone = ReadVolumeField(r, "zone", out.zone);
    // The position is read first in the condition, so it is read and checked even when the zone
    // failed. The footprint test needs both.
    if (ReadMarkerField(r, "position", out.position) && zone && !InFootprint(out.zone, out.position.position))
        file.Error(r.PathOf("position"), "outside the station's zone: the truck would be parked where it cannot fill");
    r.Bool("isCompleteLevel", out.isCompleteLevel, false);
    if (knownKind) {
        StationOption(r, "isOilRefinery", out.isOilRefinery, out.kind, kStationPark);
        StationOption(r, "isStartFilling", out.isStartFilling, out.kind, kStationPark);
        StationOption(r, "isChangeMesh", out.isChangeMesh, out.kind, kStationFuelPark);
        StationOption(r, "isAnimateObject", out.isAnimateObject, out.kind, kStationFuelPark);
        StationOption(r, "isPatrollevel", out.isPatrollevel, out.kind, kStationFuelPark);
    } else {
        // The kind is already reported; do not pile more on its options.
        for (const char* key : {"isOilRefinery", "isStartFilling", "isChangeMesh", "isAnimateObject", "isPatrollevel"})
            r.Field(key, false);
    }
    r.Finish();
    return file.errorCount() == before;
}

/// The optional object `key` of `parent`, its fields read by `fill`; `out` is set only when it
/// reads without a problem.
template <class T, class Fill>
void ReadOptionalObject(ObjectReader& parent, const char* key, std::optional<T>& out, Fill fill) {
    const json* j = parent.Field(key, false);
    if (!j) return;
    JsonFile& file = parent.file();
    // The object is read into a value of its own, so a half-read one never reaches out: an error
    // anywhere in it leaves out as it was.
    const size_t before = file.errorCount();
    T value;
    ObjectReader r(file, *j, parent.PathOf(key));
    fill(r, value);
    r.Finish();
    if (file.errorCount() == before) out = std::move(value);
}

// The passenger object is optional, but once it is present all three of its parts are required.
void ReadPassenger(ObjectReader& parent, std::optional<LevelPassengerDef>& out) {
    ReadOptionalObject(parent, "passenger", out, [](ObjectReader& r, LevelPassengerDef& p) {
        ReadVolumeField(r, "pickup", p.pickup);
        ReadVolumeField(r, "dropoff", p.dropoff);
        ReadMarkerField(r, "passenger", p.passenger);
    });
}

bool ReadHurdle(JsonFile& file, const json& j, const std::string& path, LevelHurdleDef& out) {
    return ReadMarker(file, j, path, out.at, [&](ObjectReader& r) {
        std::string kind;
        if (!r.String("kind", kind, true)) return;
        if (std::optional<HurdleKind> k = FindHurdleKind(kind)) {
            out.kind = *k;
            return;
        }
        // The accepted names are collected from kHurdleKinds, so the message follows that table
        // when kinds are added.
        std::string known;
        for (const HurdleFootprint& f : kHurdleKinds) known += std::string(known.empty() ? "" : ", ") + f.name;
        file.Error(r.PathOf("kind"), "unknown hurdle kind \"" + kind + "\" (" + known + ")");
    });
}

void ReadSpot(JsonFile& file, const json& j, std::optional<LevelParkingSpotDef>& out) {
    LevelParkingSpotDef spot;
    if (ReadMarker(file, j, "$.parkingSpot", spot.at, [&](ObjectReader& r) {
            // Room for the widest vehicle at least, and no more than a yard's lane.
            r.Float("width", spot.width, false, 2.8f, 20);
            r.Float("length", spot.length, false, 6, 40);
            r.Bool("reverse", spot.reverse, false);
        }))
        out = spot;
}

void ReadGuard(ObjectReader& parent, LevelScanDef& scan) {
    const json* j = parent.Field("guard", true);
    if (!j) return;
    ObjectReader r(parent.file(), *j, parent.PathOf("guard"));
    // ReadList treats its key as optional and is silent when it is absent, so the required check
    // is made here first. Without a path, pauses is only marked as read, since there are no
    // waypoints to match it with.
    if (!r.Field("path", true)) {
        r.Field("pauses", false);
    } else {
        ReadList(r, "path", scan.path, ReadPosition);
        if (r.Field("pauses", true)) {
            // ReadFloat's wide default range applies here. CheckParkingCourse later refuses pauses
            // below 0 or above 30, and a count that differs from the number of waypoints.
            ReadList(r, "pauses", scan.pauses,
                     [](JsonFile& f, const json& v, const std::string& p, float& s) { return ReadFloat(f, v, p, s); });
        }
    }
    r.Finish();
}

void ReadScan(ObjectReader& parent, std::optional<LevelScanDef>& out) {
    ReadOptionalObject(parent, "scan", out, [](ObjectReader& r, LevelScanDef& scan) {
        ReadVolumeField(r, "zone", scan.zone);
        ReadMarkerField(r, "playerPosition", scan.playerPosition);
        ReadGuard(r, scan);
        if (const json* g = r.Field("gate", true))
            ReadMarker(r.file(), *g, r.PathOf("gate"), scan.gate,
                       [&](ObjectReader& gr) { gr.Float("width", scan.gateWidth, true, 3, 30); });
    });
}

/// The ground rectangle of the level's environment, from the process's environment cache (every
/// course of a scene build asks); an environment that does not load is played, and checked, as its
/// flat plain.
CourseYard YardOf(const std::string& environment) {
    const EnvironmentDef& env = LoadEnvironmentCached(environment).terrain->def();
    // The origin is the corner with the lowest x and z: origin (-50, -30) with size (100, 60)
    // gives x from -50 to 50 and z from -30 to 30.
    return {env.origin.x, env.origin.z, env.origin.x + env.size.x, env.origin.z + env.size.z};
}

}  // namespace

// The same mode and number choose the path and are then checked against the contents, so a file
// copied under another level's name is reported.
bool LoadLevel(const std::string& mode, int number, LevelDef& out, ContentErrors& errors) {
    return LoadLevelFile(LevelFile(mode, number), mode, number, out, errors);
}

bool LoadLevelFile(const std::string& relativeFile, const std::string& mode, int number, LevelDef& out,
                   ContentErrors& errors) {
    JsonFile file(relativeFile, errors);
    // The caller's list may already hold problems of other files; only those added after this
    // point fail the level.
    const size_t before = errors.size();
    auto doc = ParseJsonFile(file, ContentPath(relativeFile));
    if (!doc) return false;
    LevelDef level;
    level.file = relativeFile;
    ObjectReader r(file, *doc, "$");

    // The rules below come from the mode the caller asked for, not from the one in the file, so a
    // wrong mode here does not change which fields are required.
    if (r.String("mode", level.mode, true) && level.mode != mode)
        file.Error("$.mode", "\"" + level.mode + "\" in a file of the \"" + mode + "\" list");
    // A mode name the game does not know is checked as the objective list, less its objective rules.
    const ModeRules& rules = RulesOfStored(mode);
    const int listSize = rules.levelCount;
    if (r.Int("number", level.number, true)) {
        if (level.number < 1 || level.number > listSize)
            file.Error("$.number", "level " + std::to_string(level.number) + " is outside the \"" + mode +
                                       "\" list (1 to " + std::to_string(listSize) + ")");
        else if (level.number != number)
            file.Error("$.number", "level " + std::to_string(level.number) + " in the file of level " +
                                       std::to_string(number));
    }
    if (r.String("environment", level.environment, true) && level.environment != "offroad" &&
        level.environment != "parking")
        file.Error("$.environment", "unknown environment \"" + level.environment + "\" (offroad or parking)");

    ReadProperties(r, level.properties);
    if (rules.hasFreeRoamClock)
        r.Int("timeForFreeCoin", level.timeForFreeCoin, true, 1, 36000);
    else if (r.Field("timeForFreeCoin", false))
        file.Error("$.timeForFreeCoin", "the free-roam allowance in a level of the \"" + mode + "\" list");
    if (const json* p = r.Field("playerposition", true, "missing start marker"))
        ReadMarker(file, *p, "$.playerposition", level.playerposition);

    if (const json* a = r.Field("attach", false)) {
        LevelAttachDef attach;
        // The result also covers truckPosition: its errors raise the same count, so a bad one
        // keeps the whole attach out of the level.
        bool ok = ReadMarker(file, *a, "$.attach", attach.zone.at, [&](ObjectReader& ar) {
            ReadSize(ar, attach.zone.size);
            if (const json* tp = ar.Field("truckPosition", true))
                ReadMarker(file, *tp, ar.PathOf("truckPosition"), attach.truckPosition);
            ar.Bool("isSecondTruck", attach.isSecondTruck, false);
        });
        if (ok) level.attach = attach;
        if (level.properties.isTrailor)
            file.Error("$.attach", "a coupling zone in a level that starts with the trailer coupled");
    } else if (rules.objectiveContent && !level.properties.isTrailor) {
        file.Error("$.attach", "missing coupling zone: the level starts without a trailer");
    }

    // ReadMarker is overloaded, so its bare name cannot be passed to a template parameter; the
    // lambda picks the plain marker form.
    ReadList(r, "checkpoints", level.checkpoints,
             [](JsonFile& f, const json& j, const std::string& p, LevelPlacement& m) { return ReadMarker(f, j, p, m); });
    // Has keeps a list whose entries all failed to read from being reported as missing too.
    if (level.attach && level.checkpoints.empty() && !r.Has("checkpoints"))
        file.Error("$.checkpoints", "missing: the first checkpoint marks the coupling place");
    // Kept even when one is bad (the level fails anyway), so the checks below see how the level ends.
    ReadList(r, "stations", level.stations, [](JsonFile& f, const json& j, const std::string& p, LevelStationDef& st) {
        ReadStation(f, j, p, st);
        return true;
    });
    ReadPassenger(r, level.passenger);
    const bool objective = rules.objectiveContent;
    // The document is asked, not the parsed list, so an empty "stations" array is refused here as
    // well.
    if (!objective && r.Has("stations")) file.Error("$.stations", "refinery stations belong to objective levels");
    if (!objective && r.Has("passenger")) file.Error("$.passenger", "passengers belong to objective levels");
    // Only the last station may end the level: the ones after it could never be reached.
    for (size_t i = 0; i + 1 < level.stations.size(); ++i)
        if (level.stations[i].isCompleteLevel)
            file.Error(ElementPath("$.stations", i) + ".isCompleteLevel",
                       "only the last station can end the level, " + std::to_string(level.stations.size() - 1 - i) +
                           " more follow");
    // Reads the last entry kept, which is the last in the file because the stations reader above
    // drops none.
    const bool endsAtStation = !level.stations.empty() && level.stations.back().isCompleteLevel;
    if (endsAtStation && r.Has("passenger"))
        file.Error("$.passenger", "a passenger in a level that ends at a station");
    // A second way to complete would let the level end before its real objective.
    const char* endsElsewhere = endsAtStation     ? "a destination in a level that ends at a station"
                                : r.Has("passenger") ? "a destination in a passenger level: the drop-off ends it"
                                                   : nullptr;
    // An objective level needs a finish unless a station or a passenger ends it, and then a finish
    // is an error. In other lists it is optional and is kept when it reads cleanly.
    const bool needsFinish = objective && !endsElsewhere;
    if (const json* f = r.Field("finish", needsFinish, "missing destination")) {
        LevelVolume v;
        if (objective && endsElsewhere)
            file.Error("$.finish", endsElsewhere);
        else if (ReadVolume(file, *f, "$.finish", v))
            level.finish = v;
    }
    if (const json* s = r.Field("parkingSpot", rules.needsParkingSpot, "missing parking spot"))
        ReadSpot(file, *s, level.parkingSpot);
    ReadList(r, "hurdles", level.hurdles, ReadHurdle);
    ReadScan(r, level.scan);
    // Both were read above whatever the mode, so here they are refused as misplaced rather than by
    // Finish as unknown.
    if (!rules.needsParkingSpot) {
        if (r.Has("hurdles")) file.Error("$.hurdles", "hurdles belong to parking levels");
        if (r.Has("scan")) file.Error("$.scan", "a security scan belongs to parking levels");
    }
    ReadList(r, "coins", level.coins, ReadPosition);
    ReadList(r, "rings", level.rings, ReadPosition);
    ReadList(r, "water", level.water, ReadVolume);
    ReadList(r, "fail", level.fail, ReadVolume);
    // Everything not asked for by now becomes an unknown field, so a new top-level key must be
    // read above this call.
    r.Finish();

    // The course as a whole, once every piece of it reads.
    if (errors.size() == before && rules.needsParkingSpot && level.parkingSpot)
        for (const CourseProblem& p : CheckParkingCourse(level, YardOf(level.environment)))
            file.Error(p.path, p.problem);

    // The course check adds to the same list, so a bay that cannot be reached fails the load just
    // as a malformed field does, and out stays untouched.
    if (errors.size() != before) return false;
    out = std::move(level);
    return true;
}
