/*
 * Builds solids with a MeshBuilder and judges the raw triangles and normals that come out, without
 * rendering anything. The helpers at the top turn the index list into corner positions, face
 * directions, a signed volume and a search for unpaired edges; ExpectSoundSolid combines them into
 * one check, which a table of shapes is run through. The later tests look at extents, open and
 * two-sided surfaces, mirrored and nested placements, sizeless input, repeatability and hard or
 * smooth normals. Expected values come from geometry formulas, so they don't depend on how the
 * builder splits a surface into triangles.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshBuilder.h"

namespace {

using Key = std::array<long long, 3>;
Key KeyOf(Vector3 p) {
    return {std::llround(p.x * 1e5), std::llround(p.y * 1e5), std::llround(p.z * 1e5)};
}

// The index list is flat, three entries per triangle, so corner 1 of triangle 2 is entry 7.
// Nothing is range-checked: t must be below triangleCount() and k must be 0, 1 or 2.
Vector3 Corner(const MeshBuilder& b, size_t t, int k) {
    return b.vertices()[static_cast<size_t>(b.triangles()[t * 3 + static_cast<size_t>(k)])];
}

// The winding decides the direction, and the length is twice the triangle's area. It is left
// unnormalised so that a degenerate triangle shows up as a length near zero.
Vector3 FaceCross(const MeshBuilder& b, size_t t) {
    return Vector3::Cross(Corner(b, t, 1) - Corner(b, t, 0), Corner(b, t, 2) - Corner(b, t, 0));
}

/// The enclosed volume by the divergence theorem: positive only when every triangle faces out.
double SignedVolume(const MeshBuilder& b) {
    // Sums the signed tetrahedra between the origin and the triangles. Parts outside the solid
    // cancel, so the origin may lie anywhere, but that holds for closed meshes only.
    double v = 0;
    for (size_t t = 0; t < b.triangleCount(); ++t)
        v += Vector3::Dot(Corner(b, t, 0), Vector3::Cross(Corner(b, t, 1), Corner(b, t, 2))) / 6.0;
    return v;
}

/// Every edge (by position: hard edges split vertices) is used once in each direction, i.e. by
/// exactly two triangles that agree on which side is out. Returns the first offending edge, or "".
std::string OpenEdge(const MeshBuilder& b) {
    // Counts edges by direction. Two neighbours that agree on the outside run along their shared
    // edge in opposite directions, so A to B and B to A must both be there once. A flipped
    // triangle gives a count of 2 one way, and a hole leaves no way back.
    std::map<std::pair<Key, Key>, int> directed;
    for (size_t t = 0; t < b.triangleCount(); ++t)
        for (int k = 0; k < 3; ++k) ++directed[{KeyOf(Corner(b, t, k)), KeyOf(Corner(b, t, (k + 1) % 3))}];
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1)
            return "edge (" + std::to_string(edge.first[0]) + "," + std::to_string(edge.first[1]) + "," +
                   std::to_string(edge.first[2]) + ") used " + std::to_string(count) + " times, back " +
                   std::to_string(back == directed.end() ? 0 : back->second);
    }
    // A builder without triangles also ends up here with "", which is why ExpectSoundSolid checks
    // for emptiness first.
    return {};
}

/// The checks every solid must pass; `centre` is a point inside when the solid is convex.
void ExpectSoundSolid(const MeshBuilder& b, const Vector3* centre) {
    // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on
    // with its next check.
    ASSERT_FALSE(b.empty());
    ASSERT_EQ(b.normals().size(), b.vertexCount());
    EXPECT_EQ(OpenEdge(b), "");
    // A closed mesh turned entirely inside out passes the edge check, since its triangles still
    // agree with each other. The sign of the volume is what catches it.
    EXPECT_GT(SignedVolume(b), 0.0);
    for (size_t t = 0; t < b.triangleCount(); ++t) {
        const Vector3 f = FaceCross(b, t);
        ASSERT_GT(f.magnitude(), 1e-7f) << "degenerate triangle " << t;
        const Vector3 mid = (Corner(b, t, 0) + Corner(b, t, 1) + Corner(b, t, 2)) / 3.0f;
        // From a point inside a convex solid, each face must look away. In a non-convex one a
        // correct face may look back towards that point, so callers pass null and rely on the edge
        // and volume checks.
        if (centre) {
            ASSERT_GT(Vector3::Dot(f, mid - *centre), 0.0f) << "triangle " << t << " faces in";
        }
        for (int k = 0; k < 3; ++k) {
            // Only the side is compared, not the exact direction, because a smooth vertex normal
            // may lean away from its flat face.
            const Vector3 n = b.normals()[static_cast<size_t>(b.triangles()[t * 3 + static_cast<size_t>(k)])];
            ASSERT_NEAR(n.magnitude(), 1.0f, 1e-4f);
            ASSERT_GT(Vector3::Dot(n, f), 0.0f) << "vertex normal against its face, triangle " << t;
        }
    }
}

// Area of a regular n-gon with its corners on a circle of radius r, as n triangles around the
// centre. For n = 16 and r = 0.5 it gives about 0.765, where the full circle has 0.785; with the
// polygon's area, tolerances can stay tight.
double PolygonArea(int n, double r) { return 0.5 * n * r * r * std::sin(2 * Mathf::PI / n); }

// One row of the solid table. `centre` is ignored when `convex` is false, and the allowed error is
// `volume` times `tolerance`, so a tolerance of 0.05 on a volume of 2 allows 0.1.
struct SolidCase {
    const char* name;
    std::function<void(MeshBuilder&)> add;
    bool convex;
    Vector3 centre;
    double volume;     // expected, m³
    double tolerance;  // relative
};

}  // namespace

// Shapes are table rows, so a new one gets the whole set of checks by adding a row with its
// volume.
TEST(MeshBuilderTest, EverySolidIsClosedFacesOutAndHasTheRightVolume) {
    const std::vector<Vector2> lShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};  // area 4
    // The same outline walked the other way round. Its row also swaps the two ends, and the solid
    // must still face out with the same volume.
    std::vector<Vector2> lClockwise(lShape.rbegin(), lShape.rend());
    // A tank: flat ends, rounded shoulders, a groove in the middle (not convex).
    const std::vector<Vector2> tank{{0, 0.6f}, {0.05f, 0.95f}, {0.1f, 1}, {0.45f, 1}, {0.5f, 0.9f},
                                    {0.55f, 1}, {0.9f, 1}, {0.95f, 0.95f}, {1, 0.6f}};
    // Bevelled box: the edges total 4 × (2 + 3 + 4) = 36 and a prism has a section of 0.5 × 0.2² =
    // 0.02, so 0.72 is the most that can go. The row expects half of that, 23.64, and its
    // tolerance spans about 23.28 to 24. Clamped bevel: 12 prisms take 0.222 and 8 corners 0.247,
    // leaving about 0.531. Rows using PolygonArea or flat faces are near exact; those using pi
    // allow for facets cutting inside the curve.
    const std::vector<SolidCase> cases{
        {"box", [](MeshBuilder& b) { b.Box({1, 2, 3}, {2, 3, 4}); }, true, {1, 2, 3}, 24, 1e-5},
        // Bevelled: a little less than the box, never less than the box minus its edge prisms.
        {"bevelled box", [](MeshBuilder& b) { b.Box({0, 0, 0}, {2, 3, 4}, 0.2f); }, true, {}, 24 - 0.5 * 0.04 * 36 * 0.5,
         0.5 * 0.04 * 36 * 0.5 / 24 * 1.01},
        // Clamped to a third of the side: 12 edge prisms and 8 corners of b = 1/3 cut away.
        {"bevel clamped to a third", [](MeshBuilder& b) { b.Box({0, 0, 0}, {1, 1, 1}, 5); }, true, {},
         1 - 12 * (1 / 18.0) / 3 - 8 * (5 / 6.0) / 27, 1e-4},
        {"cylinder", [](MeshBuilder& b) { b.Cylinder({0, 0, 0}, {0, 2, 0}, 0.5f, 0.5f, 16); }, true, {0, 1, 0},
         PolygonArea(16, 0.5) * 2, 1e-4},
        {"slanted cylinder", [](MeshBuilder& b) { b.Cylinder({1, 0, 0}, {3, 1, 2}, 0.3f, 0.3f, 7); }, true,
         {2, 0.5f, 1}, PolygonArea(7, 0.3) * 3, 1e-4},
        {"cone", [](MeshBuilder& b) { b.Cylinder({0, 0, 0}, {0, 0, 3}, 1, 0, 12); }, true, {0, 0, 1},
         PolygonArea(12, 1) * 3 / 3, 1e-4},
        {"upside-down cone", [](MeshBuilder& b) { b.Cylinder({0, 0, 0}, {0, 3, 0}, 0, 1, 12); }, true, {0, 2, 0},
         PolygonArea(12, 1) * 3 / 3, 1e-4},
        {"frustum", [](MeshBuilder& b) { b.Cylinder({0, 0, 0}, {0, 1, 0}, 1, 0.5f, 32); }, true, {0, 0.5f, 0},
         Mathf::PI * (1 + 0.5 + 0.25) / 3, 0.02},
        {"capsule", [](MeshBuilder& b) { b.Capsule({0, 0, 0}, {2, 0, 0}, 0.5f, 24); }, true, {1, 0, 0},
         Mathf::PI * 0.25 * 2 + 4.0 / 3 * Mathf::PI * 0.125, 0.05},
        {"capsule of no length", [](MeshBuilder& b) { b.Capsule({0, 1, 0}, {0, 1, 0}, 1, 16); }, true, {0, 1, 0},
         4.0 / 3 * Mathf::PI, 0.12},
        {"ellipsoid", [](MeshBuilder& b) { b.Sphere({0, 1, 0}, {1, 2, 0.5f}, 24); }, true, {0, 1, 0},
         4.0 / 3 * Mathf::PI, 0.08},
        {"coarse sphere", [](MeshBuilder& b) { b.Sphere({0, 0, 0}, {1, 1, 1}, 3); }, true, {}, 1.0, 0.8},
        {"lathed tank", [&](MeshBuilder& b) { b.Lathe({0, 0, -2}, {0, 0, 2}, tank, 20); }, false, {},
         Mathf::PI * 0.93 * 4, 0.08},
        {"lathed point at both ends", [](MeshBuilder& b) { b.Lathe({0, 0, 0}, {0, 2, 0}, {{0, 0}, {0.5f, 1}, {1, 0}}, 10); },
         true, {0, 1, 0}, PolygonArea(10, 1) * 2 / 3, 1e-4},
        {"lathed step", [](MeshBuilder& b) { b.Lathe({0, 0, 0}, {1, 0, 0}, {{0, 1}, {0.5f, 1}, {0.5f, 0.5f}, {1, 0.5f}}, 8); },
         false, {}, PolygonArea(8, 1) * 0.5 + PolygonArea(8, 0.5) * 0.5, 1e-4},
        {"extruded L", [&](MeshBuilder& b) { b.Extrude(lShape, -1, 0.5f); }, false, {}, 4 * 1.5, 1e-5},
        {"extruded L clockwise, ends swapped", [&](MeshBuilder& b) { b.Extrude(lClockwise, 0.5f, -1); }, false, {},
         4 * 1.5, 1e-5},
        {"extruded with a point in line", [](MeshBuilder& b) { b.Extrude({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 0, 1); },
         true, {0.5f, 0.5f, 1}, 2, 1e-5},
        {"frustum box", [](MeshBuilder& b) { b.Tapered({0, 0, 0}, {2, 2}, {0, 1, 0}, {1, 1}); }, true, {0, 0.5f, 0},
         (4 + 1 + 2) / 3.0, 1e-5},
        {"roof leaning forward", [](MeshBuilder& b) { b.Tapered({0, 1, 0}, {2, 3}, {0, 1.5f, 0.8f}, {1.8f, 1}); },
         true, {0, 1.25f, 0.3f}, 0.5 / 6 * (6 + 1.8 + 4 * 1.9 * 2), 1e-5},  // the prismatoid rule
        {"pyramid", [](MeshBuilder& b) { b.Tapered({0, 0, 0}, {2, 2}, {0.5f, 3, 0}, {0, 0}); }, true,
         {0.1f, 0.5f, 0}, 4.0, 1e-5},
        {"wedge", [](MeshBuilder& b) { b.Tapered({0, 0, 0}, {2, 2}, {0, 1, 0}, {0, 2}); }, true, {0, 0.3f, 0}, 2.0,
         1e-5},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh builder per row, so that one shape's triangles can't hide a gap or a wrong
        // volume in another.
        MeshBuilder b;
        c.add(b);
        ExpectSoundSolid(b, c.convex ? &c.centre : nullptr);
        EXPECT_NEAR(SignedVolume(b), c.volume, c.volume * c.tolerance);
    }
}

TEST(MeshBuilderTest, BoxAndRoundSolidsKeepTheirExtents) {
    MeshBuilder box;
    // Box takes its centre and full side lengths: centre y = 1 with height 2 spans 0 to 2.
    box.Box({0, 1, 0}, {1, 2, 3}, 0.3f);  // a bevel cuts edges, never the size
    EXPECT_TRUE(box.min() == (Vector3{-0.5f, 0, -1.5f}));
    EXPECT_TRUE(box.max() == (Vector3{0.5f, 2, 1.5f}));
    MeshBuilder capsule;
    // The two points are the centres of the round ends, so the radius adds to the length: 0 - 0.5
    // = -0.5 and 2 + 0.5 = 2.5.
    capsule.Capsule({0, 0, 0}, {0, 0, 2}, 0.5f);
    EXPECT_NEAR(capsule.min().z, -0.5f, 1e-5f);
    EXPECT_NEAR(capsule.max().z, 2.5f, 1e-5f);
    MeshBuilder sphere;
    // Sphere takes radii per axis, unlike Box with its full sizes, so a y of 2 reaches from -2 to
    // 2.
    sphere.Sphere({1, 0, 0}, {1, 2, 3});
    EXPECT_NEAR(sphere.max().y, 2, 1e-5f);
    EXPECT_NEAR(sphere.min().y, -2, 1e-5f);
    // With no vertices there are no bounds to report, and the answer is zero rather than some
    // extreme starting value.
    EXPECT_TRUE(MeshBuilder().min() == Vector3::zero);
}

TEST(MeshBuilderTest, OpenSidesAndQuadsFaceTheWayAsked) {
    MeshBuilder tube;
    // The last argument leaves out the end caps. SignedVolume means little on such an open mesh,
    // so facing is tested triangle by triangle below.
    tube.Cylinder({0, 0, 0}, {0, 1, 0}, 1, 1, 8, false);
    // No caps: the two rims are the only open edges, and the side still faces out.
    EXPECT_NE(OpenEdge(tube), "");
    for (size_t t = 0; t < tube.triangleCount(); ++t) {
        // The axis is Y, so dropping y from the midpoint leaves the direction straight out from
        // the axis.
        const Vector3 mid = (Corner(tube, t, 0) + Corner(tube, t, 1) + Corner(tube, t, 2)) / 3.0f;
        EXPECT_GT(Vector3::Dot(FaceCross(tube, t), Vector3{mid.x, 0, mid.z}), 0);
    }
    for (bool twoSided : {false, true}) {
        MeshBuilder q;
        // The normal argument asks for a downward face. Two-sided adds a second pair of triangles
        // for the back.
        q.Quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, Vector3::down, twoSided);
        ASSERT_EQ(q.triangleCount(), twoSided ? 4u : 2u);
        EXPECT_LT(FaceCross(q, 0).y, 0) << "faces the way `outward` points, whatever the corner order";
        EXPECT_TRUE(q.normals()[0] == Vector3::down);
        if (twoSided) {
            // Triangle 3 is the last of the four, so the back pair is expected after the front
            // pair.
            EXPECT_GT(FaceCross(q, 3).y, 0);
        }
    }
}

TEST(MeshBuilderTest, MirroredAndNestedPlacementsStillFaceOut) {
    MeshBuilder part;  // a lopsided piece, so a wrong mirror shows
    part.Tapered({0.5f, 0, 0}, {1, 2}, {0.9f, 1, 0.3f}, {0.2f, 0.5f});
    part.Extrude({{0, 0}, {1, 0}, {0, 1}}, 0.2f, 0.6f);
    // The volumes of the two pieces simply add, even where the pieces overlap, so this is a usable
    // reference for the copies.
    const double volume = SignedVolume(part);
    // Each scale has a product of -1, so each one mirrors and reverses the winding unless the
    // triangles are flipped back. The last also stretches unevenly, which puts the normals to the
    // test.
    for (const Vector3& scale : {Vector3{-1, 1, 1}, Vector3{1, -1, 1}, Vector3{-1, -1, -1}, Vector3{-2, 1, 0.5f}}) {
        // Packs the scale into one number to tell the rounds apart: {-1, 1, 1} reads as -89 and
        // {-2, 1, 0.5} as -189.5.
        SCOPED_TRACE(scale.x * 100 + scale.y * 10 + scale.z);
        MeshBuilder b;
        b.Append(part, Matrix4x4::TRS({3, 0, 0}, Quaternion::Euler(0, 30, 0), scale));
        EXPECT_EQ(OpenEdge(b), "");
        // A triangle left with its mirrored winding would count negative here, so the sign is
        // tested along with the size.
        EXPECT_NEAR(SignedVolume(b), volume * std::fabs(scale.x * scale.y * scale.z), 1e-4);
        for (size_t t = 0; t < b.triangleCount(); ++t)
            for (int k = 0; k < 3; ++k)
                ASSERT_GT(Vector3::Dot(b.normals()[static_cast<size_t>(b.triangles()[t * 3 + static_cast<size_t>(k)])],
                                       FaceCross(b, t)),
                          0);
    }
    // Nested placements combine, the inner one first, and popping restores the outer.
    MeshBuilder b;
    // The outer move is pushed first and the inner turn second. The first box centre goes from (0,
    // 0, 1) to (1, 0, 0) to (11, 0, 0), and its half side of 0.1 gives the 11.1 below.
    b.PushTransform(Matrix4x4::Translate({10, 0, 0}));
    b.PushTransform(Matrix4x4::TRS(Vector3::zero, Quaternion::Euler(0, 90, 0), {1, 1, 1}));
    b.Box({0, 0, 1}, {0.2f, 0.2f, 0.2f});  // turned onto +X, then moved out
    b.PopTransform();
    b.Box({0, 5, 0}, {0.2f, 0.2f, 0.2f});
    b.PopTransform();
    b.PopTransform();  // one pop too many is harmless
    // The stack is empty again, so this box stays at x = 0 and sets both minimums: -0.1 in x and
    // -5.1 in y.
    b.Box({0, -5, 0}, {0.2f, 0.2f, 0.2f});
    EXPECT_NEAR(b.max().x, 11.1f, 1e-4f);
    // A box without bevel has 24 vertices, four for each of six faces, so index 24 is the first
    // vertex of the second box.
    EXPECT_NEAR(b.vertices()[24 * 1].x, 9.9f, 1e-4f);  // second box: only the outer move
    EXPECT_NEAR(b.min().y, -5.1f, 1e-4f);
    EXPECT_NEAR(b.min().x, -0.1f, 1e-4f);
    // Appending a builder to itself doubles it.
    MeshBuilder twice = part;
    // Source and target are the same lists here. Reading them while they grow could run on without
    // end or use storage that has moved.
    twice.Append(twice, Matrix4x4::Translate({0, 5, 0}));
    EXPECT_EQ(twice.triangleCount(), 2 * part.triangleCount());
}

TEST(MeshBuilderTest, NothingIsAddedForSolidsWithoutSize) {
    // One builder takes all the calls, so a single leftover triangle from any of them fails the
    // check at the end.
    MeshBuilder b;
    b.Box({0, 0, 0}, {1, 0, 1});
    b.Cylinder({0, 0, 0}, {0, 0, 0}, 1, 1);
    // Neither radius is positive. A single zero radius is valid and makes a cone, as in the solid
    // table.
    b.Cylinder({0, 0, 0}, {0, 1, 0}, 0, -1);
    b.Capsule({0, 0, 0}, {0, 1, 0}, 0);
    b.Sphere({0, 0, 0}, {1, 0, 1});
    b.Lathe({0, 0, 0}, {0, 1, 0}, {{0, 1}});
    b.Lathe({0, 0, 0}, {0, 1, 0}, {{0.5f, 1}, {0.2f, 1}});  // t falling
    b.Extrude({{0, 0}, {1, 0}, {2, 0}}, 0, 1);              // all in a line
    b.Extrude({{0, 0}, {1, 0}, {0, 1}}, 1, 1);
    b.Tapered({0, 0, 0}, {1, 1}, {0, 0, 0}, {1, 1});
    // The box itself has a proper size; the pushed scale flattens it, so size has to be judged
    // after placement.
    b.PushTransform(Matrix4x4::Scale({1, 0, 1}));
    b.Box({0, 0, 0}, {1, 1, 1});
    b.PopTransform();
    EXPECT_TRUE(b.empty());
    // An empty builder yields a null mesh, which callers of Build must be ready for.
    EXPECT_EQ(b.Build("nothing"), nullptr);
}

TEST(MeshBuilderTest, TheSameCallsBuildTheSameMesh) {
    // Mixes bevelled, mirrored, round, lathed and concave shapes, so that several ways of building
    // are covered by one comparison.
    auto make = [] {
        MeshBuilder b;
        b.Box({0, 1, 0}, {2, 1, 4}, 0.1f);
        b.PushTransform(Matrix4x4::TRS({1, 0, 2}, Quaternion::Euler(0, 0, 90), {-1, 1, 1}));
        b.Cylinder({0, 0, 0}, {0.3f, 0, 0}, 0.5f, 0.5f, 20);
        b.Lathe({0, 0, 0}, {0, 0, 1}, {{0, 0.2f}, {0.5f, 0.4f}, {1, 0}});
        b.PopTransform();
        b.Sphere({0, 2, 0}, {0.3f, 0.3f, 0.3f});
        b.Extrude({{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.4f}, {0, 1}}, 0, 1);
        return b;
    };
    const MeshBuilder a = make(), b = make();
    ASSERT_EQ(a.vertexCount(), b.vertexCount());
    EXPECT_EQ(a.triangles(), b.triangles());
    for (size_t i = 0; i < a.vertexCount(); ++i) {
        // Compared with exact equality on purpose: the same calls must repeat to the last bit, and
        // a tolerance would hide a dependence on order or leftover state.
        ASSERT_EQ(a.vertices()[i].x, b.vertices()[i].x);
        ASSERT_EQ(a.vertices()[i].y, b.vertices()[i].y);
        ASSERT_EQ(a.vertices()[i].z, b.vertices()[i].z);
        ASSERT_EQ(a.normals()[i].x, b.normals()[i].x);
    }
    const MeshRef mesh = a.Build("part");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "part");
    EXPECT_EQ(mesh->kind, PrimitiveType::Custom);
    // Normals and texture coordinates run parallel to the vertices, one entry each, because the
    // triangles index them together.
    EXPECT_EQ(mesh->vertices.size(), a.vertexCount());
    EXPECT_EQ(mesh->normals.size(), a.vertexCount());
    EXPECT_EQ(mesh->uv.size(), a.vertexCount());
    EXPECT_EQ(mesh->triangles, a.triangles());
}

TEST(MeshBuilderTest, RoundSidesAreSmoothAndEdgesHard) {
    MeshBuilder tube;
    tube.Cylinder({0, 0, 0}, {0, 2, 0}, 1, 1, 8, false);
    for (size_t i = 0; i < tube.vertexCount(); ++i) {
        const Vector3 p = tube.vertices()[i];
        // With 8 sides, a facet's own normal is 22.5 degrees off at its corners, a dot product of
        // about 0.924, so flat shading fails clearly.
        EXPECT_NEAR(Vector3::Dot(tube.normals()[i], Vector3{p.x, 0, p.z}.normalized()), 1.0f, 1e-4f)
            << "a side normal points straight away from the axis, not along a face";
    }
    MeshBuilder box;
    box.Box({0, 0, 0}, {1, 2, 3}, 0.1f);
    // Every triangle's corners carry its own face's normal: no smoothing across an edge.
    for (size_t t = 0; t < box.triangleCount(); ++t)
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(Vector3::Dot(box.normals()[static_cast<size_t>(box.triangles()[t * 3 + static_cast<size_t>(k)])],
                                     FaceCross(box, t).normalized()),
                        1.0f, 1e-4f);
    // A step in a lathed profile is a hard edge, not a rounded one.
    MeshBuilder step;
    // Profile points are (position along the axis, radius). Two points at 0.5 with radii 1 and 0.5
    // make a flat ring there, facing +Y.
    step.Lathe({0, 0, 0}, {0, 1, 0}, {{0, 1}, {0.5f, 1}, {0.5f, 0.5f}, {1, 0.5f}}, 8);
    bool flatRing = false;
    // Looks for a vertex at the step's height, beyond radius 0.9 and so on the outer rim, with a
    // normal straight up. Blending ring and side would tilt it to a y of about 0.71.
    for (size_t i = 0; i < step.vertexCount(); ++i)
        flatRing |= std::fabs(step.normals()[i].y - 1) < 1e-4f && std::fabs(step.vertices()[i].y - 0.5f) < 1e-4f &&
                    Vector3{step.vertices()[i].x, 0, step.vertices()[i].z}.magnitude() > 0.9f;
    EXPECT_TRUE(flatRing) << "the step's outer rim keeps the flat annulus's own normal";
}
