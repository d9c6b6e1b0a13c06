#pragma once
// The mini-map's route: a line along walkable ground from the truck to the
// current target (the active checkpoint, the final point, a drop-off),
// recomputed every `waitTime` frames. It sits on the player's truck, so its
// navigation agent only lends its path object and is never allowed to walk.

#include <vector>

#include "engine/core/Core.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

class LineRenderer;
class NavMeshAgent;

class DrawMapPath : public Component {
public:
    /// The live route (last one wins, lives with its scene).
    static inline Ref<DrawMapPath> instance;

    /// Where the route leads; nothing is drawn without one.
    Ref<GameObject> Target;
    /// LevelManger's lineRenderer, taken at the first frame.
    Ref<LineRenderer> line;
    /// Source of the path object; held still (it sits on the truck).
    Ref<NavMeshAgent> agent;
    /// The last computed path.
    NavMeshPath path;
    /// Area mask of the navigation area "Walkable".
    int Walkable = 0;

    void Validate(std::vector<std::string>& missing) const override { Require(missing, "agent", agent); }
    /// Corners of the last path that had any, re-shown when sampling fails.
    std::vector<Vector3> aa;
    int totalPositions = 0;
    /// Frames between recomputations (scene value).
    float waitTime = 0;
    /// Stops recomputation while set.
    bool drawOnce = false;
    /// Frames since the last recomputation.
    float counter = 0;

    /// Metres around its own position in which the nav mesh is sampled.
    static constexpr float kSampleDistance = 2.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Points the route at `NextTarget`.
    void UpdateTarget(GameObject* NextTarget);
    /// Points the route at its own object (an empty route).
    void ResetTarget();
    /// Computes and shows the path at once, without sampling.
    void SetDestinationAtFirst();

private:
    /// Stops and disables the agent so it can never move the truck.
    void HoldAgentStill();
    /// Computes the path to Target into `path` and shows its corners; true when it has any.
    bool DrawPath();
    void ShowCorners(const std::vector<Vector3>& corners, int count);
};
