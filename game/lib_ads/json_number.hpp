#pragma once
#include <optional>

#include <nlohmann/json.hpp>

namespace game::lib_ads {

// A number or a text that reads wholly as one; nothing otherwise. Ad documents and house-ad lists give numbers
// either way.
std::optional<double> as_number(const nlohmann::json& value);

}  // namespace game::lib_ads
