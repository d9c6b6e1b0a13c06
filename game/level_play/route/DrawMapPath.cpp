#include "game/level_play/route/DrawMapPath.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/render/LineRenderer.h"
#include "game/common/Publish.h"
#include "game/level_play/LevelManger.h"
#include "game/saved_progress/PrefsManager.h"
#include "sdk/nav/NavMeshAgent.h"

void DrawMapPath::Awake() {
    Publish::LastOneWins(instance, this);
    HoldAgentStill();
}

void DrawMapPath::HoldAgentStill() {
    if (!agent) agent = GetComponent<NavMeshAgent>();
    // The agent rides on the truck: it only lends its path, it must never walk the truck.
    if (NavMeshAgent* a = agent.get()) {
        a->ResetPath();
        a->isStopped = true;
        a->SetEnabled(false);
    }
}

void DrawMapPath::Start() {
    HoldAgentStill();  // also an agent added after this component
    if (LevelManger* manager = LevelManger::instance.get()) line = manager->lineRenderer;
    // Parking and free roam have no route to follow.
    if (!PrefsManager::Rules().showsRouteOnMap) gameObject().SetActive(false);
}

void DrawMapPath::Update() {
    counter += 1;
    if (!Target || drawOnce || !(counter > waitTime)) return;
    counter = 0;
    Walkable = 1 << NavMesh::GetAreaFromName("Walkable");
    NavMeshHit hit;
    if (world().Service<NavigationWorld>().SamplePosition(transform().position(), hit, kSampleDistance, Walkable)) {
        DrawPath();
    } else {
        // Off the mesh for a moment (airborne, in water): keep showing the last route.
        ShowCorners(aa, totalPositions);
    }
}

bool DrawMapPath::DrawPath() {
    GameObject* target = Target.get();
    if (!target) return false;
    world().Service<NavigationWorld>().CalculatePath(transform().position(), target->transform().position(),
                                                     Walkable, path);
    ShowCorners(path.corners, static_cast<int>(path.corners.size()));
    if (path.corners.empty()) return false;
    aa = path.corners;
    totalPositions = static_cast<int>(aa.size());
    return true;
}

void DrawMapPath::ShowCorners(const std::vector<Vector3>& corners, int count) {
    LineRenderer* l = line.get();
    if (!l) return;
    if (count < 0) count = 0;
    if (count > static_cast<int>(corners.size())) count = static_cast<int>(corners.size());
    l->SetPositions(std::vector<Vector3>(corners.begin(), corners.begin() + count));
}

void DrawMapPath::UpdateTarget(GameObject* NextTarget) { Target = NextTarget; }

void DrawMapPath::ResetTarget() { Target = &gameObject(); }

void DrawMapPath::SetDestinationAtFirst() {
    Walkable = 1 << NavMesh::GetAreaFromName("Walkable");
    DrawPath();
}
