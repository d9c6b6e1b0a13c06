#pragma once
// Takes the remote switch "StartCh" into GameStartABTesting, once per install
// (until "ABTestingRecieved" exists).

#include "engine/core/Core.h"

class AdsIds_Qn : public Component {
public:
    void Awake() override;
    /// Handler of the game-analytics service's remote-configuration update.
    void MyOnRemoteConfigsUpdateFunction();
};
