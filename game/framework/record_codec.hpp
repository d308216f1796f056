#pragma once
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// A typed record kept as one JSON object: one optional field per key. A key the object lacks leaves its
// field unset; a value of another type than its field's, and every key no field names, stay in the record's
// `others` and are written back as they were. A record offers `each_field(record, f)`, found by argument-
// dependent lookup, which calls f(key, field) for every field.
namespace game::record_codec {

inline bool read(const nlohmann::json& v, std::optional<bool>& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

inline bool read(const nlohmann::json& v, std::optional<double>& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
}

inline bool read(const nlohmann::json& v, std::optional<std::string>& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

inline bool read(const nlohmann::json& v, std::optional<nlohmann::json>& out) {
    out = v;
    return true;
}

// Whole numbers go back as integers, as the game writes its counts and times.
inline nlohmann::json write(double v) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) <= kExact) return static_cast<int64_t>(v);
    return v;
}
template <typename T>
nlohmann::json write(const T& v) {
    return v;
}

// Anything but an object reads as a record with no field set.
template <typename Record>
Record decode(const nlohmann::json& stored) {
    Record r;
    if (!stored.is_object()) return r;
    r.others = stored;
    each_field(r, [&](std::string_view key, auto& field) {
        auto it = r.others.find(key);
        if (it != r.others.end() && read(*it, field)) r.others.erase(it);
    });
    return r;
}

template <typename Record>
nlohmann::json encode(const Record& record) {
    Record r = record;
    nlohmann::json out = r.others.is_object() ? r.others : nlohmann::json::object();
    each_field(r, [&](std::string_view key, const auto& field) {
        if (field) out[std::string(key)] = write(*field);
    });
    return out;
}

// The first key that names a field but held a value of another type when the record was read.
template <typename Record>
std::optional<std::string> mistyped(const Record& record) {
    Record r = record;
    std::optional<std::string> found;
    each_field(r, [&](std::string_view key, const auto&) {
        if (!found && r.others.is_object() && r.others.contains(key)) found = std::string(key);
    });
    return found;
}

}  // namespace game::record_codec
