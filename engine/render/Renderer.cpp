/*
 * Keeps two parallel vectors, the materials and a flag for each telling whether it is this
 * renderer's own, and copies a shared material only when an own one is asked for. Both vectors
 * must stay the same length.
 */
#include "engine/render/Renderer.h"

void Renderer::SetSharedMaterial(MaterialRef m) {
    if (sharedMaterials_.empty()) {
        sharedMaterials_.push_back(std::move(m));
        own_.push_back(false);
    } else {
        sharedMaterials_[0] = std::move(m);
        own_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<MaterialRef> ms) {
    sharedMaterials_ = std::move(ms);
    own_.assign(sharedMaterials_.size(), false);
}

void Renderer::MakeOwn(size_t i) {
    // A slot already owned keeps its copy, so repeated calls return the same material.
    if (own_[i] || !sharedMaterials_[i]) return;
    auto copy = std::make_shared<Material>(*sharedMaterials_[i]);
    copy->name += " (Instance)";
    sharedMaterials_[i] = std::move(copy);
    own_[i] = true;
}

MaterialRef Renderer::material() {
    if (sharedMaterials_.empty()) return nullptr;
    MakeOwn(0);
    return sharedMaterials_[0];
}

void Renderer::SetMaterial(MaterialRef m) {
    SetSharedMaterial(std::move(m));
    // Slot 0 exists by now; the flag stops material() from copying m.
    own_[0] = true;
}

const std::vector<MaterialRef>& Renderer::materials() {
    for (size_t i = 0; i < sharedMaterials_.size(); ++i) MakeOwn(i);
    return sharedMaterials_;
}
