#pragma once
// VehicleEffects: the truck's smoke, dust and spray, on the truck's object
// beside its VehicleController. Each frame it sets the emission rate of its
// particle systems from the drive: exhaust smoke from the stacks, thicker
// under the gas; dust behind the driven wheels while they roll on the ground,
// more with speed; spray where wheels run through water. It only reads the
// vehicle and writes the emitters (rates and the spray's height): it never
// touches physics or the game's random source, so headless runs stay the same.

#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class ParticleSystem;
class VehicleController;

class VehicleEffects : public Component {
public:
    struct WheelEmitter {
        Ref<ParticleSystem> system;
        /// The controller's wheel it follows.
        int wheel = 0;
    };
    std::vector<Ref<ParticleSystem>> exhaust;
    /// Behind driven wheels.
    std::vector<WheelEmitter> dust;
    /// At wheels, lifted to the water's surface while they are in it.
    std::vector<WheelEmitter> splash;

    /// Smoke particles per second at idle and added at full throttle.
    float exhaustIdleRate = 3, exhaustThrottleRate = 14;
    /// Dust per second per km/h above `dustMinKmh`, at most `dustMaxRate`.
    float dustPerKmh = 0.9f, dustMinKmh = 4, dustMaxRate = 45;
    /// Spray per second per km/h, at most `splashMaxRate`, from `splashMinKmh`.
    float splashPerKmh = 2.5f, splashMinKmh = 1.5f, splashMaxRate = 90;
    /// The water's surface (m, world). Left at -infinity, Start takes it from the level's "Lake" objects.
    float waterLevel = -std::numeric_limits<float>::infinity();

    void Start() override;
    void LateUpdate() override;

    /// A wheel's lowest point is below the water's surface.
    bool InWater(int wheel) const;

private:
    Ref<VehicleController> vehicle_;
};
