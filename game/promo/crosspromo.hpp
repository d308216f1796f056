#pragma once
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/display/display_object.hpp"

// The first cross-promotion view: a row of the maker's other games under the title menu. For now it shows
// nothing and loads nothing; every call is safe at any time.
namespace crosspromo {

struct Options {
    std::shared_ptr<engine::Group> parent_group;
    double size_x = 96, size_y = 130;  // units of one game's cell
    std::optional<double> start_x;     // absent: the content centre
    double start_y = 0;
    // Hears the touched game's index in the view's list; without it the view opens the store page itself.
    std::function<void(const nlohmann::json& token)> item_callback;
};

// This view carries no version mark.
inline constexpr const char* lib_version = nullptr;

void init(const Options& options);
// The store page of the game at that index; nothing for an index the list lacks.
void openDownloadURL(const nlohmann::json& token);
// Safe when init never ran.
void destroy();

}  // namespace crosspromo
