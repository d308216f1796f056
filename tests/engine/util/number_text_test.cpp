/*
 * Pins the exact text of the number formatters in one table. All the calls run while the table is
 * built, and the loop then compares each result with its wanted string.
 */
#include "engine/util/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/util/url_encode.hpp"

namespace {

using nlohmann::json;

TEST(NumberText, ShapesOfEveryKind) {
    const double inf = std::numeric_limits<double>::infinity();
    // number_text keeps 14 significant digits unless told otherwise. 123456789012345 has 15, so it
    // goes to exponent form and loses its last digit, while whole_number_text writes it in full.
    // 0.1 + 0.2 is slightly above 0.3 as a double, and the rounding hides that.
    struct Case {
        std::string got, want;
    } cases[] = {
        {engine::number_text(190), "190"},
        {engine::number_text(2.5), "2.5"},
        {engine::number_text(1.0 / 3), "0.33333333333333"},
        {engine::number_text(123456789012345), "1.2345678901234e+14"},
        {engine::number_text(1e20), "1e+20"},
        {engine::number_text(1.23456789, 6), "1.23457"},
        {engine::number_text(-0.0), "-0"},
        {engine::whole_number_text(123456789012345), "123456789012345"},
        {engine::whole_number_text(-42), "-42"},
        {engine::whole_number_text(0.1), "0.1"},
        {engine::whole_number_text(1e15), "1e+15"},
        {engine::whole_number_text(inf), "inf"},
        {engine::json_number_text(json(12345678901234567LL)), "12345678901234567"},
        {engine::json_number_text(json(18446744073709551615ULL)), "18446744073709551615"},
        {engine::json_number_text(json(3.0)), "3"},
        {engine::json_number_text(json(0.1 + 0.2)), "0.3"},
        {engine::json_number_text(json("7")), "\"7\""},
        {engine::zero_padded(7, 2), "07"},
        {engine::zero_padded(123, 2), "123"},
        {engine::zero_padded(42, 6), "000042"},
        {engine::fixed_text(0.5, 8), "0.50000000"},
        {engine::query_number(320), "320"},
        {engine::query_number(inf), "0"},
        {engine::query_number(std::nan("")), "0"},
    };
    // For zero_padded the width is a minimum: 123 at width 2 stays whole. query_number turns
    // infinity and NaN into 0.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
