#pragma once
// An icon on the mini-map for its object (the player, the route's next
// point, the destination). Only enabled items on active objects are shown.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

class MapItem : public Component {
public:
    /// Sprite name of the icon.
    std::string icon;
    Color color = Color::white;
    /// Icon size in map pixels.
    float size = 24;
    /// Turns with its object's heading (the player's arrow); fixed icons do not.
    bool rotateWithObject = false;
    /// Stays on the map's edge when outside its view instead of disappearing.
    bool clampToBorder = false;
    /// Drawn above items with lower values.
    int sortOrder = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// The enabled items on active objects of `world`, oldest first: the maps read
    /// them every frame, so they are kept as they switch on and off, not searched for.
    static std::vector<MapItem*> Live(const World& world);

private:
    static inline std::vector<MapItem*> live_;
    static inline uint64_t nextSerial_ = 0;
    /// Creation order, for a stable listing.
    uint64_t serial_ = nextSerial_++;
};
