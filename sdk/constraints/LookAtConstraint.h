#pragma once
// LookAtConstraint: each LateUpdate turns its object to face the weighted
// average position of its sources (after the movers of the frame ran).
//
// Sources with weight 0, or whose transform is gone, do not count; with no
// counting source (or constraintActive off, or the component disabled) the
// object keeps the heading it has. `weight` blends from the object's own
// rotation (0) to the full look (1). The look is turned by rotationOffset
// (Euler degrees) and rolled by `roll` degrees about the look direction;
// with useUpObject the object's top points toward worldUpObject's up.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

struct ConstraintSource {
    Ref<GameObject> sourceObject;
    /// 0..1 share of this source in the average.
    float weight = 1;
    ConstraintSource() = default;
    ConstraintSource(Transform* t, float w);
    Transform* sourceTransform() const;
};

class LookAtConstraint : public Component {
public:
    void LateUpdate() override;

    bool constraintActive = true;
    /// 0..1 blend of the constraint over the object's own rotation.
    float weight = 1;
    /// Euler degrees applied after the look.
    Vector3 rotationOffset;
    /// Degrees about the look direction.
    float roll = 0;
    bool useUpObject = false;
    Ref<GameObject> worldUpObject;

    int sourceCount() const { return static_cast<int>(sources_.size()); }
    /// Index of the new source.
    int AddSource(ConstraintSource source);
    /// Out-of-range indices are ignored (logged).
    void RemoveSource(int index);
    /// The source at `index`; an empty source outside the range.
    ConstraintSource GetSource(int index) const;
    /// Out-of-range indices are refused (logged).
    void SetSource(int index, ConstraintSource source);
    void SetSources(std::vector<ConstraintSource> sources) { sources_ = std::move(sources); }
    const std::vector<ConstraintSource>& sources() const { return sources_; }

    /// Turns the object now, as LateUpdate does; false when no source counts.
    bool Apply();

private:
    std::vector<ConstraintSource> sources_;
};
