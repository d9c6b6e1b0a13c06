#include "scenes/content/LevelDef.h"

#include <cstdio>

#include "scenes/content/ContentFolder.h"
#include "scenes/content/JsonReader.h"

using nlohmann::json;

std::string LevelFile(const std::string& mode, int number) {
    if (mode == kModeFree) return "levels/free.json";
    char name[16];
    std::snprintf(name, sizeof name, "%02d.json", number);
    return std::string("levels/") + (mode == kModeParking ? "parking/" : "challange/") + name;
}

namespace {

std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

/// [x, z] or [x, y, z].
bool ReadPosition(JsonFile& file, const json& j, const std::string& path, LevelPlacement& out) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) {
        file.Error(path, "expected a position [x, z] or [x, y, z], got " + JsonTypeName(j));
        return false;
    }
    float v[3] = {0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i)
        if (!ReadFloat(file, j[i], Index(path, i), v[i], -1e5f, 1e5f)) return false;
    out.hasY = j.size() == 3;
    out.position = out.hasY ? Vector3{v[0], v[1], v[2]} : Vector3{v[0], 0, v[1]};
    return true;
}

/// {"position": ..., "yaw": ...} plus whatever `extra` reads from the same object.
template <class Extra>
bool ReadMarker(JsonFile& file, const json& j, const std::string& path, LevelPlacement& out, Extra&& extra) {
    const size_t before = file.errorCount();
    ObjectReader r(file, j, path);
    if (const json* p = r.Field("position", true)) ReadPosition(file, *p, r.PathOf("position"), out);
    r.Float("yaw", out.yaw, false, -360, 360);
    extra(r);
    r.Finish();
    return file.errorCount() == before;
}

bool ReadMarker(JsonFile& file, const json& j, const std::string& path, LevelPlacement& out) {
    return ReadMarker(file, j, path, out, [](ObjectReader&) {});
}

void ReadSize(ObjectReader& r, Vector3& size) {
    if (r.Vec3("size", size, true) && (size.x <= 0 || size.y <= 0 || size.z <= 0))
        r.file().Error(r.PathOf("size"), "every side must be above 0");
}

bool ReadVolume(JsonFile& file, const json& j, const std::string& path, LevelVolume& out) {
    return ReadMarker(file, j, path, out.at, [&](ObjectReader& r) { ReadSize(r, out.size); });
}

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
        T item;
        if (read(parent.file(), (*j)[i], Index(path, i), item)) out.push_back(item);
    }
}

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

}  // namespace

bool LoadLevel(const std::string& mode, int number, LevelDef& out, ContentErrors& errors) {
    return LoadLevelFile(LevelFile(mode, number), mode, number, out, errors);
}

bool LoadLevelFile(const std::string& relativeFile, const std::string& mode, int number, LevelDef& out,
                   ContentErrors& errors) {
    JsonFile file(relativeFile, errors);
    const size_t before = errors.size();
    auto doc = ParseJsonFile(file, ContentPath(relativeFile));
    if (!doc) return false;
    LevelDef level;
    level.file = relativeFile;
    ObjectReader r(file, *doc, "$");

    if (r.String("mode", level.mode, true) && level.mode != mode)
        file.Error("$.mode", "\"" + level.mode + "\" in a file of the \"" + mode + "\" list");
    const int listSize = mode == kModeParking ? kParkingLevels : mode == kModeFree ? 1 : kChallangeLevels;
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
    if (const json* p = r.Field("playerposition", true, "missing start marker"))
        ReadMarker(file, *p, "$.playerposition", level.playerposition);

    if (const json* a = r.Field("attach", false)) {
        LevelAttachDef attach;
        bool ok = ReadMarker(file, *a, "$.attach", attach.zone.at, [&](ObjectReader& ar) {
            ReadSize(ar, attach.zone.size);
            if (const json* tp = ar.Field("truckPosition", true))
                ReadMarker(file, *tp, ar.PathOf("truckPosition"), attach.truckPosition);
            ar.Bool("isSecondTruck", attach.isSecondTruck, false);
        });
        if (ok) level.attach = attach;
        if (level.properties.isTrailor)
            file.Error("$.attach", "a coupling zone in a level that starts with the trailer coupled");
    } else if (mode == kModeChallange && !level.properties.isTrailor) {
        file.Error("$.attach", "missing coupling zone: the level starts without a trailer");
    }

    ReadList(r, "checkpoints", level.checkpoints,
             [](JsonFile& f, const json& j, const std::string& p, LevelPlacement& m) { return ReadMarker(f, j, p, m); });
    if (level.attach && level.checkpoints.empty() && !r.Has("checkpoints"))
        file.Error("$.checkpoints", "missing: the first checkpoint marks the coupling place");
    if (const json* f = r.Field("finish", mode == kModeChallange, "missing destination")) {
        LevelVolume v;
        if (ReadVolume(file, *f, "$.finish", v)) level.finish = v;
    }
    if (const json* s = r.Field("parkingSpot", mode == kModeParking, "missing parking spot")) {
        LevelPlacement m;
        if (ReadMarker(file, *s, "$.parkingSpot", m)) level.parkingSpot = m;
    }
    ReadList(r, "coins", level.coins, ReadPosition);
    ReadList(r, "rings", level.rings, ReadPosition);
    ReadList(r, "water", level.water, ReadVolume);
    ReadList(r, "fail", level.fail, ReadVolume);
    r.Finish();

    if (errors.size() != before) return false;
    out = std::move(level);
    return true;
}
