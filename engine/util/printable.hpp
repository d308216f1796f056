#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// Outside text for a debug line: control bytes become \xNN so one line stays one line.
inline std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace engine
