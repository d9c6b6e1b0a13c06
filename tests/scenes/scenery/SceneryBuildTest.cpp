// The environment as built into a scene: the scenery drawn in instanced
// patches with no colliders of its own, the bridges' drawn decks standing on
// the very colliders the terrain gives, each lake drawn once, and the distant
// hills meeting the terrain at its edge.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshInstances.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/GameplayScene.h"
#include "scenes/content/ContentCache.h"

namespace {

// Each test builds an environment into a fresh World and holds what is drawn against the terrain
// that BuildEnvironment hands back through its last argument: its bridge boxes, lakes, water
// level, extent and heights. Child picks a direct child by name, or null, and EachBelow then
// visits the components of one type in that subtree. The visitors tally into captured variables
// that are checked after the walk, and minimum counts keep a walk that finds nothing from passing
// as a good result.
GameObject* Child(GameObject* parent, const std::string& name) {
    for (int i = 0; i < parent->transform().childCount(); ++i)
        if (GameObject& c = parent->transform().GetChild(i)->gameObject(); c.name == name) return &c;
    return nullptr;
}

// Walks with its own stack rather than by recursion, root included, and calls f with the object
// and the component. Children are taken last first, so visitors must not rely on order. The root
// must not be null.
template <class T, class F>
void EachBelow(GameObject* root, F f) {
    std::vector<GameObject*> open{root};
    while (!open.empty()) {
        GameObject* go = open.back();
        open.pop_back();
        for (T* c : go->GetComponents<T>()) f(*go, *c);
        for (int i = 0; i < go->transform().childCount(); ++i) open.push_back(&go->transform().GetChild(i)->gameObject());
    }
}

}  // namespace

TEST(SceneryBuild, SceneryIsDrawnInPatchesAndNeverCollides) {
    World w;
    EnvironmentTerrainRef terrain;
    GameObject* env = BuildEnvironment(w, "offroad", "env", terrain);
    GameObject* scenery = Child(env, "Scenery");
    ASSERT_NE(scenery, nullptr);
    size_t copies = 0, components = 0;
    EachBelow<MeshInstances>(scenery, [&](GameObject&, MeshInstances& m) {
        ++components;
        copies += m.instances.size();
        EXPECT_NE(m.mesh, nullptr);
        EXPECT_NE(m.sharedMaterial(), nullptr);
    });
    // The two floors work together: copies alone could all sit in one huge patch, and components
    // alone could be nearly empty.
    EXPECT_GT(components, 64u);
    EXPECT_GT(copies, 2000u);
    // "Bridges" is left out on purpose, since that is the subtree where the colliders belong.
    for (const char* drawnOnly : {"Scenery", "DistantHills", "BridgeModel"}) {
        int colliders = 0;
        EachBelow<Collider>(Child(env, drawnOnly), [&](GameObject&, Collider&) { ++colliders; });
        EXPECT_EQ(colliders, 0) << drawnOnly;
    }
}

TEST(SceneryBuild, BridgeCollidersStayAsTheTerrainGivesThemAndTheDrawnPlanksTopThem) {
    World w;
    EnvironmentTerrainRef terrain;
    GameObject* env = BuildEnvironment(w, "offroad", "env", terrain);
    const std::vector<BridgeBox>& boxes = terrain->bridges();
    ASSERT_FALSE(boxes.empty());
    GameObject* bridges = Child(env, "Bridges");
    ASSERT_NE(bridges, nullptr);
    // Box i is paired with child i below, so the counts must agree before any child is fetched by
    // index.
    ASSERT_EQ(bridges->transform().childCount(), int(boxes.size()));
    for (size_t i = 0; i < boxes.size(); ++i) {
        GameObject& go = bridges->transform().GetChild(int(i))->gameObject();
        const BoxCollider* c = go.GetComponent<BoxCollider>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->size() == boxes[i].size);
        EXPECT_TRUE(go.transform().position() == boxes[i].centre);
        EXPECT_EQ(go.GetComponent<MeshRenderer>(), nullptr) << "the collider box is no longer drawn itself";
    }
    // Every plank's top face is a deck's top: what the wheels stand on is what is seen.
    GameObject* model = Child(env, "BridgeModel");
    ASSERT_NE(model, nullptr);
    // Both tallies count top-face vertices, not whole planks.
    int planks = 0, off = 0;
    EachBelow<MeshFilter>(model, [&](GameObject& go, MeshFilter& f) {
        if (go.name != "Bridge Planks") return;
        for (size_t v = 0; v < f.sharedMesh->vertices.size(); ++v) {
            // A normal with y of 0.99 leans about 8 degrees from upright; sides and undersides
            // fall below that.
            if (f.sharedMesh->normals[v].y < 0.99f) continue;  // top faces only
            ++planks;
            // Used as a world position without applying the object's transform, so the model has
            // to be built in world coordinates.
            const Vector3 p = f.sharedMesh->vertices[v];
            bool onDeck = false;
            for (const BridgeBox& b : boxes) {
                if (!b.deck) continue;
                // Undoing the box's rotation lets a sloping deck be tested as an upright box round
                // the origin. With a size.y of 0.4 the top lies at local y 0.2, and a vertex must
                // be within 1 mm of it and inside the half width and half length. One matching
                // deck is enough.
                const Vector3 local = Quaternion::Inverse(b.rotation) * (p - b.centre);
                onDeck |= std::fabs(local.x) <= b.size.x * 0.5f + 1e-3f && std::fabs(local.z) <= b.size.z * 0.5f + 1e-3f &&
                          std::fabs(local.y - b.size.y * 0.5f) < 1e-3f;
            }
            off += !onDeck;
        }
    });
    EXPECT_GT(planks, 0);
    EXPECT_EQ(off, 0);
}

TEST(SceneryBuild, EachLakeIsDrawnOnceAsWater) {
    World w;
    EnvironmentTerrainRef terrain;
    GameObject* env = BuildEnvironment(w, "offroad", "env", terrain);
    const EnvironmentDef& d = terrain->def();
    ASSERT_FALSE(d.lakes.empty());
    for (const LakeDef& lake : d.lakes) {
        int drawn = 0;
        EachBelow<MeshRenderer>(env, [&](GameObject& go, MeshRenderer& r) {
            const MeshRef mesh = r.mesh();
            if (!mesh || !r.sharedMaterial() || r.sharedMaterial()->name != "Water") return;
            // Covers the lake's centre from above.
            const Vector3 c = go.transform().position();
            // Takes the larger of the mesh's stated width and the distance between its first two
            // vertices; a mesh without vertices goes by its width.
            const float reach = std::max(mesh->size.x, mesh->vertices.empty() ? 0.0f : (mesh->vertices[1] - mesh->vertices[0]).magnitude());
            // The lake's centre is a 2D point, so its y is the world's z.
            if (std::hypot(c.x - lake.centre.x, c.z - lake.centre.y) < reach) ++drawn;
            EXPECT_NEAR(c.y, d.waterLevel, 1e-4f);
        });
        // Exactly one: 0 would be a lake left undrawn, 2 a lake covered by two sheets.
        EXPECT_EQ(drawn, 1) << "lake at " << lake.centre.x << ", " << lake.centre.y;
    }
}

TEST(SceneryBuild, DistantHillsMeetTheTerrainAtItsEdge) {
    for (const char* name : {"offroad", "parking"}) {
        SCOPED_TRACE(name);
        World w;
        EnvironmentTerrainRef terrain;
        GameObject* env = BuildEnvironment(w, name, "env", terrain);
        const EnvironmentDef& d = terrain->def();
        int edge = 0, beyond = 0;
        EachBelow<MeshFilter>(Child(env, "DistantHills"), [&](GameObject&, MeshFilter& f) {
            for (const Vector3& v : f.sharedMesh->vertices) {
                // How far the vertex lies outside the terrain's rectangle, as the largest of its
                // four overshoots; inside, all four are negative. On a terrain from 0 to 100 both
                // ways, x 130 and z 50 give -130, 30, -50 and -50, so 30.
                const float out = std::max({d.origin.x - v.x, v.x - (d.origin.x + d.size.x), d.origin.z - v.z,
                                            v.z - (d.origin.z + d.size.z)});
                if (out < 0.5f) {
                    // The first ring: on the edge (or just inside it), under the land by no more than a hand.
                    ++edge;
                    // A vertex counted as edge may lie up to half a metre outside, so it is pulled
                    // back and the height read on the terrain itself.
                    const float land = terrain->TerrainHeight(std::clamp(v.x, d.origin.x, d.origin.x + d.size.x),
                                                              std::clamp(v.z, d.origin.z, d.origin.z + d.size.z));
                    EXPECT_NEAR(v.y, land, 0.3f) << v.x << ", " << v.z;
                } else {
                    ++beyond;
                }
            }
        });
        EXPECT_GT(edge, 100);
        // More vertices must lie beyond the edge than on it, so a bare rim round the terrain would
        // not pass as hills.
        EXPECT_GT(beyond, edge);
    }
}
