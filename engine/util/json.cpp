/*
 * Turns text into JSON values and back, and reads typed fields out of objects, answering bad input
 * with an empty result. Parsing first scans the raw text for a NUL and for excess depth, so a
 * document refused there never reaches the library's parser. The typed readers share one lookup,
 * which gives null for a non-object or a missing key, and then check the stored type themselves.
 */
#include "engine/util/json.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

using nlohmann::json;

namespace {

// The pointer leads into object, so it is good only while object lives unchanged.
const json* field(const json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The deepest nesting of arrays and objects, read without building anything; brackets inside strings
// do not count. Stops counting once past the limit.
size_t nesting_depth(std::string_view text) {
    size_t depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (const char c : text) {
        if (in_string) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // One level past the limit is enough to refuse, so the rest of the text is left
            // unread.
            if (deepest > kMaxJsonDepth) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test keeps a stray closer from wrapping the unsigned count; the parser
            // rejects such text later.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<json> parse_json(std::string_view text) {
    // The reader takes a NUL for the end of the text, so "123\0..." would read as 123; JSON never holds one raw.
    if (text.find('\0') != std::string_view::npos) {
        std::fprintf(stderr, "json: refused a document holding a NUL (%zu bytes)\n", text.size());
        return std::nullopt;
    }
    if (nesting_depth(text) > kMaxJsonDepth) {
        std::fprintf(stderr, "json: refused a document nested deeper than %zu levels (%zu bytes)\n", kMaxJsonDepth,
                     text.size());
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value; the catch is for
    // failures such as running out of memory.
    try {
        json value = json::parse(text.begin(), text.end(), nullptr, false);
        if (value.is_discarded()) {
            std::fprintf(stderr, "json: invalid document (%zu bytes)\n", text.size());
            return std::nullopt;
        }
        return value;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "json: %s\n", e.what());
        return std::nullopt;
    }
}

std::string dump_json(const json& value) {
    try {
        return value.dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "json: %s\n", e.what());
        return {};
    }
}

std::optional<double> json_number(const json& object, std::string_view key) {
    const json* v = field(object, key);
    if (!v || !v->is_number()) return std::nullopt;
    // Integers beyond 2^53 may round here; json_int keeps them exact.
    return v->get<double>();
}

std::optional<std::string> json_string(const json& object, std::string_view key) {
    const json* v = field(object, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<int64_t> json_int(const json& object, std::string_view key) {
    const json* v = field(object, key);
    if (!v) return std::nullopt;
    // is_number_integer also holds for unsigned values, which need the range check below. The
    // parser stores 5 as unsigned and -5 as signed.
    if (v->is_number_integer() && !v->is_number_unsigned()) return v->get<int64_t>();
    if (v->is_number_unsigned()) {
        const auto u = v->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (!v->is_number_float()) return std::nullopt;
    const double d = v->get<double>();
    // 2^63 itself is out of range; every double below it converts exactly.
    constexpr double kLimit = 9223372036854775808.0;
    // The range test has to precede the cast, since converting an out-of-range double is
    // undefined. -2^63 fits and passes.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -kLimit || d >= kLimit) return std::nullopt;
    return static_cast<int64_t>(d);
}

}  // namespace engine
