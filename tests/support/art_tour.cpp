#include "tests/support/art_tour.hpp"

#include <utility>

#include "engine/display/shapes.hpp"
#include "engine/input/screen.hpp"
#include "game/framework/globals.hpp"
#include "game/hub/lib_characters.hpp"
#include "game/hub/scene_lift.hpp"
#include "game/hub/scene_reception.hpp"
#include "game/main.hpp"

namespace testsupport {

namespace {

// The department of every later reception visit: a bag holding only it.
void ask_next(int department) {
    auto& g = game::G();
    g.run.diseases_to_select = std::vector<int>{department};
    g.run.app_reopened = false;
}

std::string button_of(int department) {
    for (const auto& d : game::departments::reception())
        if (d.id == department) return d.button();
    return {};
}

std::string name_of(int department) {
    for (const auto& d : game::departments::reception())
        if (d.id == department) return std::string(d.name);
    return {};
}

}  // namespace

ArtTour::ArtTour(Harness& h, Stop at, Frame frame) : h_(h), at_(std::move(at)), frame_(std::move(frame)) {}

bool ArtTour::stage_on_screen() const {
    auto& sm = h_.engine().scenes();
    auto is_stage = [](const std::string& s) { return s.rfind("game_", 0) == 0; };
    return is_stage(sm.current_name()) || (sm.changing() && is_stage(sm.next_name()));
}

// Drawn every fourth frame: pictures are loaded when drawn, and nothing worth seeing lasts under 70 ms.
void ArtTour::settle(int ms) {
    for (int t = 0; t < ms; t += engine::Engine::kFrameMs) {
        h_.frames(1);
        if (++frames_ % 4 != 0) continue;
        h_.engine().render();
        if (frame_) frame_(stage_on_screen());
    }
}

// A tap drawn while the finger is down, for the pressed look of a button.
bool ArtTour::tap(const std::string& name) {
    auto obj = h_.find(name);
    if (!obj) return false;
    const auto c = h_.centre_of(*obj);
    for (const char* phase : {"began", "ended"}) {
        h_.touch(phase, c.x, c.y);
        h_.engine().render();
        if (frame_) frame_(stage_on_screen());
    }
    return true;
}

bool ArtTour::reach(const std::string& scene, int limit_ms) {
    for (int waited = 0; waited <= limit_ms; waited += 50) {
        auto& sm = h_.engine().scenes();
        if (sm.current_name() == scene && !sm.changing()) return true;
        settle(50);
    }
    return false;
}

bool ArtTour::hub() {
    game::main::start(h_.engine(), {.seed = 20261229});
    if (!reach("menu")) return false;
    settle(4000);
    at_("menu");
    // The boat, the seagull and the doctor's visit come by in a random order.
    bool boat = false, seagull = false, doctor = false;
    for (int waited = 0; waited < 120000 && !(boat && seagull && doctor); waited += 250) {
        settle(250);
        boat = boat || h_.find("menu_boat");
        seagull = seagull || h_.find("menu_seagull");
        doctor = doctor || h_.find("menu_doctor");
    }
    const auto& departments = game::departments::reception();
    auto come_in = [&] {
        ask_next(departments.front().id);
        return tap("start_button") && reach("scene_reception");
    };
    if (!come_in()) return false;
    // About one visit in five the patient lies on the bed with a doctor by: out to the menu and in again
    // until one does, then once more for the walk below.
    for (int visit = 0; !h_.find("doctor"); ++visit)
        if (visit == 40 || !tap("back_button") || !reach("menu") || !come_in()) return false;
    settle(2500);
    at_("reception_lying");
    if (!tap("back_button") || !reach("menu") || !come_in()) return false;
    for (size_t i = 0; i < departments.size(); ++i) {
        const int asked = departments[i].id;
        settle(2500);  // the patient has asked: the speech bubble shows the department
        at_("reception_" + name_of(asked));
        if (i == 0) {
            if (!tap(button_of(departments[1].id))) return false;
            settle(1500);
            at_("reception_refused");
        }
        if (!tap(button_of(asked)) || !reach("scene_lift")) return false;
        settle(700);
        if (i == 0) at_("lift_up");
        if (!reach(game::scene_lift::first_stage(asked))) return false;
        settle(300);
        const bool last = i + 1 == departments.size();
        ask_next(departments[last ? 0 : i + 1].id);
        // The last visit comes back to a ringing laptop.
        if (last) game::G().kestro_settings.fast_forward = true;
        if (!tap("back_button") || !reach("scene_lift")) return false;
        settle(700);
        if (i == 0) at_("lift_down");
        if (!reach("scene_reception")) return false;
    }
    settle(5100);
    at_("reception_call");
    game::G().kestro_settings.fast_forward.reset();
    return true;
}

bool ArtTour::characters() {
    auto& e = h_.engine();
    auto backdrop = engine::Rect::make(engine::kDesignWidth, engine::kDesignHeight);
    backdrop->x = engine::kContentWidth / 2;
    backdrop->y = engine::kContentHeight / 2;
    backdrop->setFillColor(0.91, 0.96, 0.95);
    e.stage()->insert(backdrop);
    struct Expression {
        const char* name;
        std::function<void(game::lib_characters::Character&)> show;
    };
    const Expression expressions[] = {
        {"normal", [](auto&) {}},
        {"smile", [](auto& c) { c.mouth_expression("smile"); }},
        {"sad", [](auto& c) { c.mouth_expression("sad"); }},
        {"semisad", [](auto& c) { c.mouth_expression("semisad"); }},
        {"open", [](auto& c) { c.open_mouth(true); }},
        {"open_smile", [](auto& c) { c.open_mouth(true, "smile"); }},
        {"eyes_shut", [](auto& c) { c.open_eyes(false); }},
        // Tears alone leave whatever face was showing; a crying child frowns with its eyes squeezed shut.
        {"crying", [](auto& c) {
             c.mouth_expression("sad");
             c.open_eyes(false);
             c.cry(true);
         }},
        {"waving", [](auto& c) { c.wave(3); }},
        {"shaking_head", [](auto& c) { c.shake_head(3); }},
        {"props", [](auto& c) {
             c.add_head_bandage();
             c.add_needle_mark();
             c.add_backpack();
             c.add_hand_bandage("blue");  // the plaster the infection shelf gives first
         }},
        {"lying", [](auto& c) { c.lay(true); }},
    };
    for (int id = 1; id <= 10; ++id) {
        for (const Expression& x : expressions) {
            auto c = game::lib_characters::new_character({.id = id});
            if (!c) return false;
            e.stage()->insert(c);
            c->set_scale(0.9);  // larger than in the scenes, to be looked at
            c->set_pos(engine::kContentWidth / 2, engine::kContentHeight - 30);
            x.show(*c);
            settle(250);
            at_("character_" + std::to_string(id) + "_" + x.name);
            c->destroy();
            c->remove_self();
        }
    }
    backdrop->remove_self();
    return true;
}

}  // namespace testsupport
