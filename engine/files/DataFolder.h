#pragma once
// Where the game keeps everything between runs (preferences, feed caches).
// First match wins:
//   1. the --data-dir option,
//   2. $CRUDEHAUL_DATA_DIR,
//   3. $XDG_DATA_HOME/crudehaul (only an absolute XDG_DATA_HOME counts),
//   4. $HOME/.local/share/crudehaul.
// Empty variables count as unset.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// A located data folder, or why there is none.
struct DataFolderResult {
    std::filesystem::path folder;  ///< set when ok()
    std::string error;             ///< names the path and the reason when not ok()
    bool ok() const { return error.empty(); }
};

class DataFolder {
public:
    /// Looks up an environment variable; nullopt when unset.
    using Environment = std::function<std::optional<std::string>(std::string_view name)>;

    /// The process environment (getenv).
    static Environment ProcessEnvironment();

    /// The folder the rules above choose, without touching the disk; an error
    /// when none of the sources is set.
    static DataFolderResult Resolve(const std::optional<std::filesystem::path>& overrideFolder,
                                    const Environment& env);

    /// Resolves and creates the folder with its parents if missing.
    static DataFolderResult Prepare(const std::optional<std::filesystem::path>& overrideFolder,
                                    const Environment& env = ProcessEnvironment());

    /// Creates `folder` with its parents if missing and checks it is a folder.
    static DataFolderResult Create(const std::filesystem::path& folder);
};
