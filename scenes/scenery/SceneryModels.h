#pragma once
// The meshes scenery is drawn with, made by our own code with the mesh toolkit:
// one mesh per kind and material (a pine's bark and its needles), built once per
// process and shared by every copy. A tree is 60-150 triangles, a grass clump a
// few crossed blades: thousands of copies stay cheap.

#include <cstdint>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

enum class SceneryKind : uint8_t;

/// One drawn part of a kind: its mesh (metres, standing on y = 0 at scale 1) in its material.
struct SceneryPart {
    MeshRef mesh;
    MaterialRef material;
};

/// The parts of `kind`, made on first use.
const std::vector<SceneryPart>& SceneryParts(SceneryKind kind);
/// The parts of every kind made afresh (what the first use costs), by kind.
std::vector<std::vector<SceneryPart>> MakeSceneryParts();

/// A colour given as 8-bit sRGB, as the linear colour materials take.
Color Srgb(int r, int g, int b, float a = 1);
