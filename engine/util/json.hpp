#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects nested deeper than this are refused: copies, dumps and saves of a value recurse once a
// level, so a hostile answer nested 100,000 deep would overflow the stack. Every document the game reads
// stays far below it.
inline constexpr size_t kMaxJsonDepth = 64;

// Any JSON value; nullopt for text that is not exactly one (a NUL anywhere included), or nested deeper than
// kMaxJsonDepth.
std::optional<nlohmann::json> parse_json(std::string_view text);
// Compact; invalid UTF-8 in strings becomes U+FFFD. Empty only if memory runs out.
std::string dump_json(const nlohmann::json& value);

// Field readers: nullopt when value is not an object, lacks the key or holds another type.
std::optional<double> json_number(const nlohmann::json& object, std::string_view key);
std::optional<std::string> json_string(const nlohmann::json& object, std::string_view key);
// A number with a whole value in int64 range (3.0 counts, 3.5 and 1e300 do not).
std::optional<int64_t> json_int(const nlohmann::json& object, std::string_view key);

}  // namespace engine
