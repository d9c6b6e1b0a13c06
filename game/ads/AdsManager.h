#pragma once
// The ad manager. For now only the remote switch the analytics start-up
// writes; the ad mediation work completes the class.

#include "engine/core/Core.h"

class AdsManager : public Component {
public:
    /// Remote switch "ShowDoubleAd" for this run: placements marked
    /// remote-dependent show their advert only when true. False until the
    /// remote-configuration fetch succeeds.
    static inline bool ShowDoubleAd = false;
};
