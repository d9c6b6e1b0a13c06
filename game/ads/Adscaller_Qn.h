#pragma once
// An interstitial placement: whenever the component is enabled it asks the ad
// manager for an interstitial (ShowInt(isLoading, isDelay, false)), unless it
// is remote-dependent and "ShowDoubleAd" has not been fetched as true.

#include "engine/core/Core.h"

class Adscaller_Qn : public Component {
public:
    /// Not passed on: the ad manager decides the network.
    bool isMaxAd = false;
    bool isLoading = false;
    bool isDelay = false;
    bool isRemoteDependant = false;

    void OnEnable() override;
};
