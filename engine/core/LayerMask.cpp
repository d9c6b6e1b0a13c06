/*
 * Keeps one table of layer names for the whole program and searches it by name or index. The table
 * fills itself on first use, and afterwards only SetLayerName changes it.
 */
#include "engine/core/LayerMask.h"

namespace {
std::array<std::string, LayerMask::kLayers>& Names() {
    static std::array<std::string, LayerMask::kLayers> names = [] {
        std::array<std::string, LayerMask::kLayers> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        // The game's own layers, named from the start so an early NameToLayer finds them.
        n[8] = "Ground";
        n[9] = "Vehicle";
        return n;
    }();
    return names;
}
constexpr int kReservedLayers = 8;
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match layer 3 in
    // the starting table.
    if (name.empty()) return -1;
    const auto& n = Names();
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < kLayers; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayers) return {};
    return Names()[static_cast<size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < kReservedLayers || layer >= kLayers) return false;
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}
