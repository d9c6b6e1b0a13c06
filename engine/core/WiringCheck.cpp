/*
 * Asks the components of a world's live objects for their unset references and turns each answer
 * into a line of text. Walk gathers them for both entry points: CheckWiring only returns the
 * lines, while ReportWiring also logs them in the file-wide style.
 */
#include "engine/core/WiringCheck.h"

#include <set>

#include "engine/core/Core.h"

namespace {

#ifdef NDEBUG
WiringReport style = WiringReport::Quiet;
#else
WiringReport style = WiringReport::Warn;
#endif

}  // namespace

WiringReport WiringReportStyle() { return style; }
void SetWiringReportStyle(WiringReport s) { style = s; }

std::string ObjectPath(const GameObject& obj) {
    std::string path = obj.name;
    // Built from the object upwards by putting each parent in front: "c", then "b/c", then
    // "a/b/c".
    for (const Transform* up = obj.transform().parent(); up; up = up->parent())
        path = up->gameObject().name + "/" + path;
    return path;
}

namespace {

struct Unset {
    std::string line;   // "scene: path: Type.field is unset"
    std::string field;  // "Type.field"
};

std::vector<Unset> Walk(const World& world, std::string_view scene) {
    std::vector<Unset> out;
    std::vector<std::string> missing;
    for (const GameObject* obj : world.AllObjects()) {
        for (const Component* c : obj->components()) {
            // The vector is shared by all components, so names left in it would be reported again
            // under the next one.
            missing.clear();
            c->Validate(missing);
            if (missing.empty()) continue;
            const std::string where = std::string(scene) + ": " + ObjectPath(*obj) + ": ";
            const std::string type = c->TypeName() + ".";
            for (const std::string& field : missing) out.push_back({where + type + field + " is unset", type + field});
        }
    }
    return out;
}

std::vector<std::string> Lines(const std::vector<Unset>& found) {
    std::vector<std::string> lines;
    lines.reserve(found.size());
    for (const Unset& u : found) lines.push_back(u.line);
    return lines;
}

}  // namespace

std::vector<std::string> CheckWiring(const World& world, std::string_view scene) { return Lines(Walk(world, scene)); }

std::vector<std::string> ReportWiring(const World& world, std::string_view scene) {
    const std::vector<Unset> found = Walk(world, scene);
    if (style == WiringReport::Warn) {
        for (const Unset& u : found) Log::Warning(u.line);
    } else {
        // Release: the game plays on without them; each field is named once for whoever asked to see more.
        static std::set<std::string> told;
        // The set outlives the call, so a field missing in ten objects or in a later scene is
        // logged once, while the returned lines still hold every case.
        for (const Unset& u : found)
            if (told.insert(u.field).second) Log::Info("wiring: " + u.field + " is unset");
    }
    return Lines(found);
}
