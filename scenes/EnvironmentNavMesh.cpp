#include "scenes/EnvironmentNavMesh.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/nav/NavigationWorld.h"
#include "scenes/content/ContentCache.h"

void EnvironmentNavMesh::OnEnable() {
    if (!source || source->empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(cachePath).parent_path(), ec);
    // A cache that cannot be written only costs the build again next time.
    world().Service<NavigationWorld>().Build(*source, TruckNavSettings(), ec ? std::string() : cachePath);
}
