/*
 * Turns a grid of height samples into a Bullet height field and answers height queries from the
 * same array. SetHeights checks the input, converts the samples to metres and records their lowest
 * and highest value before RefreshShape. BuildShape and ShapeOffset both depend on that range: one
 * passes it to Bullet, the other uses it to undo Bullet's centring. An empty heights_ means no
 * terrain, giving a null shape and height 0.
 */
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/physics/BulletMath.h"

void TerrainCollider::SetHeights(int samplesX, int samplesZ, std::vector<float> heights, Vector3 size) {
    // The counts are tested before the casts, so a negative one cannot turn into a huge size_t,
    // and the product is formed in size_t so it does not overflow int.
    const bool countOk = samplesX >= 2 && samplesZ >= 2 &&
                         heights.size() == static_cast<size_t>(samplesX) * static_cast<size_t>(samplesZ);
    const bool sizeOk = size.x > 0 && size.z > 0 && size.y >= 0 && std::isfinite(size.x) &&
                        std::isfinite(size.y) && std::isfinite(size.z);
    if (!countOk || !sizeOk) {
        Log::Error("TerrainCollider on '" + name() + "': " +
                   (!countOk ? "heights has " + std::to_string(heights.size()) + " values for " +
                                   std::to_string(samplesX) + " x " + std::to_string(samplesZ) + " samples"
                             : std::string("size must be positive on x and z")) +
                   "; the terrain is cleared");
        heights_.clear();
        samplesX_ = samplesZ_ = 0;
        size_ = Vector3::zero;
        RefreshShape();
        return;
    }
    samplesX_ = samplesX;
    samplesZ_ = samplesZ;
    size_ = size;
    heights_ = std::move(heights);
    minHeight_ = maxHeight_ = 0.0f;
    bool first = true;
    for (float& h : heights_) {
        if (!std::isfinite(h)) h = 0.0f;  // a broken sample must not poison the field
        h *= size.y;
        // The first sample seeds the range instead of 0: heights 0.25 and 0.5 with size.y 20 give
        // 5 to 10, not 0 to 10.
        minHeight_ = first ? h : std::min(minHeight_, h);
        maxHeight_ = first ? h : std::max(maxHeight_, h);
        first = false;
    }
    RefreshShape();
}

float TerrainCollider::SampleHeight(float localX, float localZ) const {
    if (heights_.empty()) return 0.0f;
    const float cellX = size_.x / static_cast<float>(samplesX_ - 1);
    const float cellZ = size_.z / static_cast<float>(samplesZ_ - 1);
    const float gx = std::clamp(localX / cellX, 0.0f, static_cast<float>(samplesX_ - 1));
    const float gz = std::clamp(localZ / cellZ, 0.0f, static_cast<float>(samplesZ_ - 1));
    // Stopping at the last cell keeps x + 1 inside the grid. With 3 samples over 10 m, localX 10
    // gives gx 2, x 1 and fx 1, the far edge.
    const int x = std::min(static_cast<int>(gx), samplesX_ - 2);
    const int z = std::min(static_cast<int>(gz), samplesZ_ - 2);
    const float fx = gx - static_cast<float>(x), fz = gz - static_cast<float>(z);
    auto at = [&](int ix, int iz) { return heights_[static_cast<size_t>(iz) * static_cast<size_t>(samplesX_) + static_cast<size_t>(ix)]; };
    // The height field splits each cell along the diagonal from (x, z+1) to (x+1, z).
    if (fx + fz <= 1.0f) return at(x, z) + fx * (at(x + 1, z) - at(x, z)) + fz * (at(x, z + 1) - at(x, z));
    return at(x + 1, z + 1) + (1.0f - fx) * (at(x, z + 1) - at(x + 1, z + 1)) +
           (1.0f - fz) * (at(x + 1, z) - at(x + 1, z + 1));
}

std::unique_ptr<btCollisionShape> TerrainCollider::BuildShape(Vector3 scale) {
    if (heights_.empty()) return nullptr;
    // Bullet reads heights_ in place without copying it, so a shape is valid only while that
    // buffer stays as it is.
    auto field = std::make_unique<btHeightfieldTerrainShape>(samplesX_, samplesZ_, heights_.data(), minHeight_,
                                                             maxHeight_, 1, false);
    // Bullet spaces samples one unit apart, so x and z are stretched to the cell size: 5 samples
    // over 100 m give 25. Heights are already metres and take only the object's scale.
    field->setLocalScaling(btVector3(std::abs(scale.x) * size_.x / static_cast<float>(samplesX_ - 1),
                                     std::abs(scale.y), std::abs(scale.z) * size_.z / static_cast<float>(samplesZ_ - 1)));
    field->buildAccelerator();  // long camera and vehicle rays skip flat chunks
    return field;
}

void TerrainCollider::ShapeOffset(Vector3 scale, Vector3& position, Quaternion& rotation) const {
    // Bullet centres the field on its bounding box; our origin is the min corner at height 0.
    position = Vector3::Scale(Vector3{size_.x * 0.5f, (minHeight_ + maxHeight_) * 0.5f, size_.z * 0.5f},
                              Vector3{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    rotation = Quaternion::identity;
}
