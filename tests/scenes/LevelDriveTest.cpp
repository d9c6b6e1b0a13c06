// Objective levels can be finished by driving: a simple pure-pursuit driver
// follows the road from the start marker to "Finish" (through the coupling zone
// where the level starts without the tanker) and must arrive within levelTime.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/ScopedPrefStore.h"
#include "game/level_play/Checkpoint.h"
#include "game/level_play/CheckpointController.h"
#include "game/level_play/LevelManger.h"
#include "game/level_play/TriggerObject.h"
#include "game/saved_progress/PrefsManager.h"
#include "scenes/GameplayScene.h"
#include "scenes/LevelContent.h"
#include "sdk/vehicle/MobileInputManager.h"
#include "sdk/vehicle/TrailerCoupling.h"
#include "sdk/vehicle/VehicleController.h"

namespace {

float Heading(Vector3 v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

/// Road points from the one nearest `from` to the one nearest `to`.
std::vector<Vector2> RoadBetween(const std::vector<Vector2>& road, Vector3 from, Vector3 to) {
    auto nearest = [&](Vector3 p) {
        size_t best = 0;
        float bestD = 1e30f;
        for (size_t i = 0; i < road.size(); ++i) {
            const float d = std::hypot(road[i].x - p.x, road[i].y - p.z);
            if (d < bestD) bestD = d, best = i;
        }
        return best;
    };
    const size_t a = nearest(from), b = nearest(to);
    std::vector<Vector2> out;
    for (size_t i = a; i <= b; ++i) out.push_back(road[i]);
    out.push_back({to.x, to.z});
    return out;
}

struct DriveResult {
    bool finished = false;
    float seconds = 0;
    float levelTime = 0;
    bool respawned = false;
};

DriveResult DriveLevel(int number) {
    ScopedPrefStore prefs;
    PrefsManager::SetGameMode(kModeChallange);
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetCurrentLevel(number);
    PrefsManager::SetSelectedPlayerValue(0);
    World w;
    w.simulatedClock()->SetFrameStep(0.02);
    const GameplayScene scene = BuildGamePlayOffroad(w);
    const LevelContent* lc = scene.AllLevelContent[size_t(number - 1)]->GetComponent<LevelContent>();
    const std::vector<Vector2> path = RoadBetween(scene.offRoadTerrain->def().roads[0].points,
                                                  lc->playerposition->transform().position(),
                                                  lc->finish->transform().position());
    MobileInputManager& input = w.Service<MobileInputManager>();
    DriveResult r;
    r.levelTime = lc->def.properties.levelTime;
    size_t next = 0;
    // The zone goes once its ring is full; remember where it was.
    const bool hasZone = lc->attach.get() != nullptr;
    const Vector3 zone = hasZone ? lc->attach->transform().position() : Vector3::zero;
    const int frames = int(r.levelTime / 0.02f);
    for (int f = 0; f < frames; ++f) {
        GameObject* truck = scene.levelManger->selectPlayer.get();
        if (!truck) break;
        TriggerObject* triggers = truck->GetComponent<TriggerObject>();
        if (triggers->isStop) {
            r.finished = true;
            r.seconds = f * 0.02f;
            break;
        }
        // Once, after a checkpoint was passed: a respawn there must face along the road.
        const CheckpointController* chain = CheckpointController::instance.get();
        if (!r.respawned && chain && chain->CheckpointId >= 1 && truck->activeInHierarchy()) {
            r.respawned = true;
            scene.levelManger->RespawnNow();
            const Transform& cp = chain->CheckpointsList[size_t(chain->CheckpointId - 1)]->transform();
            EXPECT_LT(Vector3::Distance(truck->transform().position(), cp.position()), 0.1f);
            size_t i = 0;
            float best = 1e30f;
            for (size_t k = 0; k + 1 < path.size(); ++k) {
                const float d = std::hypot(path[k].x - cp.position().x, path[k].y - cp.position().z);
                if (d < best) best = d, i = k;
            }
            const Vector3 along{path[i + 1].x - path[i].x, 0, path[i + 1].y - path[i].y};
            EXPECT_LT(std::fabs(Mathf::DeltaAngle(Heading(truck->transform().forward()), Heading(along))), 30.0f)
                << "respawned facing off the road";
        }
        VehicleInput in;
        const Vector3 pos = truck->transform().position();
        // Without the tanker, stop in the coupling zone until the cut-scene has coupled it.
        const bool coupling = hasZone && !truck->GetComponent<TrailerCoupling>()->IsAttached();
        const VehicleController* vc = truck->GetComponent<VehicleController>();
        if (coupling && Vector3::Distance(pos, zone) < 4.0f) {
            in.brake = 1;
        } else if (truck->activeInHierarchy()) {
            while (next + 1 < path.size() && std::hypot(path[next].x - pos.x, path[next].y - pos.z) < 14.0f) ++next;
            const Vector3 to{path[next].x - pos.x, 0, path[next].y - pos.z};
            const float err = Mathf::DeltaAngle(Heading(truck->transform().forward()), Heading(to));
            in.steer = Mathf::Clamp(err / 25.0f, -1.0f, 1.0f);
            const float target = coupling && Vector3::Distance(pos, zone) < 25.0f ? 8.0f
                                 : std::fabs(err) > 20 ? 18.0f : 32.0f;
            const float speed = vc->speed();
            in.throttle = Mathf::Clamp((target - speed) / 6.0f, 0.0f, 1.0f);
            in.brake = speed > target + 4 ? 0.5f : 0.0f;
        }
        input.SetInput(in);
        w.Step();
    }
    return r;
}

}  // namespace

// Every objective level, start to "Finish", by a plain driver steering along the checkpoints.
TEST(LevelDrive, ObjectiveLevelsCanBeFinishedInTime) {
    for (int number = 1; number <= kChallangeLevels; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        const DriveResult r = DriveLevel(number);
        EXPECT_TRUE(r.finished) << "not at the destination after " << r.levelTime << " s";
        EXPECT_TRUE(r.respawned) << "the checkpoint chain never moved on";
        if (r.finished) {
            EXPECT_LT(r.seconds, r.levelTime * 0.8f) << "arrived with too little time to spare";
        }
    }
}
