// The level pieces' models: solid where a piece is solid (each edge of a model's
// mesh met once each way, by position, so merged parts close up too), one mesh
// per material.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "scenes/pieces/PieceKit.h"
#include "scenes/pieces/RouteModels.h"
#include "scenes/pieces/StationModels.h"

namespace {

using Key = std::tuple<long, long, long>;

Key KeyOf(Vector3 p) {
    // Millimetres: the split vertices of a hard edge sit at the same point.
    return {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
}

/// Directed edges that no triangle walks the other way (0 for a closed surface).
int UnmatchedEdges(const Mesh& mesh) {
    std::map<std::pair<Key, Key>, int> count;
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const Key a = KeyOf(mesh.vertices[size_t(mesh.triangles[i + size_t(k)])]);
            const Key b = KeyOf(mesh.vertices[size_t(mesh.triangles[i + size_t((k + 1) % 3)])]);
            ++count[{a, b}];
        }
    int unmatched = 0;
    for (const auto& [edge, n] : count) {
        const auto back = count.find({edge.second, edge.first});
        unmatched += std::abs(n - (back == count.end() ? 0 : back->second));
    }
    return unmatched / 2;
}

}  // namespace

TEST(PieceModels, EverySolidPieceIsClosedWithOneMeshPerMaterial) {
    const pieces::StationModels& s = pieces::StationModels::Get();
    const pieces::RouteModels& r = pieces::RouteModels::Get();
    const std::vector<std::pair<const char*, const pieces::Model*>> models{
        {"plant", &s.plant},       {"arm", &s.arm},           {"oil stream", &s.oilStream},
        {"station arrow", &s.arrow}, {"old canopy", &s.canopyOld}, {"new canopy", &s.canopyNew},
        {"patrol sign", &s.patrolSign}, {"gate", &r.gate},    {"gate arrow", &r.gateArrow},
        {"bonus ring", &r.bonusRing}, {"coin", &r.coin},      {"depot", &r.depot},
        {"shelter", &r.shelter},   {"person", &r.person}};
    for (const auto& [name, model] : models) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(model->empty());
        std::vector<const Material*> seen;
        for (const pieces::ModelPart& part : *model) {
            ASSERT_NE(part.mesh, nullptr);
            EXPECT_EQ(UnmatchedEdges(*part.mesh), 0) << part.mesh->name;
            for (const Material* m : seen) EXPECT_NE(m, part.material.get()) << "two meshes of " << m->name;
            seen.push_back(part.material.get());
        }
    }
}
