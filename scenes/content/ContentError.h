#pragma once
// A problem found in a content file: which file, where in it (a JSON path such
// as "$.coins[3][1]") and what is wrong. Loading collects every problem of a
// file instead of stopping at the first, so an author fixes them in one pass.

#include <string>
#include <vector>

struct ContentError {
    /// Path of the file relative to the content folder ("levels/challange/03.json").
    std::string file;
    /// JSON path of the offending value, "$" for the whole document.
    std::string path;
    std::string problem;

    /// "file: path: problem", as written to the log.
    std::string message() const { return file + ": " + path + ": " + problem; }
};

using ContentErrors = std::vector<ContentError>;

/// The JSON path of element `i` of the array at `path`: "$.coins" and 3 give "$.coins[3]".
inline std::string ElementPath(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

/// All messages, one per line.
std::string FormatErrors(const ContentErrors& errors);
