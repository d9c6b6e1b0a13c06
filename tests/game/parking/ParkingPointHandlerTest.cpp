/*
 * Checks what follows when the player's truck enters the parking spot: it freezes, the end camera
 * takes over, and the completion screen opens about four seconds later. The fixture adds the spot,
 * arrows and confetti through the callback of ParkingScene::Load(), so they exist before the level
 * manager is made. Each test calls Load() first, since the fixture's pointers are null until then.
 */
#include "game/parking/ParkingPointHandler.h"

#include "tests/game/parking/ParkingScene.h"

namespace {

using namespace parking_test;

constexpr Vector3 kSpot{0, 3, 40};

class ParkingPointHandlerTest : public ParkingScene {
protected:
    void Load() {
        ParkingScene::Load([&](GameObject* content) {
            spot = Volume("ParkingSpot", kSpot, {6, 6, 6}, content);
            // With the spot turned 90 degrees, an end camera left unrotated would fail the angle
            // check.
            spot->transform().SetRotation(Quaternion::Euler(0, 90, 0));
            arrows = Object("Arrows", kSpot, content);
            confetti = Object("Confetti", kSpot, content);
            confetti->SetActive(false);
            handler = spot->AddComponentWith<ParkingPointHandler>([&](ParkingPointHandler& h) {
                h.arrows = arrows;
                h.confetti = confetti;
            });
        });
    }
    GameObject *spot = nullptr, *arrows = nullptr, *confetti = nullptr;
    ParkingPointHandler* handler = nullptr;
};

TEST_F(ParkingPointHandlerTest, ArrivingFreezesTheTruckAtOnceAndShowsTheCompletionScreenFourSecondsLater) {
    Load();
    Frames(5);
    EXPECT_FALSE(Frozen());
    Teleport({0, 0.6f, 40});
    ASSERT_TRUE(w.RunUntil([&] { return confetti->activeSelf(); }, 5));
    EXPECT_TRUE(Frozen());
    EXPECT_FALSE(arrows->activeSelf());
    EXPECT_FALSE(driveCamera->activeSelf());
    ASSERT_TRUE(endCamera->activeSelf());
    EXPECT_LT(Vector3::Distance(endCamera->transform().position(), kSpot), 1e-4f);
    EXPECT_LT(Quaternion::Angle(endCamera->transform().rotation(), spot->transform().rotation()), 0.01f);
    ASSERT_EQ(look->sourceCount(), 1);
    EXPECT_EQ(look->GetSource(0).sourceTransform(), &truck()->transform());
    EXPECT_EQ(look->GetSource(0).weight, 1.0f);

    const Vector3 stopped = truck()->transform().position();
    // The two waits bracket the 4 s delay: no screen after 3.9 s, and an open one by 4.1 s.
    Simulate(3.9f);
    EXPECT_FALSE(ui->levelComplete) << "the completion screen waits 4 s";
    EXPECT_LT(Vector3::Distance(truck()->transform().position(), stopped), 1e-4f) << "the truck stays where it stopped";
    Simulate(0.2f);
    EXPECT_TRUE(ui->levelComplete);
    EXPECT_FALSE(ui->levelFailed);
}

TEST_F(ParkingPointHandlerTest, OnlyThePlayerArrives) {
    Load();
    // The crate starts inside the spot, which spans y 0 to 6 and z 37 to 43, so being in the
    // volume is not enough to arrive.
    GameObject* crate = Object("Crate", {0, 0.6f, 40});
    crate->AddComponent<Rigidbody>();
    crate->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({1, 1, 1}); });
    Simulate(5);
    EXPECT_TRUE(arrows->activeSelf());
    EXPECT_FALSE(confetti->activeSelf());
    EXPECT_FALSE(Frozen());
    EXPECT_FALSE(ui->levelComplete);
}

TEST_F(ParkingPointHandlerTest, ValidateNamesTheArrowsAndTheConfetti) {
    Load();
    std::vector<std::string> missing;
    handler->Validate(missing);
    EXPECT_TRUE(missing.empty());
    ParkingPointHandler bare;
    bare.Validate(missing);
    EXPECT_EQ(missing, (std::vector<std::string>{"arrows", "confetti"}));
}

}  // namespace
