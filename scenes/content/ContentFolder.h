#pragma once
// Where the content files are: $CRUDEHAUL_CONTENT_DIR when set, else the
// source tree's content/ folder as it was when the build was configured, so
// tests and the game find it from any working directory.

#include <filesystem>
#include <string>

/// The content folder in use.
std::filesystem::path ContentFolder();
/// Full path of `relative` (e.g. "vehicles.json") in the content folder.
std::string ContentPath(const std::string& relative);
