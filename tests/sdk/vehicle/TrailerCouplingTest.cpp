// Trailer coupling in a real world: events, snapping, a second trailer, and
// trailers that are destroyed or switched off while coupled.

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "tests/sdk/vehicle/VehicleWorld.h"

namespace {

// The uncoupled tanker stands where its nose reaches over the truck's tail, as a
// trailer backed onto does: the two touch until they are coupled.
class TrailerCouplingTest : public VehicleWorldTest {
protected:
    // The couplings member is constructed before this body runs, so events are counted from the
    // start. Each test begins uncoupled, with the tanker a child of the truck and placed 7 m
    // behind its origin. The 0.5 s is 25 frames of 0.02 s, in which both settle on the ground.
    TrailerCouplingTest() {
        FlatGround();
        truck = Truck();
        coupling = Coupling(truck);
        tanker = Tanker("Tanker", &truck->gameObject());
        Simulate(0.5f);
    }
    VehicleController* truck;
    TrailerCoupling* coupling;
    Trailer* tanker;
    // Subscribes to static events, so it counts what every coupling raises, including one on a
    // tanker that tows a second trailer.
    CouplingEvents couplings;
};

TEST_F(TrailerCouplingTest, AttachAndDetachRaiseOneEventEach) {
    EXPECT_FALSE(coupling->IsAttached());
    coupling->Detach();  // nothing coupled: nothing happens
    EXPECT_EQ(couplings.detached, 0);

    ASSERT_TRUE(coupling->Attach(*tanker));
    EXPECT_EQ(couplings.attached, 1);
    EXPECT_TRUE(coupling->IsAttached());
    EXPECT_EQ(coupling->attachedTrailer(), tanker);
    EXPECT_EQ(tanker->towedBy(), coupling);
    EXPECT_LT(HitchGap(*coupling, *tanker), 1e-3f);  // snapped onto the fifth wheel
    EXPECT_TRUE(coupling->Attach(*tanker));          // already coupled: no second event
    EXPECT_EQ(couplings.attached, 1);

    Simulate(1);
    EXPECT_LT(HitchGap(*coupling, *tanker), 0.02f);
    coupling->Detach();
    coupling->Detach();
    EXPECT_EQ(couplings.detached, 1);
    EXPECT_FALSE(coupling->IsAttached());
    EXPECT_FALSE(tanker->isCoupled());
    Simulate(1);
    EXPECT_TRUE(tanker->handbrakeApplied());  // left standing on its own brake
    EXPECT_EQ(couplings.attached, 1);
    EXPECT_EQ(couplings.detached, 1);
}

TEST_F(TrailerCouplingTest, TowsTheTankerWhereTheTruckGoes) {
    ASSERT_TRUE(coupling->Attach(*tanker));
    // Contacts from before the coupling must not keep pushing the two apart.
    Drive(truck, Gas(0.5f), 2);
    // An up.y of 0.999 allows a lean of about 2.6 degrees, so leftover contact forces that lift or
    // tip either body show here.
    EXPECT_GT(truck->transform().up().y, 0.999f);
    EXPECT_GT(tanker->transform().up().y, 0.999f);
    truck->speedLimit = 30;
    Drive(truck, Gas(1, 0.3f), 12);
    EXPECT_GT(tanker->speed(), 20.0f);
    EXPECT_LT(HitchGap(*coupling, *tanker), 0.05f);
    // The handbrake goes with the pedal because a brake held alone at a standstill selects reverse
    // and would drive the rig backwards.
    Drive(truck, Brake(1, true), 5);
    EXPECT_NEAR(tanker->speed(), 0.0f, 0.5f);
    EXPECT_TRUE(tanker->handbrakeApplied());
}

TEST_F(TrailerCouplingTest, SecondTrailerCouplesBehindTheFirstAndTows) {
    Trailer* second = Tanker("Tanker2", &tanker->gameObject());
    LogCapture log;
    EXPECT_FALSE(coupling->AttachSecond(*second));  // no first trailer yet
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "TrailerCoupling on 'Truck' cannot couple a second trailer: no first trailer is coupled"));

    ASSERT_TRUE(coupling->Attach(*tanker));
    ASSERT_TRUE(coupling->AttachSecond(*second));
    EXPECT_EQ(couplings.attached, 2);
    EXPECT_EQ(coupling->secondTrailer(), second);
    // Tanker() puts no TrailerCoupling on the object, yet one must be there now: it joins the
    // tanker to the second trailer, while the truck's own joins truck and tanker.
    TrailerCoupling* behind = tanker->GetComponent<TrailerCoupling>();
    ASSERT_NE(behind, nullptr);
    EXPECT_EQ(behind->attachPoint, tanker->attachPoint);

    // The second trailer starts well behind the origin, so the distance it is towed is measured
    // from here, not from zero. At 25 km/h, about 6.9 m/s, 15 s gives at most some 104 m; the 40 m
    // asked for leaves room for pulling away.
    const float z0 = second->transform().position().z;
    truck->speedLimit = 25;
    Drive(truck, Gas(), 15);
    EXPECT_GT(second->transform().position().z - z0, 40.0f);
    EXPECT_GT(second->speed(), 15.0f);
    EXPECT_LT(HitchGap(*coupling, *tanker), 0.05f);
    EXPECT_LT(HitchGap(*behind, *second), 0.05f);
    Drive(truck, Brake(1, true), 5);
    EXPECT_TRUE(second->handbrakeApplied());  // brakes pass down the chain
    EXPECT_NEAR(second->speed(), 0.0f, 0.5f);
}

TEST_F(TrailerCouplingTest, DestroyingACoupledTrailerDetachesOnce) {
    Trailer* second = Tanker("Tanker2", &tanker->gameObject());
    ASSERT_TRUE(coupling->Attach(*tanker));
    ASSERT_TRUE(coupling->AttachSecond(*second));
    Drive(truck, Gas(0.5f), 2);

    // The last trailer goes first, because it is a child of the tanker and would be destroyed
    // along with it.
    w.Destroy(&second->gameObject());
    Simulate(1);
    EXPECT_EQ(couplings.detached, 1);
    EXPECT_EQ(coupling->secondTrailer(), nullptr);
    EXPECT_TRUE(coupling->IsAttached());

    w.Destroy(&tanker->gameObject());
    Simulate(1);
    EXPECT_EQ(couplings.detached, 2);
    EXPECT_FALSE(coupling->IsAttached());
    Drive(truck, Gas(), 2);  // the truck drives on alone
    EXPECT_GT(truck->speed(), 5.0f);
}

TEST_F(TrailerCouplingTest, SwitchingTheTrailerOffDetachesAndItCouplesAgainWhenBack) {
    ASSERT_TRUE(coupling->Attach(*tanker));
    Drive(truck, Gas(0.5f), 2);
    tanker->gameObject().SetActive(false);
    EXPECT_FALSE(coupling->IsAttached());  // the joint went with the body
    Simulate(0.5f);
    EXPECT_EQ(couplings.detached, 1);
    Simulate(0.5f);
    EXPECT_EQ(couplings.detached, 1);

    tanker->gameObject().SetActive(true);
    // Switching the trailer back on does not restore the coupling; that takes a new Attach, which
    // raises the second attach event.
    EXPECT_FALSE(coupling->IsAttached());
    ASSERT_TRUE(coupling->Attach(*tanker));
    EXPECT_EQ(couplings.attached, 2);
    truck->speedLimit = 20;
    Drive(truck, Gas(), 6);
    EXPECT_GT(tanker->speed(), 10.0f);
    EXPECT_LT(HitchGap(*coupling, *tanker), 0.05f);
}

TEST_F(TrailerCouplingTest, TrailerSwitchedOffAndOnWithinAFrameCouplesAnew) {
    // The joint is gone before the coupling's next step could notice: Attach must
    // not take the stale coupling for a live one.
    ASSERT_TRUE(coupling->Attach(*tanker));
    Simulate(0.5f);
    tanker->gameObject().SetActive(false);
    tanker->gameObject().SetActive(true);
    ASSERT_TRUE(coupling->Attach(*tanker));
    // No frame has run since the trailer was switched off, so the detach event for the old
    // coupling must be out by the time Attach returns. Taking the stale coupling for a live one
    // would leave the counts at 0 and 1, as a repeated Attach on a coupled trailer does.
    EXPECT_EQ(couplings.detached, 1);
    EXPECT_EQ(couplings.attached, 2);
    EXPECT_TRUE(coupling->IsAttached());
    truck->speedLimit = 20;
    Drive(truck, Gas(), 6);
    EXPECT_GT(tanker->speed(), 10.0f);
    EXPECT_LT(HitchGap(*coupling, *tanker), 0.05f);
}

TEST_F(TrailerCouplingTest, DestroyingTheTruckDetachesEachTrailerOnce) {
    Trailer* second = Tanker("Tanker2", &tanker->gameObject());
    ASSERT_TRUE(coupling->Attach(*tanker));
    ASSERT_TRUE(coupling->AttachSecond(*second));
    Drive(truck, Gas(), 2);
    w.Destroy(&truck->gameObject());  // the trailers ride under it and go too
    Simulate(0.5f);
    EXPECT_EQ(couplings.detached, 2);
    // Bullet joints point at the bodies they connect, so one left in the world after its bodies
    // are gone would be read by the next step.
    EXPECT_EQ(physics.dynamics().getNumConstraints(), 0);
}

TEST_F(TrailerCouplingTest, SwitchingTheTruckOffDetachesAndItTowsAgainWhenBack) {
    ASSERT_TRUE(coupling->Attach(*tanker));
    Drive(truck, Gas(0.5f), 2);
    truck->gameObject().SetActive(false);  // flight sections switch the truck off
    // Checked before any frame runs: the event comes with the switch itself. The tanker is a child
    // of the truck and is switched off with it.
    EXPECT_EQ(couplings.detached, 1);
    Simulate(1);
    truck->gameObject().SetActive(true);
    truck->rigidbody()->SetVelocity(Vector3::zero);
    ASSERT_TRUE(coupling->Attach(*tanker));
    truck->speedLimit = 20;
    Drive(truck, Gas(), 6);
    EXPECT_GT(truck->speed(), 15.0f);
    EXPECT_GT(tanker->speed(), 15.0f);
    EXPECT_LT(HitchGap(*coupling, *tanker), 0.05f);
}

TEST_F(TrailerCouplingTest, RigHeldKinematicAndReleasedDrivesOnCoupled) {
    // Refinery and security-gate sequences freeze truck and tanker in place, then let go.
    LogCapture log;
    ASSERT_TRUE(coupling->Attach(*tanker));
    Drive(truck, Gas(0.5f), 3);
    // Input lasts until the next SetInput, so the gas from Drive would otherwise stay on while the
    // rig is held.
    truck->SetInput({});
    // Each vehicle has its own body, so both must be made kinematic; only then does moving the
    // truck's transform carry the tanker along as its child without the simulation moving either.
    for (Rigidbody* rb : {truck->rigidbody(), tanker->rigidbody()}) rb->SetIsKinematic(true);
    truck->transform().SetPositionAndRotation({10, 0.6f, 40}, Quaternion::Euler(0, 45, 0));
    Simulate(2);
    EXPECT_LT(HitchGap(*coupling, *tanker), 0.01f);  // the tanker rides under the truck's object
    for (int i = 0; i < truck->wheelCount(); ++i)  // the wheels still stand on the ground
        EXPECT_NEAR(truck->WheelPose(i).position.y, truck->settings().wheels[size_t(i)].radius, 0.1f) << i;
    EXPECT_TRUE(std::isfinite(truck->wheels()->SuspensionForce()));  // held, not sprung
    for (Rigidbody* rb : {truck->rigidbody(), tanker->rigidbody()}) {
        // Velocity is cleared once the body is dynamic again, so neither the earlier drive nor the
        // jump to the new place carries over into the release.
        rb->SetIsKinematic(false);
        rb->SetVelocity(Vector3::zero);
    }
    truck->speedLimit = 20;
    Drive(truck, Gas(), 6);
    EXPECT_GT(truck->speed(), 15.0f);
    EXPECT_GT(tanker->speed(), 15.0f);
    EXPECT_LT(HitchGap(*coupling, *tanker), 0.05f);
    EXPECT_EQ(couplings.detached, 0);
    EXPECT_NEAR(Heading(tanker->transform()), 45.0f, 5.0f);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();  // no body needed putting back
}

TEST_F(TrailerCouplingTest, SwitchingTheCouplingOffDetaches) {
    ASSERT_TRUE(coupling->Attach(*tanker));
    coupling->SetEnabled(false);
    EXPECT_EQ(couplings.detached, 1);
    EXPECT_FALSE(tanker->isCoupled());
    LogCapture log;
    EXPECT_FALSE(coupling->Attach(*tanker));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "TrailerCoupling on 'Truck' cannot couple 'Tanker': the coupling is switched off"));
    coupling->SetEnabled(true);
    EXPECT_TRUE(coupling->Attach(*tanker));
    EXPECT_EQ(couplings.attached, 2);
}

TEST_F(TrailerCouplingTest, RefusesWhatCannotBeCoupled) {
    Trailer* second = Tanker("Tanker2", &tanker->gameObject());
    ASSERT_TRUE(coupling->Attach(*tanker));
    ASSERT_TRUE(coupling->AttachSecond(*second));
    GameObject* crate = Object("Crate", {30, 1, 0});
    // With no parent the tanker is made at the origin, where the truck stands. It is moved and
    // switched off before any frame runs, so it never touches the rig.
    Trailer* parked = Tanker("Parked", nullptr);
    parked->transform().SetPosition({-30, 0.6f, 0});
    parked->gameObject().SetActive(false);
    const int attached = couplings.attached, detached = couplings.detached;

    LogCapture log;
    EXPECT_FALSE(coupling->AttachTrailer(crate));
    EXPECT_FALSE(coupling->AttachTrailer(nullptr));
    EXPECT_FALSE(coupling->Attach(*parked));
    // The second trailer's own coupling may not take the first: a loop.
    TrailerCoupling* last = second->gameObject().AddComponent<TrailerCoupling>();
    EXPECT_FALSE(last->Attach(*tanker));
    // The whole list is compared, in order, so each refusal must log exactly one line and nothing
    // else may be logged.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "TrailerCoupling on 'Truck': 'Crate' has no Trailer to couple",
                               "TrailerCoupling on 'Truck': 'null' has no Trailer to couple",
                               "TrailerCoupling on 'Truck' cannot couple 'Parked': the trailer's body is not in the "
                               "physics world",
                               "TrailerCoupling on 'Tanker2' cannot couple 'Tanker': it tows this coupling's own "
                               "vehicle",
                           }));
    EXPECT_EQ(couplings.attached, attached);
    EXPECT_EQ(couplings.detached, detached);
    EXPECT_EQ(coupling->secondTrailer(), second);
}

TEST_F(TrailerCouplingTest, MovingTheTruckCentreOfMassKeepsTheHitchOnItsPoints) {
    ASSERT_TRUE(coupling->Attach(*tanker));
    Simulate(0.5f);
    VehicleSettings heavy = truck->settings();
    // Bullet places joint pivots relative to a body's centre of mass. Moving the centre while
    // coupled therefore shifts a pivot that is not adjusted, and HitchGap would show the shift as
    // a gap.
    heavy.centreOfMassOffset = {0, 0.3f, 0.8f};
    truck->Apply(heavy);
    truck->speedLimit = 20;
    Drive(truck, Gas(), 6);
    EXPECT_LT(HitchGap(*coupling, *tanker), 0.05f);
    EXPECT_GT(tanker->speed(), 10.0f);
    EXPECT_EQ(couplings.detached, 0);
}

}  // namespace
