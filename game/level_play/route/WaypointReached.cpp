#include "game/level_play/route/WaypointReached.h"

#include "engine/physics/Collider.h"
#include "game/common/SceneNames.h"
#include "sdk/nav/NavMeshAgent.h"

void WaypointReached::Start() { enemy = world().FindWithTag(Tags::Enemy); }

void WaypointReached::OnTriggerEnter(Collider& other) {
    GameObject& entering = other.gameObject();
    if (!entering.CompareTag(Tags::Enemy)) return;
    GameObject* next = nextDestination.get();
    if (!next) return;
    // The collider may sit on a child of the enemy that carries the agent.
    if (NavMeshAgent* chaser = entering.GetComponentInParent<NavMeshAgent>())
        chaser->SetDestination(next->transform().position());
}
