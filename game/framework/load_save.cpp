/*
 * Turns a table of at most two levels into flat delimited text and back, and keeps that text in a
 * stored file. Save walks the table, flattens the inner keys and hands over the whole text in one
 * write; Load reads the file and leaves the rebuilding to parse. The text carries no types, so
 * parse decides by spelling alone: a saved text "12" comes back as the number 12, and a text
 * "true" as a boolean. Both directions share the same two delimiters, so changing one makes
 * existing files unreadable.
 */
#include "game/framework/load_save.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/util/files.hpp"
#include "engine/util/number_text.hpp"
#include "engine/util/printable.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/stored_files.hpp"

namespace game::load_save {

namespace {

constexpr const char* kTag = "LOAD_SAVE";
constexpr std::string_view kAssign = "<=>";
constexpr std::string_view kEnd = "~";

// Booleans as "true" and "false", numbers with up to 14 significant digits, texts unchanged.
std::string as_text(const nlohmann::json& v) {
    // Null and structured values must be dropped by the caller, since get<double>() throws for
    // both.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return engine::number_text(v.get<double>());
}

// Decimal numbers only: sign, digits, fraction, exponent; whole numbers that fit stay exact.
std::optional<nlohmann::json> read_number(const std::string& s) {
    // The grammar is checked by hand because strtod alone would also take leading spaces,
    // hexadecimal, "inf" and "nan", which have to stay texts. ".5" and "5." pass; "." and "1e" do
    // not.
    size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t int_digits = 0, frac_digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++int_digits;
    bool whole = true;
    if (i < n && s[i] == '.') {
        whole = false;
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++frac_digits;
    }
    if (int_digits + frac_digits == 0) return std::nullopt;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        whole = false;
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exp_digits = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++exp_digits;
        if (exp_digits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    if (whole) {
        // A successful strtoll leaves errno as it was, so it is cleared first.
        // "99999999999999999999" does not fit 64 bits, sets errno and falls through to strtod,
        // which gives a double.
        errno = 0;
        long long v = std::strtoll(s.c_str(), nullptr, 10);
        if (errno == 0) return nlohmann::json(static_cast<int64_t>(v));
    }
    double d = std::strtod(s.c_str(), nullptr);
    // An exponent too large, as in "1e999", gives infinity, which JSON cannot hold, so the value
    // stays a text.
    if (!std::isfinite(d)) return std::nullopt;
    return nlohmann::json(d);
}

nlohmann::json read_value(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    if (auto n = read_number(text)) return *n;
    return text;
}

// A key that reads as a number is that number, written the way Save writes numbers.
std::string read_key(const std::string& text) {
    // Spellings such as "01" and "1" fall together here, which lets listed look its keys up by
    // std::to_string.
    auto n = read_number(text);
    if (!n) return text;
    return engine::json_number_text(*n);
}

// A table keyed exactly 1..n is a list.
nlohmann::json listed(nlohmann::json table) {
    if (!table.is_object() || table.empty()) return table;
    // With n entries, finding each of 1..n proves there is no other key. Keys 1 and 2 make a list;
    // keys 1 and 3 are two entries without a "2", so the table stays an object.
    for (size_t i = 1; i <= table.size(); ++i)
        if (!table.contains(std::to_string(i))) return table;
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 1; i <= table.size(); ++i) list.push_back(std::move(table[std::to_string(i)]));
    return list;
}

// The key of each entry of an object or a list (1-based, as the file keeps lists).
template <typename Fn>
void each_entry(const nlohmann::json& table, Fn fn) {
    if (table.is_array()) {
        for (size_t i = 0; i < table.size(); ++i) fn(std::to_string(i + 1), table[i]);
    } else {
        for (auto it = table.begin(); it != table.end(); ++it) fn(it.key(), it.value());
    }
}

bool clean(std::string_view part) {
    return part.find(kEnd) == std::string_view::npos && part.find(kAssign) == std::string_view::npos;
}

void add_entry(std::string& out, const std::string& key, const nlohmann::json& value) {
    std::string text = as_text(value);
    // The format has no escapes, so an entry holding a delimiter is dropped whole, while the rest
    // of the table is still saved.
    if (!clean(key) || !clean(text)) {
        game::debug(kTag, "left out the entry " + engine::printable(key) + ": \"~\" or \"<=>\" in it");
        return;
    }
    out += key;
    out += kAssign;
    out += text;
    out += kEnd;
}

}  // namespace

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would match again and again without moving start forward, so the text is
    // returned as one piece.
    if (separator.empty()) {
        if (!text.empty()) pieces.emplace_back(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        // Only a separator at the very start is skipped: " a  b " split at spaces gives "a", ""
        // and "b".
        if (!(at == 0 && start == 0)) pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    if (start < text.size()) pieces.emplace_back(text.substr(start));
    return pieces;
}

bool Save(const nlohmann::json& table, const std::string& name) {
    if (!table.is_structured()) {
        game::debug(kTag, "Save: not a table for " + engine::printable(name));
        return false;
    }
    auto path = engine::join_plain(game::G().engine.dirs().documents, name);
    if (!path) {
        game::debug(kTag, "Save: not a plain name: " + engine::printable(name));
        return false;
    }
    std::string out;
    each_entry(table, [&](const std::string& key, const nlohmann::json& value) {
        // A null writes nothing, so the list [5, null, 7] is stored under 1 and 3 and loads as an
        // object.
        if (value.is_null()) return;
        if (!value.is_structured()) return add_entry(out, key, value);
        each_entry(value, [&](const std::string& inner, const nlohmann::json& v) {
            if (v.is_null()) return;
            if (v.is_structured()) {
                game::debug(kTag, "left out the entry " + engine::printable(key + ":" + inner) + ": a table in a table");
                return;
            }
            add_entry(out, key + ":" + inner, v);
        });
    });
    // The text is complete before the stored file is touched. Entries left out above do not make
    // Save return false.
    if (!stored_files::may_replace(*path, name)) return false;
    return stored_files::write_stored(*path, std::move(out), 0644, kTag,
                                      "Save: cannot write " + engine::printable(name));
}

std::optional<nlohmann::json> Load(const std::string& name, engine::BaseDir directory) {
    std::optional<std::string> content;
    if (auto path = engine::join_relative(stored_files::folder(directory), name))
        content = stored_files::read_stored(*path, name);
    // A name that cannot be joined and a file that cannot be read end alike here; an empty file
    // goes on and gives an empty object.
    if (!content) {
        game::print_line("No data to load yet.");
        return std::nullopt;
    }
    return parse(*content);
}

nlohmann::json parse(std::string_view all) {
    nlohmann::json table = nlohmann::json::object();
    // Empty pieces hold nothing, so a file of "~" costs no memory per piece.
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find(kEnd, start);
        // The last piece counts even without its closing "~"; start then passes the end and the
        // loop stops.
        if (end == std::string_view::npos) end = all.size();
        const std::string_view piece = all.substr(start, end - start);
        start = end + kEnd.size();
        size_t assign = piece.find(kAssign);
        if (assign == std::string::npos) continue;
        std::string key_part(piece.substr(0, assign));
        std::string text(piece.substr(assign + kAssign.size()));
        nlohmann::json* slot = &table;
        std::string key = key_part;
        if (size_t colon = key_part.find(':'); colon != std::string::npos) {
            std::string outer = read_key(key_part.substr(0, colon));
            // Only two levels exist, so anything after a second colon is dropped: "a:b:c" sets "b"
            // within "a".
            size_t second = key_part.find(':', colon + 1);
            key = key_part.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
            nlohmann::json& inner = table[outer];
            // A plain value stored earlier under the outer key gives way to the inner table.
            if (!inner.is_object()) inner = nlohmann::json::object();
            slot = &inner;
        }
        key = read_key(key);
        // An empty text removes the key, including a value set by an earlier entry; otherwise the
        // last entry for a key wins.
        if (text.empty()) slot->erase(key);
        else (*slot)[key] = read_value(text);
    }
    // Inner tables are converted before the outer one, while the outer one can still be walked as
    // an object.
    for (auto it = table.begin(); it != table.end(); ++it) it.value() = listed(std::move(it.value()));
    return listed(std::move(table));
}

}  // namespace game::load_save
