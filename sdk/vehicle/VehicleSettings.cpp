/*
 * Fills in the two stock vehicles, adding their wheels axle by axle.
 */
#include "sdk/vehicle/VehicleSettings.h"

void VehicleSettings::AddAxle(float z, float halfTrack, bool steered, bool driven, const WheelSettings& base) {
    // Left wheel first: the truck's front axle becomes wheel 0 at x -1.05 and wheel 1 at x 1.05.
    // WheeledBody pairs anti-roll wheels by the sign of x, so halfTrack must be positive.
    for (float side : {-1.0f, 1.0f}) {
        WheelSettings w = base;
        w.position = {side * halfTrack, 0.35f, z};
        w.steered = steered;
        w.driven = driven;
        wheels.push_back(w);
    }
}

VehicleSettings VehicleSettings::DefaultTruck() {
    VehicleSettings s;
    s.name = "truck";
    WheelSettings base;
    s.AddAxle(2.6f, 1.05f, true, false, base);
    // Four driven wheels share engineTorque, at most 26000 / 4 = 6500 N·m each before nitro.
    s.AddAxle(-1.3f, 1.05f, false, true, base);
    s.AddAxle(-2.7f, 1.05f, false, true, base);
    return s;
}

VehicleSettings VehicleSettings::DefaultTanker() {
    VehicleSettings s;
    s.name = "tanker";
    s.mass = 7500.0f;
    s.engineTorque = 0;
    s.torqueCurve.clear();
    s.brakeTorque = 8000.0f;
    s.handbrakeTorque = 12000.0f;
    s.downforce = 10.0f;
    s.dragArea = 2.0f;
    WheelSettings base;
    base.stiffness = 160000.0f;
    base.dampingCompression = 18000.0f;
    base.dampingRelaxation = 25000.0f;
    s.AddAxle(-2.9f, 1.0f, false, false, base);
    s.AddAxle(-4.3f, 1.0f, false, false, base);
    return s;
}
