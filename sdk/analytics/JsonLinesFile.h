#pragma once
// An append-only file of JSON lines, one record a line, flushed per line so
// a killed run keeps everything written before. A write failure is logged
// once per file and the game goes on; later lines are still tried.

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

/// The current UTC time as ISO-8601 with milliseconds: "2026-12-23T04:40:12.345Z".
std::string IsoUtcNow();

class JsonLinesFile {
public:
    /// Writes to `path`; its folder is made on the first write.
    explicit JsonLinesFile(std::filesystem::path path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    /// Appends `record` as one line; false (logged the first time) when it could not be written.
    bool Append(const nlohmann::ordered_json& record);
    const std::filesystem::path& path() const { return path_; }

private:
    void ReportOnce(const std::string& why);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool reported_ = false;
};
