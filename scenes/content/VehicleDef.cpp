/*
 * Reads the vehicle list into VehicleDef entries, checking ranges and cross-field rules on the
 * way. LoadVehicles walks the array and hands each entry's physics to ReadPhysics and its colours
 * and optional looks to the two helpers above that. They all report through the same JsonFile, so
 * one run can list problems from several vehicles. A bad entry doesn't stop the walk, but a single
 * new error discards the whole list and leaves the caller's `out` unchanged.
 */
#include "scenes/content/VehicleDef.h"

#include <cstdlib>

#include "scenes/content/ContentFolder.h"
#include "scenes/content/JsonReader.h"

using nlohmann::json;

namespace {

// Reads a required colour: a missing key counts as a failure, so callers with an optional colour
// test for the key first. `out` changes only on success. For "#ff8000" the shifts give 255, 128
// and 0, stored as 1, about 0.5 and 0.
bool ReadColour(ObjectReader& r, std::string_view key, Color& out) {
    std::string text;
    if (!r.String(key, text, true)) return false;
    // The length test comes first so that text[0] exists, and the digit search starts at 1 to skip
    // the '#'. Once this holds, strtol below gets exactly six hex digits, so it can neither stop
    // early nor overflow.
    const bool hex = text.size() == 7 && text[0] == '#' &&
                     text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) {
        r.file().Error(r.PathOf(key), "expected a colour \"#rrggbb\", got \"" + text + "\"");
        return false;
    }
    const long v = std::strtol(text.c_str() + 1, nullptr, 16);
    out = Color(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f);
    return true;
}

/// The model's optional look fields; the stock look for each one left out.
void ReadVisualStyle(ObjectReader& c, VehicleVisualDef& v) {
    // ReadColour demands its key, so without the Has test a file that leaves the accent out would
    // be rejected.
    if (c.Has("accentColour")) ReadColour(c, "accentColour", v.accentColour);
    if (c.Has("rimColour")) ReadColour(c, "rimColour", v.rimColour);
    std::string style;
    // Without the key the default cab shape stays. Names match exactly, so "cabover" is an error
    // and not a fallback.
    if (c.String("cabStyle", style, false)) {
        if (style == "cabOver")
            v.cabStyle = CabStyle::CabOver;
        else if (style == "longHood")
            v.cabStyle = CabStyle::LongHood;
        else
            c.file().Error(c.PathOf("cabStyle"), "expected \"cabOver\" or \"longHood\", got \"" + style + "\"");
    }
    c.Bool("sleeper", v.sleeper, false);
    c.Bool("roofFairing", v.roofFairing, false);
    c.Int("stacks", v.stacks, false, 0, 2);
    c.Bool("bullBar", v.bullBar, false);
    c.Bool("lightBar", v.lightBar, false);
    c.Bool("twinRears", v.twinRears, false);
}

// Fills v.physics over the stock truck settings it starts with, so an optional tuning value left
// out keeps the stock one. The steering locks go into the VehicleDef itself, not into the
// settings.
void ReadPhysics(ObjectReader& parent, VehicleDef& v) {
    const json* j = parent.Field("physics", true);
    if (!j) return;
    ObjectReader r(parent.file(), *j, parent.PathOf("physics"));
    VehicleSettings& s = v.physics;
    // Copies the name as it stands now, so the caller must have read "name" before calling this.
    s.name = v.name;
    r.Float("mass", s.mass, true, 500, 100000);
    r.Float("engineTorque", s.engineTorque, true, 0, 1e6f);
    r.Float("maxSpeed", s.maxSpeed, true, 5, 300);
    r.Float("reverseMaxSpeed", s.reverseMaxSpeed, false, 1, 100);
    r.Float("brakeTorque", s.brakeTorque, true, 0, 1e6f);
    r.Float("handbrakeTorque", s.handbrakeTorque, false, 0, 1e6f);
    r.Float("steerSpeed", s.steerSpeed, false, 1, 1000);
    r.Float("lowSpeedSteerAngle", v.lowSpeedSteerAngle, false, 1, 60);
    r.Float("highSpeedSteerAngle", v.highSpeedSteerAngle, false, 1, 60);
    // Used for whatever the file omits: together with `rear` below they give a front axle at 2.6 m
    // and rear axles at -1.3 m and -2.7 m.
    float radius = 0.55f, front = 2.6f, halfTrack = 1.05f;
    r.Float("wheelRadius", radius, false, 0.2f, 2);
    r.Float("frontAxle", front, false, -10, 10);
    r.Float("halfTrack", halfTrack, false, 0.3f, 3);
    std::vector<float> rear{-1.3f, -2.7f};
    if (const json* ra = r.Field("rearAxles", false)) {
        const std::string path = r.PathOf("rearAxles");
        if (!ra->is_array() || ra->empty() || ra->size() > 4) {
            parent.file().Error(path, "expected an array of 1 to 4 axle positions, got " + JsonTypeName(*ra));
        } else {
            // The file's list replaces the default pair instead of adding to it: [-3.1] gives one
            // rear axle, not three.
            rear.clear();
            for (size_t i = 0; i < ra->size(); ++i) {
                float z = 0;
                // A bad position is left out here, but the error it records still fails the load.
                if (ReadFloat(parent.file(), (*ra)[i], ElementPath(path, i), z, -10, 10)) rear.push_back(z);
            }
        }
    }
    r.Finish();
    // The axles keep the stock suspension and tyres: those are tuned for the
    // loaded tanker and the bridge decks.
    WheelSettings base;
    base.radius = radius;
    // The settings start from the stock truck, so its wheels must go first or the new axles would
    // be added to them.
    s.wheels.clear();
    s.AddAxle(front, halfTrack, true, false, base);
    for (float z : rear) s.AddAxle(z, halfTrack, false, true, base);
}

}  // namespace

// Builds into a local list and moves it to `out` only at the end, so callers never see a partly
// read list.
bool LoadVehicles(std::vector<VehicleDef>& out, ContentErrors& errors, const std::string& relativeFile) {
    JsonFile file(relativeFile, errors);
    const size_t before = errors.size();
    auto doc = ParseJsonFile(file, ContentPath(relativeFile));
    if (!doc) return false;
    ObjectReader root(file, *doc, "$");
    std::vector<VehicleDef> list;
    if (const json* arr = root.Field("vehicles", true)) {
        if (!arr->is_array()) {
            file.Error("$.vehicles", "expected an array, got " + JsonTypeName(*arr));
        } else {
            // Too short a list is reported but still read, so the problems of its entries show up
            // in the same run.
            if (arr->size() < size_t(kMinVehicles))
                file.Error("$.vehicles", "holds " + std::to_string(arr->size()) + " vehicles, at least " +
                                             std::to_string(kMinVehicles) + " are needed");
            const int count = int(arr->size());
            for (int i = 0; i < count; ++i) {
                const std::string path = "$.vehicles[" + std::to_string(i) + "]";
                ObjectReader r(file, (*arr)[size_t(i)], path);
                VehicleDef v;
                // Read without a range so that the checks below can word their own messages.
                // Together they force index == position, which also rules out duplicates. In a
                // list of 12, index 12 is out of range, while index 3 on the sixth entry is in
                // range but misplaced.
                if (r.Int("index", v.index, true)) {
                    if (v.index < 0 || v.index >= count)
                        file.Error(r.PathOf("index"), "index " + std::to_string(v.index) + " is out of range 0 to " +
                                                          std::to_string(count - 1));
                    else if (v.index != i)
                        file.Error(r.PathOf("index"), "index " + std::to_string(v.index) + " stands at position " +
                                                          std::to_string(i) + " of the list");
                }
                r.String("name", v.name, true, true);
                r.Int("price", v.price, true, 0);
                // Vehicle 0 is always open: a video count there could never be used.
                if (r.Int("videosToUnlock", v.videosToUnlock, false, 1, kMaxVideosToUnlock) && i == 0)
                    file.Error(r.PathOf("videosToUnlock"), "vehicle 0 is always unlocked and takes no videos");
                if (const json* sp = r.Field("stats", true)) {
                    ObjectReader s(file, *sp, r.PathOf("stats"));
                    s.Int("speed", v.stats.speed, true, 0, 100);
                    s.Int("power", v.stats.power, true, 0, 100);
                    s.Int("brake", v.stats.brake, true, 0, 100);
                    s.Int("handling", v.stats.handling, true, 0, 100);
                    s.Finish();
                }
                // Has to follow the read of "name" above, which it copies into the physics
                // settings.
                ReadPhysics(r, v);
                if (const json* cam = r.Field("camera", true)) {
                    ObjectReader c(file, *cam, r.PathOf("camera"));
                    VehicleCameraDef& k = v.camera;
                    c.Float("distance", k.distance, true, 0, 200);
                    c.Float("height", k.height, true, -50, 200);
                    c.Float("trailerDistance", k.trailerDistance, true, 0, 200);
                    c.Float("trailerHeight", k.trailerHeight, true, -50, 200);
                    c.Float("secondTrailerDistance", k.secondTrailerDistance, true, 0, 200);
                    c.Float("secondTrailerHeight", k.secondTrailerHeight, true, -50, 200);
                    c.Finish();
                }
                r.Vec3("trailerAttachPoint", v.trailerAttachPoint, true);
                if (const json* vis = r.Field("visual", true)) {
                    ObjectReader c(file, *vis, r.PathOf("visual"));
                    ReadColour(c, "bodyColour", v.visual.bodyColour);
                    ReadColour(c, "cabColour", v.visual.cabColour);
                    c.Float("length", v.visual.length, true, 3, 20);
                    // The limit is wider than the parking course check assumes:
                    // kCourseVehicleWidth is set for a widest vehicle of 2.5 m, so adding a wider
                    // one means raising that constant too.
                    c.Float("width", v.visual.width, true, 1, 5);
                    c.Float("cabHeight", v.visual.cabHeight, true, 0.5f, 5);
                    ReadVisualStyle(c, v.visual);
                    c.Finish();
                }
                r.Finish();
                // Added even when a field failed; the error count below decides whether the list
                // is used.
                list.push_back(std::move(v));
            }
        }
    }
    root.Finish();
    if (errors.size() != before) return false;
    out = std::move(list);
    return true;
}
