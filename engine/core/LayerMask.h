#pragma once
// Layer names and masks. Layers 0 to 31; a mask has bit n set for layer n.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class LayerMask {
public:
    static constexpr int kLayers = 32;
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
    static constexpr uint32_t Nothing = 0;

    /// Index of the layer called `name`, or -1.
    static int NameToLayer(std::string_view name);
    /// Name of layer `layer`, or "" when unnamed or out of range.
    static std::string LayerToName(int layer);
    /// Names a layer; the engine's own layers 0 to 7 cannot be renamed. False if refused.
    static bool SetLayerName(int layer, std::string name);
    /// Mask of the named layers; unknown names add nothing.
    template <class... Names>
    static uint32_t GetMask(Names... names) {
        uint32_t m = 0;
        ((m |= Bit(NameToLayer(names))), ...);
        return m;
    }
    static constexpr uint32_t Bit(int layer) {
        return layer >= 0 && layer < kLayers ? (1u << layer) : 0u;
    }
};
