#pragma once
// Terrain collider: a height field whose local origin is its min corner, x in
// [0, size.x], z in [0, size.z], heights 0..1 scaled to 0..size.y.

#include <vector>

#include "engine/physics/Collider.h"

class TerrainCollider : public Collider {
public:
    /// `heights` holds samplesX × samplesZ values, row by row along x, rows in z
    /// order (index = z * samplesX + x); each 0..1 of `size.y`. At least 2 × 2
    /// samples; a wrong count or size clears the terrain (logged).
    void SetHeights(int samplesX, int samplesZ, std::vector<float> heights, Vector3 size);
    int samplesX() const { return samplesX_; }
    int samplesZ() const { return samplesZ_; }
    /// Terrain size (m).
    Vector3 size() const { return size_; }
    /// Height above the terrain's origin at local (x, z) (m), on the same triangles
    /// physics uses; outside the terrain the nearest edge.
    float SampleHeight(float localX, float localZ) const;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
    void ShapeOffset(Vector3 scale, Vector3& position, Quaternion& rotation) const override;
    bool staticOnly() const override { return true; }

private:
    std::vector<float> heights_;  // metres, as the height field reads them
    Vector3 size_ = Vector3::zero;
    float minHeight_ = 0.0f;
    float maxHeight_ = 0.0f;
    int samplesX_ = 0;
    int samplesZ_ = 0;
};
