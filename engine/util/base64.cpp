/*
 * Converts bytes to base64 text and back, three bytes to four characters, through a 24-bit number
 * n. Encoding indexes kAlphabet; decoding uses kDecode, its inverse built at compile time. The
 * decoder gives nothing, with a line on stderr, for text the encoder could not have made, so each
 * byte string has one accepted spelling.
 */
#include "engine/util/base64.hpp"

#include <array>
#include <cstdint>
#include <cstdio>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> make_decode_table() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = kInvalid;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}

constexpr auto kDecode = make_decode_table();

std::optional<std::string> refuse(const char* why) {
    std::fprintf(stderr, "base64: %s\n", why);
    return std::nullopt;
}

}  // namespace

std::string base64_encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                     static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                     static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero: "Hi" gives n = 0x486900, indices 18, 6 and 36, and so
        // "SGk=".
        uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) n |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) return refuse("length is not a multiple of 4");
    size_t padding = 0;
    // The length is a multiple of 4 and not zero here, so the second last character exists.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t used = last ? 4 - padding : 4;
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            n <<= 6;
            // Just the counted padding is skipped; an "=" elsewhere goes to the table and is
            // refused as outside the alphabet.
            if (k >= used) continue;
            const int8_t v = kDecode[static_cast<unsigned char>(text[i + k])];
            if (v == kInvalid) return refuse("character outside the alphabet");
            n |= static_cast<uint32_t>(v);
        }
        out += static_cast<char>(n >> 16 & 0xFF);
        if (used == 2) {
            if ((n & 0xFFFF) != 0) return refuse("non-zero bits before the padding");
            break;
        }
        out += static_cast<char>(n >> 8 & 0xFF);
        if (used == 3) {
            // "SGk=" leaves a zero low byte and passes; "SGl=" would leave 0x40 and is refused,
            // though its first two bytes are the same.
            if ((n & 0xFF) != 0) return refuse("non-zero bits before the padding");
            break;
        }
        out += static_cast<char>(n & 0xFF);
    }
    return out;
}

}  // namespace engine
