#include "sdk/minimap/MapItem.h"

#include <algorithm>

#include "engine/core/World.h"

void MapItem::OnEnable() {
    if (std::find(live_.begin(), live_.end(), this) == live_.end()) live_.push_back(this);
}

// Runs on destruction too, so the list never holds a dead item.
void MapItem::OnDisable() { std::erase(live_, this); }

std::vector<MapItem*> MapItem::Live(const World& world) {
    std::vector<MapItem*> out;
    for (MapItem* item : live_)
        if (&item->world() == &world) out.push_back(item);
    std::sort(out.begin(), out.end(), [](const MapItem* a, const MapItem* b) { return a->serial_ < b->serial_; });
    return out;
}
