#pragma once
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/display/display_object.hpp"

// The second cross-promotion view, chosen by the setting `crosspromo_version` "v2". For now it shows
// nothing and loads nothing; every call is safe at any time.
namespace lib_crosspromo_v2 {

struct Options {
    std::shared_ptr<engine::Group> parent_group;
    // Hears the touched game's store address; without it the view opens the store page itself.
    std::function<void(const nlohmann::json& token)> item_callback;
    double title_offset_y = 0;  // units
};

inline constexpr const char* lib_version = "v2";

void init(const Options& options);
// Opens a store address (http or https) in the system browser; anything else does nothing.
void openDownloadURL(const nlohmann::json& token);
// Safe when init never ran.
void destroy();

}  // namespace lib_crosspromo_v2
