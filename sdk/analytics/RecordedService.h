#pragma once
// Base of the stand-in services: each writes what it receives as JSON lines
// to analytics/<name>.jsonl in the data folder and keeps the same records in
// memory, so a person can read what the dashboards would get and tests can
// check it. Every record starts with "time" (UTC, ms) and "kind".

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/analytics/JsonLinesFile.h"

class AnalyticsServices;

class RecordedService {
public:
    RecordedService(AnalyticsServices& hub, std::string name);
    virtual ~RecordedService();
    RecordedService(const RecordedService&) = delete;
    RecordedService& operator=(const RecordedService&) = delete;

    /// The service's file name without folder or extension ("analytics", ...).
    const std::string& serviceName() const { return name_; }
    /// Everything received this run, oldest first.
    const std::vector<nlohmann::ordered_json>& Records() const { return records_; }
    /// The records of one kind, oldest first.
    std::vector<nlohmann::ordered_json> RecordsOf(std::string_view kind) const;
    /// The file the records go to, or empty while no data folder is open.
    std::filesystem::path filePath() const;

protected:
    /// Stores one record: "time", "kind", then `fields` in their order.
    void Record(std::string_view kind, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
    AnalyticsServices& hub_;

private:
    friend class AnalyticsServices;
    void OpenFolder(const std::filesystem::path& dataFolder);

    std::string name_;
    std::unique_ptr<JsonLinesFile> file_;
    std::vector<nlohmann::ordered_json> records_;
};
