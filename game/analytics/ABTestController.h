#pragma once
// Starts the game-analytics service (when its object is created) and takes the
// remote switch "UseNoNet" from its remote configuration, once per install:
// the first update writes "ABTestFreeFlowBRecieved" and "useNoNetPrefs", and
// sets useNoNet for the run. Later runs keep useNoNet at 1.

#include "engine/core/Core.h"

class ABTestController : public Component {
public:
    /// The no-internet switch for this run (read by the connectivity check).
    static inline int useNoNet = 1;

    /// Test override: use testingNoNetValue instead of the remote value.
    bool isTestingNoNet = false;
    int testingNoNetValue = 0;

    void Awake() override;
    void Start() override;

    /// Handler of the game-analytics service's remote-configuration update.
    void OnRemoteConfigsUpdateFreeFlowB();

private:
    bool subscribed_ = false;
};
