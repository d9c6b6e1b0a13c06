#pragma once
// A loading-screen fill bar: 0.1 of fill per second; its first frame sets the
// time scale to 1 (a loading screen shown from a paused level still moves).

#include "game/menus/FillBar.h"

class FilledLoading : public FillBar {
public:
    void Start() override;

protected:
    float fillPerSecond() const override { return 20.0f / 200.0f; }
};
