/*
 * Encodes and decodes percent sequences byte by byte, and rebuilds a whole query text from the
 * two. Decoding each part before encoding it is what brings raw and already encoded input to the
 * same form.
 */
#include "engine/util/url_encode.hpp"

#include <cmath>

#include "engine/util/number_text.hpp"

namespace engine {

namespace {

// -1 marks a character that is no hex digit; either letter case is read.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string url_encode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low: the byte 0x2F becomes "%2F".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string query_number(double value) { return std::isfinite(value) ? number_text(value) : "0"; }

std::string url_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie within the text, so a trailing "%4" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string encode_query_pairs(std::string_view pairs) {
    std::string out;
    size_t pos = 0;
    // pos goes one past the size after the last pair, which ends the loop; empty pairs, as in
    // "a=1&&b=2", are dropped.
    while (pos <= pairs.size()) {
        size_t amp = pairs.find('&', pos);
        if (amp == std::string_view::npos) amp = pairs.size();
        const std::string_view pair = pairs.substr(pos, amp - pos);
        if (!pair.empty()) {
            // Only the first '=' separates, so "a=b=c" becomes "&a=b%3Dc". Without one, eq is
            // npos, the whole pair is the key and no '=' is written.
            const size_t eq = pair.find('=');
            out += '&';
            out += url_encode(url_decode(pair.substr(0, eq)));
            if (eq != std::string_view::npos) out += '=' + url_encode(url_decode(pair.substr(eq + 1)));
        }
        pos = amp + 1;
    }
    return out;
}

}  // namespace engine
