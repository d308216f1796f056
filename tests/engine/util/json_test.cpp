/*
 * Checks the JSON helpers on the way from text to value and back. Refused text must give nullopt
 * instead of an exception, and accepted text must dump back unchanged. The typed readers are then
 * tried on members that are absent, of another type or out of range. Each test builds its own
 * input, so they share no state and can run in any order.
 */
#include "engine/util/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using nlohmann::json;

TEST(Json, RefusesInvalidDocumentsWithoutThrowing) {
    using namespace std::string_literals;
    // The s suffix keeps the full length of a literal with a NUL inside. Without it "123\0" would
    // shrink to "123", which is valid JSON.
    const std::string cases[] = {
        "", " ", "{", "[1,2", "{\"a\":}", "{'a':1}", "[1,]", "nul", "{} {}", "1 2",
        "\"unterminated", "[1] // comment", "NaN", "\"\xff\"",
        "123\0"s, "{}\0{\"a\":1}"s, "\0"s, "[\"a\0b\"]"s,  // the reader would stop at the NUL
    };
    for (const std::string& c : cases) EXPECT_EQ(engine::parse_json(c), std::nullopt) << c;
    EXPECT_EQ(engine::parse_json(std::string(100000, '[')), std::nullopt);
}

TEST(Json, RefusesDocumentsNestedPastTheLimitOnly) {
    auto nested = [](size_t depth, const std::string& inner) {
        std::string text;
        for (size_t i = 0; i < depth; ++i) text += "{\"a\":[";
        text += inner;
        for (size_t i = 0; i < depth; ++i) text += "]}";
        return text;
    };
    // Two levels a step: 32 steps reach the limit exactly, one more passes it.
    const auto at_limit = engine::parse_json(nested(engine::kMaxJsonDepth / 2, "1"));
    ASSERT_TRUE(at_limit.has_value());
    // Comparing the optionals also catches a second parse that fails, since at_limit is known to
    // hold a value.
    EXPECT_EQ(engine::parse_json(engine::dump_json(*at_limit)), at_limit);
    EXPECT_EQ(engine::parse_json(nested(engine::kMaxJsonDepth / 2 + 1, "1")), std::nullopt);
    EXPECT_EQ(engine::parse_json(nested(60000, "1")), std::nullopt);
    // Brackets inside strings, escaped quotes among them, are text and do not count.
    const std::string brackets = "\"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"";
    // Only 4 steps, or 8 levels, are real nesting here. A scan that took the escaped quote for the
    // string's end would go on to count the 200 braces after it.
    EXPECT_TRUE(engine::parse_json(nested(4, brackets)).has_value());
}

TEST(Json, ParsesAnyValueAndDumpsItBack) {
    const char* cases[] = {"{\"a\":[1,2.5,\"x\",true,null]}", "[]", "3", "\"text\"", "null"};
    for (const char* c : cases) {
        const auto parsed = engine::parse_json(c);
        ASSERT_TRUE(parsed.has_value()) << c;
        EXPECT_EQ(engine::dump_json(*parsed), c);
    }
}

TEST(Json, DumpReplacesInvalidUtf8) {
    // C3 A9 is a valid two-byte character and must survive. FF can't occur in UTF-8, so it comes
    // out as EF BF BD, the replacement character U+FFFD.
    const json j = {{"name", std::string("caf\xc3\xa9 \xff")}};
    EXPECT_EQ(engine::dump_json(j), "{\"name\":\"caf\xc3\xa9 \xef\xbf\xbd\"}");
}

TEST(Json, TypedReadersRefuseWhatTheyDoNotHold) {
    const json o = json::parse(R"({"n": 2.5, "i": 7, "neg": -3, "whole": 3.0, "big": 1e300,
        "max": 9223372036854775807, "over": 18446744073709551615, "s": "x", "b": false, "z": null})");
    EXPECT_EQ(engine::json_number(o, "n"), 2.5);
    EXPECT_EQ(engine::json_number(o, "i"), 7.0);
    EXPECT_EQ(engine::json_number(o, "s"), std::nullopt);
    EXPECT_EQ(engine::json_string(o, "s"), "x");
    EXPECT_EQ(engine::json_string(o, "n"), std::nullopt);

    struct IntCase {
        const char* key;
        std::optional<int64_t> expected;
    };
    const IntCase ints[] = {
        {"i", 7}, {"neg", -3}, {"whole", 3}, {"max", std::numeric_limits<int64_t>::max()},
        {"n", std::nullopt}, {"big", std::nullopt}, {"over", std::nullopt}, {"s", std::nullopt},
        {"b", std::nullopt}, {"missing", std::nullopt},
    };
    for (const auto& c : ints) EXPECT_EQ(engine::json_int(o, c.key), c.expected) << c.key;

    // The edge value is 2^63, one more than int64_t can hold. The largest int64_t rounds to that
    // same double, so a plain "not greater than max" check would let it through. -2^63 fits
    // exactly.
    const json odd = {{"nan", std::nan("")}, {"edge", 9223372036854775808.0}, {"low", -9223372036854775808.0}};
    EXPECT_EQ(engine::json_int(odd, "nan"), std::nullopt);
    EXPECT_EQ(engine::json_int(odd, "edge"), std::nullopt);
    EXPECT_EQ(engine::json_int(odd, "low"), std::numeric_limits<int64_t>::min());

    for (const json& not_object : {json::array({1}), json(5), json("s"), json()})
        EXPECT_EQ(engine::json_number(not_object, "0"), std::nullopt);
}

}  // namespace
