/*
 * Turns JSON records into lines at the end of a file and supplies the UTC time text that goes into
 * them. The first Append makes the folder and opens the file, which then stays open until the
 * destructor closes it. A failure at any step goes through one routine that logs the first alone,
 * while the return value tells the caller about each.
 */
#include "sdk/analytics/JsonLinesFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

std::string IsoUtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Milliseconds within the current second, as strftime has no field for them: 1700000000045
    // leaves 45, padded below to ".045Z".
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[40];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms));
    return out;
}

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

JsonLinesFile::~JsonLinesFile() {
    if (file_) std::fclose(file_);
}

void JsonLinesFile::ReportOnce(const std::string& why) {
    if (reported_) return;
    reported_ = true;
    Log::Warning("Analytics records cannot be written to " + path_.string() + ": " + why);
}

bool JsonLinesFile::Append(const nlohmann::ordered_json& record) {
    // A failed open leaves file_ null, so the next record tries the folder and the file again.
    if (!file_) {
        std::error_code ec;
        std::filesystem::create_directories(path_.parent_path(), ec);
        if (ec) {
            ReportOnce(ec.message());
            return false;
        }
        file_ = std::fopen(path_.c_str(), "a");
        if (!file_) {
            ReportOnce(std::strerror(errno));
            return false;
        }
    }
    // Invalid UTF-8 in a name must not stop the record: it is written replaced.
    const std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        ReportOnce(std::strerror(errno));
        // A stream's error flag stays set until cleared, and later records still use this stream.
        std::clearerr(file_);
        return false;
    }
    return true;
}
