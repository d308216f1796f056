#pragma once
#include <string>

#include "game/framework/globals.hpp"
#include "game/hub/scene_lift.hpp"
#include "game/hub/scene_reception.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/visit.hpp"

namespace e2e {

// Lets virtual time pass until the scene is on screen with no change running; false after `limit` ms.
inline bool reach(testsupport::Harness& h, const std::string& scene, int limit = 10000) {
    for (int waited = 0; waited <= limit; waited += 50) {
        if (h.current_scene() == scene && !h.engine().scenes().changing()) return true;
        h.advance(50);
    }
    return false;
}

inline std::string department_button(int id) {
    for (const auto& d : game::departments::reception())
        if (d.id == id) return d.button();
    return {};
}

// From the menu through the reception, the lift and the asked department's three stages down to the
// reception again; needs the developer switch `fast_forward`, which enables each next button at once.
// The first step that does not come gives its name.
inline std::string play_road(testsupport::Harness& h) {
    if (!reach(h, "menu")) return "menu";
    if (!h.tap("start_button") || !reach(h, "scene_reception")) return "scene_reception";
    const game::Visit* visit = testsupport::visit_of(h, "scene_reception");
    if (!visit || !visit->department) return "a department asked";
    const int department = *visit->department;
    if (!h.tap(department_button(department)) || !reach(h, "scene_lift")) return "scene_lift";
    const std::string stage = game::scene_lift::first_stage(department);
    if (!reach(h, stage)) return stage;
    const std::string family = stage.substr(0, stage.size() - 1);
    for (const std::string& next : {family + "2", family + "3", std::string("scene_lift")})
        if (!h.tap("next_button") || !reach(h, next)) return next;
    if (!reach(h, "scene_reception")) return "scene_reception again";
    h.advance(500);
    return "";
}

}  // namespace e2e
