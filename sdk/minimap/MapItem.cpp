#include "sdk/minimap/MapItem.h"

#include <algorithm>

#include "engine/core/World.h"

void MapItem::OnEnable() {
    // Kept in creation order as items come and go, so the maps read it as it stands.
    const auto at = std::lower_bound(live_.begin(), live_.end(), this,
                                     [](const MapItem* a, const MapItem* b) { return a->serial_ < b->serial_; });
    if (at == live_.end() || *at != this) live_.insert(at, this);
}

// Runs on destruction too, so the list never holds a dead item.
void MapItem::OnDisable() { std::erase(live_, this); }

std::vector<MapItem*> MapItem::Live(const World& world) {
    std::vector<MapItem*> out;
    for (MapItem* item : live_)
        if (&item->world() == &world) out.push_back(item);
    return out;
}
