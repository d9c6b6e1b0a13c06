// The level pieces as the gameplay scene builds them: drawn parts never
// collide and share one mesh per kind, gates point on along the route, coins
// spin without moving their triggers, and in a played level the mini-map shows
// only what is ahead while the destination celebrates the win.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/level_play/LevelManger.h"
#include "game/saved_progress/PrefsManager.h"
#include "game/scenery/Spinner.h"
#include "scenes/GameplayScene.h"
#include "scenes/LevelContent.h"
#include "sdk/minimap/MapItem.h"
#include "tests/scenes/AutopilotRun.h"

namespace {

// Two kinds of check sit here. The fixture tests build the gameplay scene without a level manager
// and read the object tree as built, finding parts by child name through MeshOf and Find; of
// these, only the coin test lets simulated time pass. The last test leaves the fixture aside: it
// plays one level on autopilot, samples the mini-map icons after each frame, and inspects the
// level's finish once the run has ended. Walk visits an object before its children and goes by
// transforms alone.
void Walk(GameObject* go, const std::function<void(GameObject*)>& visit) {
    visit(go);
    for (int i = 0; i < go->transform().childCount(); ++i) Walk(&go->transform().GetChild(i)->gameObject(), visit);
}

// Looks at the object at the path and below it, and gives the mesh of a single filter, so a part
// with several meshes is compared by one of them. A missing path and a part without a filter both
// give null.
MeshRef MeshOf(GameObject* go, const char* path) {
    const Transform* t = go->transform().Find(path);
    if (!t) return nullptr;
    const MeshFilter* f = t->gameObject().GetComponentInChildren<MeshFilter>(true);
    return f ? f->sharedMesh : nullptr;
}

int LiveIcons(const World& w, const std::string& icon) {
    int n = 0;
    for (const MapItem* item : MapItem::Live(w)) n += item->icon == icon;
    return n;
}

// Member order matters: the scene is built from w, so w must be declared before it, and prefs
// comes first so that it outlives both. The constructor body runs after the members are built, so
// the 0.02 s frame step applies to the frames a test runs, not to the building of the scene.
class LevelPiecesTest : public ::testing::Test {
protected:
    LevelPiecesTest() { w.simulatedClock()->SetFrameStep(0.02); }
    ScopedPrefStore prefs;
    World w;
    GameplayScene scene = BuildGamePlayOffroad(w, {.levelManager = false});
};

}  // namespace

TEST_F(LevelPiecesTest, DrawnPartsNeverCollideAndEachKindSharesItsMeshes) {
    // A copy of the list, so that the free-mode content can be added without changing the scene's
    // own levels.
    std::vector<GameObject*> contents = scene.AllLevelContent;
    contents.push_back(scene.freemode);
    for (GameObject* content : contents)
        Walk(content, [&](GameObject* go) {
            // Only an object that draws is held to this. A trigger may still sit on an undrawn
            // parent, as a coin's box sits above its Spin disc.
            if (go->GetComponent<MeshRenderer>()) {
                EXPECT_EQ(go->GetComponent<Collider>(), nullptr) << content->name << ": " << go->name << " collides";
            }
        });
    // Levels 4 and 7 each have a station, levels 1 and 2 checkpoints and coins.
    const LevelContent* a = scene.AllLevelContent[3]->GetComponent<LevelContent>();
    const LevelContent* b = scene.AllLevelContent[6]->GetComponent<LevelContent>();
    ASSERT_FALSE(a->stations.empty());
    ASSERT_FALSE(b->stations.empty());
    // Two missing parts would both give null and compare equal, so the building is shown to exist
    // before the two stations are compared.
    ASSERT_NE(MeshOf(a->stations[0].get(), "StationBuilding"), nullptr);
    EXPECT_EQ(MeshOf(a->stations[0].get(), "StationBuilding"), MeshOf(b->stations[0].get(), "StationBuilding"));
    EXPECT_EQ(MeshOf(a->stations[0].get(), "FillingArm"), MeshOf(b->stations[0].get(), "FillingArm"));
    const LevelContent* one = scene.AllLevelContent[0]->GetComponent<LevelContent>();
    const LevelContent* two = scene.AllLevelContent[1]->GetComponent<LevelContent>();
    EXPECT_EQ(MeshOf(one->checkpoints[0].get(), "Gate"), MeshOf(two->checkpoints[0].get(), "Gate"));
    ASSERT_NE(one->coins.get(), nullptr);
    EXPECT_EQ(MeshOf(&one->coins->transform().GetChild(0)->gameObject(), "Spin"),
              MeshOf(&two->coins->transform().GetChild(0)->gameObject(), "Spin"));
}

TEST_F(LevelPiecesTest, EachGateArrowPointsOnToWhatFollowsIt) {
    for (GameObject* content : scene.AllLevelContent) {
        const LevelContent* lc = content->GetComponent<LevelContent>();
        // Written as i + 1 < size because size is unsigned: size - 1 would wrap round on a level
        // without checkpoints.
        for (size_t i = 0; i + 1 < lc->checkpoints.size(); ++i) {
            const Transform& from = lc->checkpoints[i]->transform();
            Vector3 way = lc->checkpoints[i + 1]->transform().position() - from.position();
            // Height is dropped from both vectors, so a gate on a slope is judged by its heading
            // alone.
            way.y = 0;
            const Transform* arrow = from.Find("Arrow");
            ASSERT_NE(arrow, nullptr) << content->name;
            Vector3 pointing = arrow->forward();
            pointing.y = 0;
            // The dot of two unit vectors is the cosine of the angle between them, so 0.999 allows
            // about 2.6 degrees. The message counts gates from 1: checkpoints[0] is reported as
            // gate 1.
            EXPECT_GT(Vector3::Dot(pointing.normalized(), way.normalized()), 0.999f) << content->name << " gate " << i + 1;
        }
        // The last gate points at the destination when that is what the chain leads to.
        if (lc->finish && !lc->checkpoints.empty()) {
            const Transform& last = lc->checkpoints.back()->transform();
            Vector3 way = lc->finish->transform().position() - last.position();
            way.y = 0;
            Vector3 pointing = last.Find("Arrow")->forward();
            pointing.y = 0;
            EXPECT_GT(Vector3::Dot(pointing.normalized(), way.normalized()), 0.999f) << content->name << " last gate";
        }
    }
}

TEST_F(LevelPiecesTest, CoinsSpinTheirDiscsAndLeaveTheirTriggersWhereTheyWere) {
    scene.freemode->SetActive(true);
    scene.AllCoins->SetActive(true);
    GameObject* coin = &scene.AllCoins->transform().GetChild(0)->gameObject();
    const Vector3 at = coin->transform().position();
    const Quaternion turn = coin->transform().rotation();
    const Vector3 size = coin->GetComponent<BoxCollider>()->size();
    GameObject* disc = &coin->transform().Find("Spin")->gameObject();
    ASSERT_NE(disc->GetComponent<Spinner>(), nullptr);
    const Quaternion discBefore = disc->transform().rotation();
    // Half a second at 0.02 s a frame is about 25 frames of spinning.
    w.RunFor(0.5);
    // The dot of two rotations is the cosine of half the angle between them: below 0.99 means the
    // disc now stands more than about 16 degrees from where it began.
    EXPECT_LT(Quaternion::Dot(disc->transform().rotation(), discBefore), 0.99f) << "the disc turns";
    // Compared exactly, with no tolerance, so even a slight drift of the coin's own transform or
    // box fails.
    EXPECT_EQ(coin->transform().position(), at);
    EXPECT_EQ(coin->transform().rotation(), turn);
    EXPECT_EQ(coin->GetComponent<BoxCollider>()->size(), size);
}

// Level 11: coupling, six checkpoints with a station between the third and fourth, then the destination.
TEST(LevelPiecesPlay, TheMapShowsOneCheckpointAtATimeThenTheDestinationWhichThrowsConfettiOnTheWin) {
    ScopedPrefStore prefs;
    // Set before the run is constructed, so that the level starts with this progress already
    // stored.
    PrefsManager::SetLevelLocking(11);
    AutopilotRun run(11);
    ASSERT_TRUE(run.Started());
    int mostCheckpoints = 0, bothAtOnce = 0, framesWithDestination = 0;
    bool stationShown = false;
    while (run.Frame()) {
        const int checkpoints = LiveIcons(run.world, "map-checkpoint");
        const int destinations = LiveIcons(run.world, "map-destination");
        mostCheckpoints = std::max(mostCheckpoints, checkpoints);
        // Each comparison adds 0 or 1, so this counts the frames that break the rule. The end
        // state alone could not show a brief overlap.
        bothAtOnce += checkpoints > 0 && destinations > 0;
        framesWithDestination += destinations > 0;
        stationShown |= LiveIcons(run.world, "map-station") > 0;
    }
    const RunResult r = run.runner.Result();
    // Asserted first, because the tallies of a run that stopped early would say nothing about the
    // map; the events are printed to show how far it got.
    ASSERT_EQ(r.result, "complete") << Joined(r.events);
    // Exactly 1 says two things: a checkpoint was shown at some time, and no sampled frame had
    // two.
    EXPECT_EQ(mostCheckpoints, 1);
    EXPECT_EQ(bothAtOnce, 0);
    // Without this, a destination that never appeared would satisfy the overlap check above.
    EXPECT_GT(framesWithDestination, 0);
    EXPECT_TRUE(stationShown);
    EXPECT_EQ(LiveIcons(run.world, "map-station"), 0) << "a filled station leaves the map";

    LevelManger* manager = LevelManger::instance.get();
    ASSERT_NE(manager, nullptr);
    // The list counts from 0, so level 11 is at index 10.
    const LevelContent* lc = manager->AllLevelContent[10]->GetComponent<LevelContent>();
    const Transform* effect = lc->finish->transform().Find("FinishEffect");
    ASSERT_NE(effect, nullptr);
    // Active in the hierarchy, not just on itself: a switched-off parent would hide the effect
    // too.
    EXPECT_TRUE(effect->gameObject().activeInHierarchy());
    const ParticleSystem* confetti = effect->gameObject().GetComponent<ParticleSystem>();
    ASSERT_NE(confetti, nullptr);
    EXPECT_GT(confetti->particleCount(), 0);
}
