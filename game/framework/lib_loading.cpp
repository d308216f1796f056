#include "game/framework/lib_loading.hpp"

#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/ui_effects.hpp"

namespace game::lib_loading {

std::shared_ptr<lib_object::BaseObject> new_loading_dots(LoadingDotsOptions o) {
    game::debug("LIB_LOADING", "new_loading_dots");
    auto& e = game::G().engine;
    auto obj = lib_object::new_object();
    for (int i = 1; i <= o.cnt; ++i) {
        const std::string name = "dot_" + std::to_string(i);
        auto dot = engine::Image::make(e.resources(), "images/ui_crosspromotion/crosspromotion_dot.png", 16, 16);
        dot->name = name;
        dot->x = -((o.cnt - 1) * o.spacing) / 2 + (i - 1) * o.spacing;
        dot->y = 0;
        dot->alpha = o.min_alpha;
        obj->insert(dot);
        obj->items[name] = dot;

        // The flashes run along the row, one every time / cnt ms; the starts end with the row. A dot taken off
        // the display (or in a row that was) starts none.
        const auto delay = static_cast<int64_t>(std::llround(static_cast<double>(i - 1) * o.time / o.cnt));
        auto h = obj->owner.after(delay, [dot, o] {
            if (dot->removed()) return;
            lib_object::keep_timer(*dot, "timer", {});
            ui_effects::bounce_alpha(dot, {.name = "transition",
                                           .times = {0, o.time / 2, o.time / 2},
                                           .values = {1, o.min_alpha, o.min_alpha},
                                           .loop = true});
        });
        lib_object::keep_timer(*dot, "timer", h);
    }
    return obj;
}

}  // namespace game::lib_loading
