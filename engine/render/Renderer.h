#pragma once
// Renderer: the base of everything the front end draws with materials.
//
// sharedMaterial is the material as the content gave it, possibly shared by
// many renderers. material() hands this renderer its own copy on first use
// (named "<name> (Instance)"), so a script that tints or scrolls one object
// leaves the others alone; writing sharedMaterial drops the copy.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
public:
    /// First shared material, or null.
    MaterialRef sharedMaterial() const { return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0]; }
    void SetSharedMaterial(MaterialRef m);
    const std::vector<MaterialRef>& sharedMaterials() const { return sharedMaterials_; }
    void SetSharedMaterials(std::vector<MaterialRef> ms);

    /// This renderer's own copy of the first material (made on first use); null when it has none.
    MaterialRef material();
    /// Replaces the first material with `m`, used as this renderer's own.
    void SetMaterial(MaterialRef m);
    /// Own copies of every material (made on first use).
    const std::vector<MaterialRef>& materials();

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    /// Order among renderers of the same queue; higher draws later.
    int sortingOrder = 0;

    /// Whether the front end should draw it: enabled on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }

private:
    void MakeOwn(size_t i);
    std::vector<MaterialRef> sharedMaterials_;
    std::vector<bool> own_;
};
