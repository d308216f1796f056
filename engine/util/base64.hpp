#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Standard alphabet, "=" padding, one line.
std::string base64_encode(std::string_view bytes);

// Strict: length a multiple of 4, padding only at the end, unused bits zero, no whitespace.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace engine
