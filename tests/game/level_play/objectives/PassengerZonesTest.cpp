#include <gtest/gtest.h>

#include "game/level_play/objectives/Continue.h"
#include "game/level_play/objectives/ContinueEnd.h"
#include "game/level_play/route/DrawMapPath.h"
#include "sdk/constraints/LookAtConstraint.h"
#include "tests/game/level_play/LevelPlayScene.h"

namespace {

using namespace level_play_test;

// A passenger level: the pick-up 60 m ahead of the start, the drop-off (off
// until the passenger boards) 120 m ahead, each a trigger volume whose first
// child is its marker, with its own ring on the screen.
class PassengerZonesTest : public LevelPlayScene {
protected:
    static constexpr Vector3 kPickup{0, 0.6f, 60};
    static constexpr Vector3 kDropoff{0, 0.6f, 120};

    void SetUp() override {
        Choose("challange", 3);
        ui = MakeUi();
        GameObject* content = LevelContent("Level3", false);
        dropoff = PassengerZone(content, "PassengerDropoff", {0, 0, 120});
        dropoff->SetActive(false);
        pickup = PassengerZone(content, "PassengerPickup", {0, 0, 60});
        passenger = Object("Passenger", {3, 0, 60}, content);
        fadePicture = Object("FadeImage");
        fadePicture->SetActive(false);
        dropFade = Object("DropFade");
        dropFade->SetActive(false);
        afterDrop = Object("AfterDrop");
        afterDrop->SetActive(false);
        pickupRing = Ring("PickupRing");
        dropRing = Ring("DropRing");
        pickup->AddComponentWith<Continue>([&](Continue& c) {
            c.continueImage = pickupRing;
            c.FadeImage = fadePicture;
            c.controller = dropoff;
            c.pessanger = passenger;
        });
        dropoff->AddComponentWith<ContinueEnd>([&](ContinueEnd& c) {
            c.continueImage = dropRing;
            c.fade = dropFade;
            c.controller = afterDrop;
        });
        route = Object("Route")->AddComponent<DrawMapPath>();
        MakeManager({LevelContent("Level1", true), LevelContent("Level2", true), content});
        Frames(2);
        w.time().SetTimeScale(1);  // as closing the objective panel does
    }

    GameObject* PassengerZone(GameObject* parent, const std::string& name, Vector3 pos) {
        GameObject* zone = Object(name, pos, parent);
        Object(name + "Marker", pos, zone);
        zone->AddComponentWith<BoxCollider>([](BoxCollider& b) {
            b.SetSize({14, 8, 14});
            b.SetIsTrigger(true);
        });
        return zone;
    }
    Image* Ring(const std::string& name) {
        GameObject* go = Object(name);
        Image* ring = go->AddComponent<Image>();
        ring->SetFillAmount(0.5f);
        return ring;
    }
    GameObject* marker(GameObject* zone) const { return &zone->transform().GetChild(0)->gameObject(); }
    GameObject* arrowTarget() const {
        auto* look = manager->ArrowSelectedPlayer->GetComponent<LookAtConstraint>();
        return look && look->sourceCount() == 1 ? look->GetSource(0).sourceObject.get() : nullptr;
    }
    bool boarded() const { return !pickup->activeSelf(); }
    /// Drives the passenger on board: into the pick-up until its ring is full.
    void Board() {
        Teleport(kPickup);
        w.RunUntil([&] { return boarded(); }, 300);
        ASSERT_TRUE(boarded());
    }

    UIManagerObject* ui = nullptr;
    GameObject *pickup = nullptr, *dropoff = nullptr, *passenger = nullptr, *fadePicture = nullptr,
               *dropFade = nullptr, *afterDrop = nullptr;
    Image *pickupRing = nullptr, *dropRing = nullptr;
    DrawMapPath* route = nullptr;
};

TEST_F(PassengerZonesTest, PickUpRingFillsInAboutThreeSecondsThenSendsThePlayerToTheDropOff) {
    EXPECT_FALSE(pickupRing->gameObject().activeSelf());
    EXPECT_EQ(pickupRing->fillAmount(), 0.0f);
    Simulate(0.2f);
    EXPECT_TRUE(manager->ArrowSelectedPlayer->activeSelf());
    EXPECT_EQ(arrowTarget(), pickup);

    Teleport(kPickup);
    Simulate(3.2f);
    EXPECT_FALSE(boarded());
    EXPECT_TRUE(pickupRing->gameObject().activeSelf());
    EXPECT_FALSE(marker(pickup)->activeSelf());
    EXPECT_NEAR(pickupRing->fillAmount(), 0.95f, 0.02f);  // one fill per physics step, not one per collider
    Simulate(0.3f);
    ASSERT_TRUE(boarded());
    EXPECT_TRUE(dropoff->activeSelf());
    EXPECT_FALSE(passenger->activeSelf());
    EXPECT_FALSE(pickupRing->gameObject().activeSelf());
    EXPECT_TRUE(fadePicture->activeSelf());
    EXPECT_EQ(arrowTarget(), dropoff);
    EXPECT_EQ(route->Target.get(), dropoff);
    ASSERT_TRUE(ui->DialogShow->activeSelf());
    EXPECT_EQ(ui->DialogShow->transform().GetChild(0)->gameObject().GetComponent<Text>()->text,
              "Good ! now Go to Destination point to drop Pessanger");
    Simulate(3.1f);
    EXPECT_FALSE(fadePicture->activeSelf());
}

TEST_F(PassengerZonesTest, LeavingTheZoneEmptiesTheRingAndTheNextVisitStartsAgain) {
    Teleport(kPickup);
    Simulate(2.0f);
    ASSERT_GT(pickupRing->fillAmount(), 0.5f);
    Teleport(kStart);
    Frames(3);
    EXPECT_EQ(pickupRing->fillAmount(), 0.0f);
    EXPECT_FALSE(pickupRing->gameObject().activeSelf());
    EXPECT_TRUE(marker(pickup)->activeSelf());

    Teleport(kPickup);
    Simulate(3.2f);
    EXPECT_FALSE(boarded());
    Simulate(0.3f);
    EXPECT_TRUE(boarded());
}

TEST_F(PassengerZonesTest, DropOffCompletesTheLevelTwoSecondsAfterItsRingFills) {
    Board();
    Teleport(kDropoff);
    Simulate(3.2f);
    EXPECT_TRUE(dropRing->gameObject().activeSelf());
    EXPECT_FALSE(dropFade->activeSelf());
    w.RunUntil([&] { return dropFade->activeSelf(); }, 30);
    ASSERT_TRUE(dropFade->activeSelf());
    EXPECT_FALSE(dropRing->gameObject().activeSelf());

    Simulate(1.1f);
    EXPECT_TRUE(afterDrop->activeSelf());
    EXPECT_FALSE(ui->levelComplete);
    Simulate(1.0f);
    EXPECT_TRUE(ui->levelComplete);

    // The drop-off keeps the pick-up's rules: leaving brings its marker back, entering starts
    // the ring again, and the level, already won, completes once.
    w.time().SetTimeScale(1);
    Teleport(kStart);
    Frames(3);
    EXPECT_TRUE(marker(dropoff)->activeSelf());
    Teleport(kDropoff);
    Frames(3);
    EXPECT_TRUE(dropRing->gameObject().activeSelf());
    EXPECT_FALSE(marker(dropoff)->activeSelf());
}

TEST_F(PassengerZonesTest, ADropOffRefusedWhileAContinueOfferIsOpenCompletesOnceItCloses) {
    Board();
    Teleport(kDropoff);
    Simulate(1.0f);
    ui->ShowLevelFailAfter(1.5f, "Crashed");  // a crash beside the zone: the free continue is on its way
    ASSERT_TRUE(ui->isAnyPanel);
    Simulate(3.0f);
    EXPECT_FALSE(dropFade->activeSelf()) << "the screen refuses a completion while the offer is open";
    EXPECT_TRUE(dropRing->gameObject().activeSelf());
    EXPECT_EQ(dropRing->fillAmount(), 1.0f);  // the truck waiting in the zone keeps its full ring

    // Taken by video: the truck still stands in the zone and the drop-off goes through.
    ui->VideoContinue();
    ASSERT_TRUE(w.RunUntil([&] { return dropFade->activeSelf(); }, 5));
    Simulate(2.1f);
    EXPECT_TRUE(ui->levelComplete);
}

TEST_F(PassengerZonesTest, AfterAFreeContinueTheDropOffCompletesOnTheNextVisit) {
    Board();
    Teleport(kDropoff);
    Simulate(1.0f);
    ui->ShowLevelFailAfter(1.5f, "Crashed");
    Simulate(3.0f);
    ui->FreeContinue();  // back at the start: out of the zone
    Frames(3);
    EXPECT_FALSE(dropRing->gameObject().activeSelf());
    EXPECT_TRUE(marker(dropoff)->activeSelf());
    Teleport(kDropoff);
    Simulate(3.6f);
    EXPECT_TRUE(dropFade->activeSelf());
    Simulate(2.1f);
    EXPECT_TRUE(ui->levelComplete);
}

}  // namespace
