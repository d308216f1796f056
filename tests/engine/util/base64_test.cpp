/*
 * Checks the codec in both directions: known pairs must convert each way, a string of all 256 byte
 * values must survive the round trip, and text that is not strictly formed must decode to nullopt
 * instead of a best guess.
 */
#include "engine/util/base64.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::base64_decode;
using engine::base64_encode;

TEST(Base64, Rfc4648VectorsRoundTrip) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64_encode(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(base64_decode(c.encoded), std::optional<std::string>(c.plain)) << c.encoded;
    }
}

TEST(Base64, EveryByteValueRoundTripsThroughTheWholeAlphabet) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    const std::string encoded = base64_encode(bytes);
    // The bytes 0xfc 0xfd 0xfe fall into one group of three and encode to "/P3+", which brings in
    // both symbols. 256 is one more than a multiple of three, so the padded tail is covered too.
    EXPECT_NE(encoded.find('+'), std::string::npos);
    EXPECT_NE(encoded.find('/'), std::string::npos);
    EXPECT_EQ(base64_decode(encoded), bytes);
}

TEST(Base64, RefusesMalformedText) {
    const char* cases[] = {
        "Zg",        // padding missing
        "Zg=",       // padding short
        "Zm9",       // length not a multiple of 4
        "Zg==Zg==",  // padding in the middle
        "Z===",      // too much padding
        "====",
        "Zm9v\n",    // line break
        " Zm9v",     // whitespace
        "Zm9v YmFy",
        "Zm-v",      // URL-safe alphabet
        "Zm_v",
        "Zh==",      // stray bits before the padding
        "Zm9=",
    };
    for (const char* c : cases) EXPECT_EQ(base64_decode(c), std::nullopt) << '"' << c << '"';
    // The explicit length keeps the NUL inside the string.
    EXPECT_EQ(base64_decode(std::string("Zm\0v", 4)), std::nullopt);
}

}  // namespace
