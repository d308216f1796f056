#pragma once
#include <memory>

#include "game/framework/lib_object.hpp"

// The row of dots that flash one after another while something loads.
namespace game::lib_loading {

struct LoadingDotsOptions {
    int cnt = 3;
    double spacing = 30;    // units between neighbouring centres
    int time = 1000;        // ms of one dot's pulse
    double min_alpha = 0.25;
};

// A base object holding the dots "dot_1".."dot_<cnt>", centred on its origin; its destroy stops them.
std::shared_ptr<lib_object::BaseObject> new_loading_dots(LoadingDotsOptions options = {});

}  // namespace game::lib_loading
