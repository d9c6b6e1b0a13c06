/*
 * Resolves content file paths; the environment variable is looked up on each call, and an empty
 * value counts as unset.
 */
#include "scenes/content/ContentFolder.h"

#include <cstdlib>

#ifndef CRUDEHAUL_SOURCE_CONTENT_DIR
#define CRUDEHAUL_SOURCE_CONTENT_DIR "content"
#endif

std::filesystem::path ContentFolder() {
    if (const char* dir = std::getenv("CRUDEHAUL_CONTENT_DIR"); dir && *dir) return dir;
    return CRUDEHAUL_SOURCE_CONTENT_DIR;
}

std::string ContentPath(const std::string& relative) { return (ContentFolder() / relative).string(); }
