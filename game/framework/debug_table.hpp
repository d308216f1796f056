#pragma once
#include <string>

#include <nlohmann/json.hpp>

// A value shown in the debug lines as a nested table, for modules that print what they were handed.
namespace game::debug_table {

// Debug builds only: one line per entry, nested tables indented by four blanks, lists counted from 1; a value
// that is no table is one line. A label goes before every line.
void print(const nlohmann::json& value, const std::string& label = "");

}  // namespace game::debug_table
