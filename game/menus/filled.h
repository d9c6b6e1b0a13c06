#pragma once
// A specification bar of the vehicle screen: 0.6 of fill per second, so a bar
// given endpoint N fills to about N percent in N / 60 seconds.

#include "game/menus/FillBar.h"

class filled : public FillBar {
public:
    /// Restarts the bar from empty toward `endpoint`.
    void SetEndpoint(int endpoint);

protected:
    float fillPerSecond() const override { return 60.0f / 100.0f; }
};
