#pragma once
#include <string>
#include <string_view>

namespace engine {

// A query value as sent: the unreserved characters of RFC 3986 as they are, every other byte as %XX.
std::string url_encode(std::string_view value);
// A number as a query value: as number_text, and "0" for infinities and NaN, which no server reads.
std::string query_number(double value);
// %XX sequences back to their bytes; a '%' not followed by two hex digits stays as it is.
std::string url_decode(std::string_view text);
// A text of "&key=value" pairs from a server, each key and value encoded once: an already encoded
// value keeps its meaning, a raw one can no longer add keys or break the address.
std::string encode_query_pairs(std::string_view pairs);

}  // namespace engine
