/*
 * Builds each record with its time and kind, appends it to the service's file if one is open, and
 * keeps it in memory. Records made before OpenFolder stay in memory only and are not written out
 * later.
 */
#include "sdk/analytics/RecordedService.h"

#include <utility>

RecordedService::RecordedService(AnalyticsServices& hub, std::string name) : hub_(hub), name_(std::move(name)) {}

RecordedService::~RecordedService() = default;

std::vector<nlohmann::ordered_json> RecordedService::RecordsOf(std::string_view kind) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& r : records_)
        if (r.value("kind", "") == kind) out.push_back(r);
    return out;
}

std::filesystem::path RecordedService::filePath() const { return file_ ? file_->path() : std::filesystem::path(); }

void RecordedService::OpenFolder(const std::filesystem::path& dataFolder) {
    file_ = std::make_unique<JsonLinesFile>(dataFolder / "analytics" / (name_ + ".jsonl"));
}

void RecordedService::Record(std::string_view kind, const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json r = nlohmann::ordered_json::object();
    r["time"] = IsoUtcNow();
    r["kind"] = kind;
    // Assigning to an existing key replaces its value in place, so the order holds.
    for (const auto& [k, v] : fields.items()) r[k] = v;
    if (file_) file_->Append(r);
    // Moved last, because Append still reads the record.
    records_.push_back(std::move(r));
}
