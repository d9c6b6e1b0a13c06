#pragma once
// Sets up the direct ad network's platform behaviour when it starts (pause
// the app while an advert is on screen) and lives for the whole run. It shows
// no adverts of its own.

#include "engine/core/Core.h"

class AdMob : public Component {
public:
    void Start() override;
};
