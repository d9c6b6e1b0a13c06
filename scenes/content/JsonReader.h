#pragma once
// Strict reading of one content file: every field is checked for its type and
// range, every field a reader did not ask for is reported as unknown, and each
// problem names the file and the JSON path. Readers never throw.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "scenes/content/ContentError.h"

class JsonFile {
public:
    JsonFile(std::string file, ContentErrors& errors) : file_(std::move(file)), errors_(errors) {}
    const std::string& file() const { return file_; }
    void Error(const std::string& path, std::string problem) { errors_.push_back({file_, path, std::move(problem)}); }
    /// How many problems were reported so far (this file and earlier ones).
    size_t errorCount() const { return errors_.size(); }

private:
    std::string file_;
    ContentErrors& errors_;
};

/// The JSON type name used in messages ("a number", "a string", ...).
std::string JsonTypeName(const nlohmann::json& j);

/// Reads the fields of one JSON object. Call Finish to report the fields nobody read.
class ObjectReader {
public:
    /// Reports a wrong type when `j` is not an object (then every read finds nothing).
    ObjectReader(JsonFile& file, const nlohmann::json& j, std::string path);
    ~ObjectReader() = default;
    ObjectReader(const ObjectReader&) = delete;
    ObjectReader& operator=(const ObjectReader&) = delete;

    bool valid() const { return object_ != nullptr; }
    const std::string& path() const { return path_; }
    std::string PathOf(std::string_view key) const { return path_ + "." + std::string(key); }
    JsonFile& file() { return file_; }

    /// The raw value of `key`, marked as read; null when absent (reported when `required`).
    const nlohmann::json* Field(std::string_view key, bool required, std::string_view missingProblem = {});
    bool Has(std::string_view key) const;

    /// Typed reads: false (and `out` untouched) when absent or wrong; absent is an error when `required`.
    bool Bool(std::string_view key, bool& out, bool required);
    bool Float(std::string_view key, float& out, bool required, float min = -1e30f, float max = 1e30f);
    bool Int(std::string_view key, int& out, bool required, int min = -2147483647, int max = 2147483647);
    bool String(std::string_view key, std::string& out, bool required, bool nonEmpty = false);
    /// An array of exactly 3 numbers.
    bool Vec3(std::string_view key, Vector3& out, bool required);

    /// Reports every field that was not read as unknown.
    void Finish();

private:
    JsonFile& file_;
    const nlohmann::json* object_ = nullptr;
    std::string path_;
    std::vector<std::string> read_;
};

/// Checks that `j` is a number in [min, max]; reports at `path` otherwise.
bool ReadFloat(JsonFile& file, const nlohmann::json& j, const std::string& path, float& out, float min = -1e30f,
               float max = 1e30f);
/// Parses the file at `fullPath`; null after reporting when it is missing or not JSON.
std::optional<nlohmann::json> ParseJsonFile(JsonFile& file, const std::string& fullPath);
