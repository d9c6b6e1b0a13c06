/*
 * Chooses the folder for the game's saved data from an override and a few environment variables,
 * then makes sure it exists on disk. Prepare chains Resolve, which only picks a path, with Create,
 * which touches the disk. Failures travel as text in the result, and an empty error text means
 * success.
 */
#include "engine/files/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace {
constexpr const char* GameFolderName = "crudehaul";

// An empty lookup function reads as nothing set, since calling an empty std::function would throw.
std::optional<std::string> NonEmpty(const DataFolder::Environment& env, std::string_view name) {
    std::optional<std::string> value = env ? env(name) : std::nullopt;
    if (value && value->empty()) return std::nullopt;
    return value;
}
}  // namespace

DataFolder::Environment DataFolder::ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // getenv needs a null-terminated string, which a string_view does not promise, hence the
        // copy.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

DataFolderResult DataFolder::Resolve(const std::optional<std::filesystem::path>& overrideFolder,
                                     const Environment& env) {
    if (overrideFolder && !overrideFolder->empty()) return {*overrideFolder, {}};
    if (auto dir = NonEmpty(env, "CRUDEHAUL_DATA_DIR")) return {std::filesystem::path(*dir), {}};
    // The base directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto xdg = NonEmpty(env, "XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
        return {std::filesystem::path(*xdg) / GameFolderName, {}};
    // HOME=/h gives /h/.local/share/crudehaul.
    if (auto home = NonEmpty(env, "HOME"))
        return {std::filesystem::path(*home) / ".local" / "share" / GameFolderName, {}};
    return {{}, "Cannot find a data folder: none of --data-dir, CRUDEHAUL_DATA_DIR, XDG_DATA_HOME or HOME is set"};
}

DataFolderResult DataFolder::Prepare(const std::optional<std::filesystem::path>& overrideFolder,
                                     const Environment& env) {
    DataFolderResult resolved = Resolve(overrideFolder, env);
    return resolved.ok() ? Create(resolved.folder) : resolved;
}

DataFolderResult DataFolder::Create(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return {{}, "Cannot create data folder " + folder.string() + ": " + ec.message()};
    // create_directories reports no error when nothing needed creating, so the check above does
    // not by itself prove that a folder is there.
    if (!std::filesystem::is_directory(folder, ec))
        return {{}, "Cannot use data folder " + folder.string() + ": it exists but is not a folder"};
    return {folder, {}};
}
