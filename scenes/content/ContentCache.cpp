/*
 * Loads environments, levels, vehicles and the store from content files and keeps the results in
 * process-wide caches guarded by one mutex. A cached result counts as fresh while the file's text
 * equals the text stored with it, so an edited file is picked up on the next call. Where a
 * requested item cannot be loaded, the errors are logged and a substitute is returned.
 * Environments also receive the geometry for their navigation mesh and a path for its disk cache.
 */
#include "scenes/content/ContentCache.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "scenes/content/ContentFolder.h"

namespace {

struct CachedEnvironment {
    std::string text;
    LoadedEnvironment loaded;
};

// Function-local statics are built on first use, so calls during static start-up work too. The
// mutex is not recursive: code holding it must not call FromCache, LoadEnvironmentCached or
// ClearContentCache, which lock it themselves.
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, CachedEnvironment>& Cache() {
    static std::map<std::string, CachedEnvironment> c;
    return c;
}

/// A file read once per process while its text stays the same.
template <class T>
struct CachedFile {
    std::string text;
    std::shared_ptr<const T> value;
};
CachedFile<std::vector<VehicleDef>>& CachedVehicles() {
    static CachedFile<std::vector<VehicleDef>> c;
    return c;
}
CachedFile<StoreDef>& CachedStore() {
    static CachedFile<StoreDef> c;
    return c;
}
/// By mode and file: the same file read as another mode's level is another result.
std::map<std::string, CachedFile<LevelDef>>& CachedLevels() {
    static std::map<std::string, CachedFile<LevelDef>> c;
    return c;
}

// A file that cannot be opened reads as empty text, which the cache checks reject, so the loader
// is asked again on each call.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    if (in) s << in.rdbuf();
    return s.str();
}

EnvironmentDef FlatPlain(const std::string& name) {
    EnvironmentDef s;
    s.name = name;
    s.origin = {-512, 0, -512};
    s.size = {1024, 40, 1024};
    // 65 samples a side make 64 cells of 16 m across the 1024 m plain.
    s.resolution = 65;
    s.baseHeight = 20;
    return s;
}

// Solid box as triangles facing outwards (top face walkable).
void AddBox(NavMeshSource& src, Vector3 centre, Vector3 size, Quaternion rot, int area) {
    const Vector3 h = size * 0.5f;
    // The bits of a corner's index choose the sign on each axis: 1 is x, 2 is y, 4 is z, so corner
    // 6 is (-x, +y, +z). Each row of faces walks round one side; the first, 2 3 7 6, is the top.
    Vector3 c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = centre + rot * Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    const int faces[6][4] = {{2, 3, 7, 6}, {0, 1, 5, 4}, {0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    std::vector<Vector3> verts(c, c + 8);
    std::vector<int> idx;
    for (const auto& f : faces) {
        const Vector3 faceCentre = (c[f[0]] + c[f[1]] + c[f[2]] + c[f[3]]) * 0.25f;
        const Vector3 outward = faceCentre - centre;
        // Splits the quad into (f0, f1, f2) and (f0, f2, f3). On top of a 2 m cube, the edges (2,
        // 0, 0) and (2, 0, 2) cross to (0, -4, 0), which points into the box, so b and d swap.
        for (int t = 0; t < 2; ++t) {
            int a = f[0], b = f[1 + t], d = f[2 + t];
            // Winding decides which side is the top: keep the normal pointing out of the box.
            if (Vector3::Dot(Vector3::Cross(c[b] - c[a], c[d] - c[a]), outward) < 0) std::swap(b, d);
            idx.insert(idx.end(), {a, b, d});
        }
    }
    src.AddTriangles(std::move(verts), std::move(idx), area);
}

std::shared_ptr<NavMeshSource> MakeNavSource(const EnvironmentTerrain& t) {
    auto src = std::make_shared<NavMeshSource>();
    const EnvironmentDef& s = t.def();
    src->AddHeightfield(s.resolution, s.resolution, t.heights(), s.origin, Vector2{s.size.x, s.size.z});
    // Water is no road: a solid "Not Walkable" block up to the surface over every lake.
    for (const LakeDef& lake : s.lakes) {
        // With a water level of 10, a depth of 3 and a radius of 20, the block runs from y 5 to 10
        // and is 42 wide. The square reaches at least 1 m past the round shore, and its corners
        // block land as well. The y of lake.centre is the world's z.
        const float bottom = s.waterLevel - lake.depth - 2.0f;
        AddBox(*src, {lake.centre.x, (bottom + s.waterLevel) * 0.5f, lake.centre.y},
               {lake.radius * 2 + 2, s.waterLevel - bottom, lake.radius * 2 + 2}, Quaternion::identity, 1);
    }
    for (const BridgeBox& b : t.bridges())
        if (b.deck) AddBox(*src, b.centre, b.size, b.rotation, 0);
    return src;
}

// The user's cache folder, as desktop programs keep rebuildable files; /tmp when there is none.
std::string NavCacheDir() {
    if (const char* dir = std::getenv("CRUDEHAUL_NAV_CACHE_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "crudehaul" / "navmesh").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".cache" / "crudehaul" / "navmesh").string();
    std::error_code ec;
    const auto tmp = std::filesystem::temp_directory_path(ec);
    return ((ec ? std::filesystem::path("/tmp") : tmp) / "crudehaul-navcache").string();
}

LevelDef PlainDrive(const std::string& mode, const LoadedEnvironment& env) {
    LevelDef l;
    l.file = "(built-in)";
    l.mode = mode;
    l.number = 1;
    l.environment = env.terrain->def().name;
    const Vector3 o = env.terrain->def().origin, sz = env.terrain->def().size;
    // The drive starts in the middle of the terrain. On the flat plain that is x 0, z 0, which
    // puts the parking spot at z 40 or the finish at z 100; a mode gets at most one of them.
    const float cx = o.x + sz.x * 0.5f, cz = o.z + sz.z * 0.5f;
    l.properties.levelTime = 600;
    l.properties.statment = "Drive to the destination.";
    l.playerposition.position = {cx, 0, cz};
    const ModeRules& rules = RulesOfStored(mode);
    if (rules.hasFreeRoamClock) l.timeForFreeCoin = 300;
    if (rules.needsParkingSpot)
        l.parkingSpot = LevelParkingSpotDef{LevelPlacement{{cx, 0, cz + 40}, false, 0}};
    else if (rules.objectiveContent)
        l.finish = LevelVolume{{{cx, 0, cz + 100}, false, 0}, {12, 6, 12}};
    return l;
}

}  // namespace

NavMeshBuildSettings TruckNavSettings() {
    NavMeshBuildSettings s;
    s.cellSize = 1.0f;
    s.cellHeight = 0.25f;
    s.agentHeight = 3.0f;
    s.agentRadius = 1.5f;
    s.agentMaxClimb = 0.5f;
    s.agentMaxSlope = 30.0f;
    s.regionMinSize = 8.0f;
    s.regionMergeSize = 20.0f;
    s.edgeMaxLength = 24.0f;
    s.detailSampleDistance = 4.0f;
    s.tileSize = 128;
    return s;
}

void LogContentErrors(const ContentErrors& errors) {
    for (const ContentError& e : errors) Log::Error("Content: " + e.message());
}

void ClearContentCache() {
    std::lock_guard lock(CacheMutex());
    Cache().clear();
    CachedVehicles() = {};
    CachedStore() = {};
    CachedLevels().clear();
}

namespace {

/// The cached value of `relative` when its text is unchanged; else `load` reads it, and
/// a good read is kept. Null after `load` reported problems into `errors`.
template <class T, class Load>
std::shared_ptr<const T> FromCache(CachedFile<T>& slot, const std::string& relative, ContentErrors& errors, Load load) {
    // The text is read before load runs. If the file changes in between, the new value is stored
    // under the old text, fails the next comparison and is loaded again.
    const std::string text = ReadText(ContentPath(relative));
    {
        std::lock_guard lock(CacheMutex());
        if (slot.value && !text.empty() && slot.text == text) return slot.value;
    }
    // The lock is free while load runs, so two callers may both load one file, and the later store
    // stays. A failed load leaves the slot as it was.
    T fresh;
    if (!load(fresh, errors)) return nullptr;
    auto value = std::make_shared<const T>(std::move(fresh));
    std::lock_guard lock(CacheMutex());
    slot = CachedFile<T>{text, value};
    return value;
}

}  // namespace

LoadedEnvironment LoadEnvironmentCached(const std::string& name) {
    const std::string text = ReadText(ContentPath("environments/" + name + ".json"));
    // Held for the whole build, so a second caller waits for the first one's result instead of
    // building its own.
    std::lock_guard lock(CacheMutex());
    auto it = Cache().find(name);
    if (it != Cache().end() && it->second.text == text && !text.empty()) return it->second.loaded;

    EnvironmentDef def;
    ContentErrors errors;
    if (!LoadEnvironment(name, def, errors)) {
        LogContentErrors(errors);
        // The plain is cached with the faulty text, so a broken file is not parsed and reported
        // again while it stays the same. A missing file has empty text and is rebuilt on each
        // call.
        def = FlatPlain(name);
    }
    LoadedEnvironment env;
    auto terrain = std::make_shared<EnvironmentTerrain>(std::move(def));
    // Must come before the move below, which leaves terrain null.
    env.navSource = MakeNavSource(*terrain);
    env.terrain = std::move(terrain);
    env.navCachePath = NavCacheDir() + "/" + name + ".navmesh";
    Cache()[name] = CachedEnvironment{text, env};
    return env;
}

namespace {

/// LoadLevel, from the process cache while the file's text is unchanged: every scene build reads all
/// 66 levels, and a parking course's check is the dearest part of a read.
bool LoadLevelCached(const std::string& mode, int number, LevelDef& out, ContentErrors& errors) {
    const std::string file = LevelFile(mode, number);
    CachedFile<LevelDef>* slot;
    {
        std::lock_guard lock(CacheMutex());
        slot = &CachedLevels()[mode + "|" + file];  // map nodes stay put
    }
    const auto level = FromCache(*slot, file, errors,
                                 [&](LevelDef& fresh, ContentErrors& e) { return LoadLevel(mode, number, fresh, e); });
    if (!level) return false;
    out = *level;
    return true;
}

}  // namespace

LevelDef LoadLevelOrFallback(const std::string& mode, int number, ContentErrors* errorsOut) {
    ContentErrors errors;
    LevelDef level;
    bool ok = LoadLevelCached(mode, number, level, errors);
    const ModeRules& rules = RulesOfStored(mode);
    // Second choice is level 1 of the same mode. If level 7 is broken and level 1 loads, level 1
    // is returned and level 7's errors are still logged; level 1's errors join them when both
    // fail.
    if (!ok && rules.hasLevelList() && number != 1) {
        ContentErrors first;
        ok = LoadLevelCached(mode, 1, level, first);
        if (!ok) errors.insert(errors.end(), first.begin(), first.end());
    }
    LogContentErrors(errors);
    if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
    if (ok) return level;
    return PlainDrive(mode, LoadEnvironmentCached(rules.environment));
}

std::vector<LevelDef> LevelsOnEnvironment(const std::string& name) {
    std::vector<LevelDef> out;
    for (const GameMode mode : {GameMode::Challange, GameMode::Parking, GameMode::Free}) {
        const ModeRules& rules = RulesOf(mode);
        for (int n = 1; n <= rules.levelCount; ++n) {
            LevelDef level;
            // Levels that fail to load are left out and their errors dropped. The result is
            // ordered by mode, then by number.
            ContentErrors ignored;
            if (LoadLevelCached(ModeName(mode), n, level, ignored) && level.environment == name)
                out.push_back(std::move(level));
        }
    }
    return out;
}

std::vector<VehicleDef> LoadVehiclesOrFallback(ContentErrors* errorsOut) {
    ContentErrors errors;
    const auto cached = FromCache(CachedVehicles(), "vehicles.json", errors,
                                  [](std::vector<VehicleDef>& out, ContentErrors& e) { return LoadVehicles(out, e); });
    if (cached) return *cached;
    LogContentErrors(errors);
    if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
    // These substitutes are not cached, so the next call tries the file again. Names count from 1
    // and indices from 0: index 0 is "Truck 1".
    std::vector<VehicleDef> list;
    for (int i = 0; i < kMinVehicles; ++i) {
        VehicleDef v;
        v.index = i;
        v.name = "Truck " + std::to_string(i + 1);
        list.push_back(v);
    }
    return list;
}

StoreDef LoadStoreOrFallback(ContentErrors* errorsOut) {
    ContentErrors errors;
    const auto cached =
        FromCache(CachedStore(), "store.json", errors, [](StoreDef& out, ContentErrors& e) { return LoadStore(out, e); });
    if (cached) return *cached;
    LogContentErrors(errors);
    // Appended, so errors the caller gathered earlier stay in the list.
    if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
    StoreDef stock;
    stock.offers = {{1, 500}, {3, 2000}, {5, 4000}};
    return stock;
}
