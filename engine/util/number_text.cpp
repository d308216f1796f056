/*
 * Formats numbers with snprintf into fixed stack buffers, number_text being the general form that
 * the whole-number and JSON variants fall back on.
 */
#include "engine/util/number_text.hpp"

#include <cmath>
#include <cstdio>

#include "engine/util/json.hpp"

namespace engine {

std::string number_text(double value, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, value);
    return buf;
}

std::string whole_number_text(double value) {
    // NaN differs from its own floor and infinity exceeds the bound, so both go to number_text.
    if (value != std::floor(value) || std::fabs(value) >= 1e15) return number_text(value);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
}

std::string json_number_text(const nlohmann::json& value) {
    // Going through double would round integers beyond 2^53.
    if (value.is_number_integer()) return value.dump();
    if (value.is_number()) return number_text(value.get<double>());
    return dump_json(value);
}

std::string zero_padded(long long value, int width) {
    char buf[32];
    // The width counts a minus sign too: -7 in 3 gives "-07".
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    return buf;
}

std::string fixed_text(double value, int decimals) {
    char buf[400];  // the widest double, 1.8e308, with its decimals
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

}  // namespace engine
