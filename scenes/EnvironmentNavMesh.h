#pragma once
// On an environment's root: when the environment is switched on, its
// navigation mesh becomes the world's (read from the disk cache, built the
// first time), so only the environment in play pays for one.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshSource.h"

class EnvironmentNavMesh : public Component {
public:
    std::shared_ptr<const NavMeshSource> source;
    std::string cachePath;

    void OnEnable() override;
};
