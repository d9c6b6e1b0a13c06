/*
 * Sets up small scenes, has AddSceneGeometry gather their colliders into a NavMeshSource, and
 * checks what was taken. The first test also bakes a mesh from that source and queries it, so a
 * collider wrongly kept or dropped shows up in the walkable surface too. The scene must be
 * complete before the gathering call, which reads its state at that moment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSceneSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"

namespace {

// The origin is the terrain's low corner, not its centre. Its 9 × 9 heights are fractions of the
// 10 m vertical size, so 0.1 puts the surface 1 m above the origin.
GameObject* FlatTerrain(World& w, Vector3 origin, float extent) {
    GameObject* go = w.CreateGameObject("Terrain");
    go->transform().SetPosition(origin);
    go->AddComponentWith<TerrainCollider>([&](TerrainCollider& t) {
        t.SetHeights(9, 9, std::vector<float>(81, 0.1f), {extent, 10, extent});
    });
    return go;
}

// The position is the centre of the box and size its full extent, so a 2 m high crate at y = 2
// spans 1 to 3.
GameObject* Crate(World& w, const char* name, Vector3 pos, Vector3 size, float yaw = 0) {
    GameObject* go = w.CreateGameObject(name);
    go->transform().SetPosition(pos);
    go->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
    go->AddComponentWith<BoxCollider>([&](BoxCollider& b) { b.SetSize(size); });
    return go;
}

}  // namespace

// The scene's own terrain and static boxes make the mesh: a walker's path bends
// round the crate, and bodies, triggers and disabled colliders are left out.
TEST(NavMeshSceneSourceTest, TerrainAndStaticBoxesOfTheSceneMakeTheMesh) {
    World w;
    w.Service<PhysicsWorld>();
    FlatTerrain(w, {-20, 0, -20}, 40);
    Crate(w, "Crate", {0, 2, 0}, {6, 2, 6}, 45);
    GameObject* trigger = Crate(w, "Gate", {0, 1, 10}, {20, 2, 2});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* off = Crate(w, "Stowed", {0, 1, -10}, {20, 2, 2});
    off->GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject* cart = Crate(w, "Cart", {10, 1.5f, 0}, {2, 2, 20});
    cart->AddComponent<Rigidbody>();

    NavMeshSource source;
    EXPECT_EQ(AddSceneGeometry(w, source), 2);  // the terrain and the crate
    ASSERT_EQ(source.heightfields().size(), 1u);
    // Sample 40 is row 4, column 4 of the 9 × 9 grid: the middle.
    EXPECT_NEAR(source.heightfields()[0].heights[40], 1.0f, 1e-4f);  // 0.1 of 10 m
    ASSERT_EQ(source.boxes().size(), 1u);
    EXPECT_NEAR(source.boxes()[0].yawDegrees, 45.0f, 1e-3f);

    NavMeshBuildSettings settings;
    settings.cellSize = 0.3f;
    settings.tileSize = 64;
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMesh::Build(source, settings, error);
    ASSERT_TRUE(mesh) << error;
    NavMeshPath path;
    // The straight line at z = 0 runs through the crate and then through the cart, which spans x 9
    // to 11. Only the crate may bend it.
    ASSERT_TRUE(mesh->CalculatePath({-12, 1, 0}, {12, 1, 0}, NavMesh::AllAreas, path));
    ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.corners.size(), 2u) << "the path must bend round the crate";
    // The walk passes through where the gate trigger, the disabled box and the cart stand.
    NavMeshHit hit;
    EXPECT_TRUE(mesh->SamplePosition({0, 1, 10}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_TRUE(mesh->SamplePosition({0, 1, -10}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_TRUE(mesh->SamplePosition({10, 1, 5}, hit, 0.5f, NavMesh::AllAreas));
}

TEST(NavMeshSceneSourceTest, LayerMaskChoosesWhatCounts) {
    World w;
    w.Service<PhysicsWorld>();
    FlatTerrain(w, {-20, 0, -20}, 40);
    GameObject* crate = Crate(w, "Crate", {0, 2, 0}, {4, 2, 4});
    crate->layer = 5;
    NavMeshSource source;
    // Clearing bit 5 from the full mask drops the crate's layer, so the count of 1 is the terrain
    // alone.
    EXPECT_EQ(AddSceneGeometry(w, source, LayerMask::Everything & ~(1u << 5)), 1);
    EXPECT_TRUE(source.boxes().empty());
}
