/*
 * Walks a JSON value recursively and sends it line by line to debug_raw. print decides whether
 * there is anything to walk, and print_entries carries the growing prefix down through nested
 * tables.
 */
#include "game/framework/debug_table.hpp"

#include "engine/util/json.hpp"
#include "engine/util/number_text.hpp"
#include "game/framework/globals.hpp"

namespace game::debug_table {

using nlohmann::json;

namespace {

// As a script's tostring: whole numbers without a fraction, others with up to 14 digits.
std::string as_text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number()) return engine::json_number_text(v);
    // Null ends up here, as the kinds above and tables are handled elsewhere.
    return engine::dump_json(v);
}

bool is_table(const json& v) { return v.is_object() || v.is_array(); }

// With prefix "T    ", {"a": [5, true]} gives "T    [a] => {", then "[1] => 5" and "[2] => true"
// four blanks deeper, then the closing brace. An empty table prints no entries.
void print_entries(const json& table, const std::string& prefix) {
    auto line = [&](const std::string& key, const json& v) {
        if (is_table(v)) {
            game::debug_raw(prefix + "[" + key + "] => {");
            print_entries(v, prefix + "    ");
            game::debug_raw(prefix + "}");
        } else {
            game::debug_raw(prefix + "[" + key + "] => " + as_text(v));
        }
    };
    if (table.is_array()) {
        for (size_t i = 0; i < table.size(); ++i) line(std::to_string(i + 1), table[i]);
    } else {
        for (const auto& [k, v] : table.items()) line(k, v);
    }
}

}  // namespace

void print(const json& value, const std::string& label) {
    // Checked first so that other builds skip the whole walk.
    if (!game::setting().debug.value_or(false)) return;
    const std::string prefix = label.empty() ? "" : label + "    ";
    if (is_table(value)) print_entries(value, prefix);
    else game::debug_raw(prefix + as_text(value));
}

}  // namespace game::debug_table
