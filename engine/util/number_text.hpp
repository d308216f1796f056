#pragma once
#include <string>

#include <nlohmann/json.hpp>

// Every number the game turns into text, in the few shapes it needs. Saved files, query values and debug
// lines all go through here, so a number reads the same wherever it is written.
namespace engine {

// Up to `digits` significant digits without trailing zeros ("190", "2.5", "1e+20"), as C's "%.*g".
std::string number_text(double value, int digits = 14);
// As number_text, except that a whole number below 1e15 keeps every digit ("123456789012345"): counts,
// offsets and ids that someone reads or compares exactly.
std::string whole_number_text(double value);
// A JSON number: integers exactly as stored, the others as number_text; any other value as compact JSON.
std::string json_number_text(const nlohmann::json& value);
// A whole number with leading zeros up to `width` characters ("07" for 7 in 2).
std::string zero_padded(long long value, int width);
// A fixed count of decimals ("0.50000000").
std::string fixed_text(double value, int decimals);

}  // namespace engine
