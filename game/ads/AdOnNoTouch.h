#pragma once
// Idle-screen advert placement. For now only what the gameplay screen needs:
// the cut-scene flag that holds idle adverts back, and the idle clock that a
// closed advert or an ended cut-scene restarts.

#include "engine/core/Core.h"

class AdOnNoTouch : public Component {
public:
    /// The live placement (last one wins, lives with its scene).
    static inline Ref<AdOnNoTouch> instance;
    /// A cut-scene is running: no idle advert may interrupt it.
    static inline bool CutSceneActive = false;

    /// Seconds without a touch counted so far.
    float idleTime = 0;

    void Awake() override;

    /// Restarts the idle clock.
    void OnAdClosed();
};
