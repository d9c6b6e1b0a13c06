#pragma once
// How a vehicle's driving cameras frame it, as its content file gives it: the
// distance behind it and the height above it, alone and with one or two
// trailers (m). The follow camera keeps it whole; the orbit camera starts from it.

struct VehicleCameraDef {
    float distance = 9, height = 3.5f;
    float trailerDistance = 16, trailerHeight = 5.5f;
    float secondTrailerDistance = 25, secondTrailerHeight = 7.5f;

    bool operator==(const VehicleCameraDef&) const = default;
};
