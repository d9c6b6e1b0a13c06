/*
 * Reads JSON values with checks that record problems instead of throwing. ObjectReader wraps one
 * object: its getters go through Field, which notes the key as known, then check the type and any
 * limits, and write their output only when the value passes, so a default survives a bad or absent
 * field. Finish compares the noted keys with those in the object, so it has to run after the last
 * getter, or fields not yet asked for would be reported as unknown.
 */
#include "scenes/content/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

using nlohmann::json;

std::string FormatErrors(const ContentErrors& errors) {
    std::string out;
    for (const ContentError& e : errors) {
        if (!out.empty()) out += '\n';
        out += e.message();
    }
    return out;
}

std::string JsonTypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return "a string";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

namespace {

std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

// Keeps only the address of `j`, so the document must outlive the reader. A value that is not an
// object is reported once here; the getters and Finish then do nothing, which avoids a
// missing-field error for each key.
ObjectReader::ObjectReader(JsonFile& file, const json& j, std::string path) : file_(file), path_(std::move(path)) {
    if (j.is_object())
        object_ = &j;
    else
        file_.Error(path_, "expected an object, got " + JsonTypeName(j));
}

// Does not note the key, so a field that is only tested with this still counts as unknown in
// Finish.
bool ObjectReader::Has(std::string_view key) const { return object_ && object_->contains(key); }

const json* ObjectReader::Field(std::string_view key, bool required, std::string_view missingProblem) {
    if (!object_) return nullptr;
    // Noted before the lookup and before any type check, so a field with a bad value is not also
    // reported as unknown.
    read_.emplace_back(key);
    auto it = object_->find(key);
    if (it == object_->end()) {
        if (required)
            file_.Error(PathOf(key), missingProblem.empty() ? std::string("missing field") : std::string(missingProblem));
        return nullptr;
    }
    return &*it;
}

bool ObjectReader::Bool(std::string_view key, bool& out, bool required) {
    const json* j = Field(key, required);
    if (!j) return false;
    if (!j->is_boolean()) {
        file_.Error(PathOf(key), "expected a boolean, got " + JsonTypeName(*j));
        return false;
    }
    out = j->get<bool>();
    return true;
}

bool ReadFloat(JsonFile& file, const json& j, const std::string& path, float& out, float min, float max) {
    if (!j.is_number()) {
        file.Error(path, "expected a number, got " + JsonTypeName(j));
        return false;
    }
    const double v = j.get<double>();
    if (!std::isfinite(v) || v < min || v > max) {
        file.Error(path, "value " + Num(v) + " is out of range " + Num(min) + " to " + Num(max));
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool ObjectReader::Float(std::string_view key, float& out, bool required, float min, float max) {
    const json* j = Field(key, required);
    return j && ReadFloat(file_, *j, PathOf(key), out, min, max);
}

bool ObjectReader::Int(std::string_view key, int& out, bool required, int min, int max) {
    const json* j = Field(key, required);
    if (!j) return false;
    // A float without a fraction is accepted: 3.0 reads as 3, while 2.5 is an error.
    const bool whole = j->is_number_integer() || j->is_number_unsigned() ||
                       (j->is_number_float() && std::floor(j->get<double>()) == j->get<double>());
    if (!whole) {
        file_.Error(PathOf(key), "expected a whole number, got " + (j->is_number() ? "a fraction" : JsonTypeName(*j)));
        return false;
    }
    // The range is checked as a double before the cast, because converting a double that does not
    // fit an int is undefined. A value of 1e10 is reported, not converted.
    const double v = j->get<double>();
    if (v < min || v > max) {
        file_.Error(PathOf(key), "value " + Num(v) + " is out of range " + Num(min) + " to " + Num(max));
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool ObjectReader::String(std::string_view key, std::string& out, bool required, bool nonEmpty) {
    const json* j = Field(key, required);
    if (!j) return false;
    if (!j->is_string()) {
        file_.Error(PathOf(key), "expected a string, got " + JsonTypeName(*j));
        return false;
    }
    if (nonEmpty && j->get_ref<const std::string&>().empty()) {
        file_.Error(PathOf(key), "must not be empty");
        return false;
    }
    out = j->get<std::string>();
    return true;
}

bool ObjectReader::Vec3(std::string_view key, Vector3& out, bool required) {
    const json* j = Field(key, required);
    if (!j) return false;
    if (!j->is_array() || j->size() != 3) {
        file_.Error(PathOf(key), "expected an array of 3 numbers, got " + JsonTypeName(*j));
        return false;
    }
    // Collected separately so that `out` changes only when all three numbers are good; the first
    // bad one ends the read.
    float v[3];
    for (int i = 0; i < 3; ++i)
        if (!ReadFloat(file_, (*j)[i], ElementPath(PathOf(key), i), v[i])) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

// Catches misspelt keys: "shouldr" would be reported here, where a misspelt optional field would
// otherwise silently keep its default.
void ObjectReader::Finish() {
    if (!object_) return;
    for (auto it = object_->begin(); it != object_->end(); ++it)
        if (std::find(read_.begin(), read_.end(), it.key()) == read_.end()) file_.Error(PathOf(it.key()), "unknown field");
}

// Returns nothing after adding one error at "$", whether the file cannot be opened or does not
// parse, so callers need not report it again.
std::optional<json> ParseJsonFile(JsonFile& file, const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        file.Error("$", "cannot open " + fullPath);
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return json::parse(buffer.str());
    } catch (const json::exception& e) {
        // nlohmann's message names the byte offset and what it expected there.
        file.Error("$", std::string("not valid JSON: ") + e.what());
        return std::nullopt;
    }
}
