/*
 * Drives a truck in a physics world and reads the audio source of its engine sound component after
 * each stretch of simulation. Pitch and volume have to follow speed and gas, drop with the
 * interior view, and return to idle when the truck is disabled.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/sound/ClipLibrary.h"
#include "game/vehicle/EngineSound.h"
#include "tests/sdk/vehicle/VehicleWorld.h"

namespace {

class EngineSoundTest : public VehicleWorldTest {
protected:
    EngineSound* Engine(VehicleController* truck) {
        // Asking for the service first makes sure the world has its clips before the component is
        // added and looks for the engine loop.
        w.Service<ClipLibrary>();
        GameObject* go = w.CreateGameObject("Engine", &truck->gameObject());
        return go->AddComponent<EngineSound>();
    }
};

}  // namespace

TEST_F(EngineSoundTest, TheNoteLoopsAndRisesWithSpeedAndGasAndIdlesWhenTheTruckIsHeld) {
    FlatGround();
    VehicleController* truck = Truck();
    EngineSound* engine = Engine(truck);
    AudioSource* source = engine->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    Simulate(0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name, ClipLibrary::EngineLoop);
    EXPECT_NEAR(source->pitch, engine->idlePitch, 0.02f);
    EXPECT_NEAR(source->volume, engine->idleVolume, 1e-4f);

    VehicleInput gas;
    gas.throttle = 1;
    Drive(truck, gas, 6);
    EXPECT_GT(source->pitch, engine->idlePitch + 0.1f);
    EXPECT_NEAR(source->volume, engine->fullVolume, 1e-4f);
    truck->interiorSound = true;
    // Short enough that speed and gas barely change, so the lower volume comes from the interior
    // factor.
    Simulate(0.05f);
    EXPECT_NEAR(source->volume, engine->fullVolume * engine->interiorFactor, 1e-4f);

    truck->SetEnabled(false);  // the finish line holds the truck: the engine idles
    Simulate(0.05f);
    // Idle has to be reached exactly, although the truck was at speed a moment ago: a disabled
    // truck counts as idle at once. The loop keeps playing.
    EXPECT_FLOAT_EQ(source->pitch, engine->idlePitch);
    EXPECT_TRUE(source->isPlaying());
}
