#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/resources.hpp"

// The plain-text record files: one entry per value, "key<=>value~", an inner table's entries as
// "outer:inner<=>value~"; booleans, numbers and texts. Keys that read as numbers come back as numbers, so a
// table keyed 1..n comes back as a list.
namespace game::load_save {

// The pieces between separators. One leading separator and a trailing one give no empty piece; empty pieces
// between two separators stay.
std::vector<std::string> split(std::string_view text, std::string_view separator = " ");

// The whole file `name` (a plain name) in the documents directory. Entries whose key or value holds "~" or
// "<=>", and tables nested deeper than one level, are left out. False when nothing was written.
bool Save(const nlohmann::json& table, const std::string& name = "data.txt");

// The table held in `name` (plain names, joined by "/"); nothing when the file cannot be read.
std::optional<nlohmann::json> Load(const std::string& name = "data.txt",
                                   engine::BaseDir directory = engine::BaseDir::Documents);

// The table a file's text holds, as Load reads it.
nlohmann::json parse(std::string_view text);

}  // namespace game::load_save
