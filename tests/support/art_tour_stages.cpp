// The stages of the art tour, each played through its main path the way a child plays it: taps and drags on
// the virtual clock until the win. Where a stage's win would take a child minutes of aiming (the bubbles, the
// germs of the vessel), the tour plays by touch a while and then lets the stage's own calls finish, as the
// stage tests do.
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "game/framework/globals.hpp"
#include "game/hub/lib_interface.hpp"
#include "game/hub/scene_lift.hpp"
#include "game/hub/scene_reception.hpp"
#include "game/stages/game_boat_1.hpp"
#include "game/stages/game_boat_2.hpp"
#include "game/stages/game_cardio_1.hpp"
#include "game/stages/game_cardio_2.hpp"
#include "game/stages/game_infection_1.hpp"
#include "game/stages/game_infection_2.hpp"
#include "game/stages/game_lice_1.hpp"
#include "game/stages/game_lice_2.hpp"
#include "game/stages/game_respiration_1.hpp"
#include "game/stages/game_respiration_2.hpp"
#include "game/stages/game_throat_1.hpp"
#include "game/stages/game_throat_2.hpp"
#include "game/stages/stage_template.hpp"
#include "tests/support/art_tour.hpp"

namespace testsupport {

// What one stage's play may do: the tour's own steps, and the stage's game object.
struct ArtTour::Play {
    ArtTour& tour;
    std::string scene;

    Harness& h() { return tour.h_; }
    void settle(int ms) { tour.settle(ms); }
    bool tap(const std::string& name) { return tour.tap(name); }
    // The stop in the middle of play, for the screenshots.
    void mid() { tour.at_(scene + "_play"); }
    // Lets `ms` pass; with `show`, the stop in the middle of play comes `at` ms in.
    void settle(int ms, bool show, int at) {
        if (!show) return settle(ms);
        settle(at);
        mid();
        settle(ms - at);
    }
    void touch(const char* phase, engine::Vec2 at) { h().touch(phase, at.x, at.y); }
    void tap_at(engine::Vec2 at) {
        touch("began", at);
        touch("ended", at);
    }
    engine::Vec2 centre(const engine::DisplayObject& o) { return h().centre_of(o); }
    template <class G>
    G* game() {
        auto* scenes = &h().engine().scenes();
        game::stage_template::StageGamePtr g;
        if (auto* s = dynamic_cast<game::stage_template::StageScene*>(scenes->get(scene))) g = s->game();
        return dynamic_cast<G*>(g.get());
    }
    // Pulls the shelf's thing of slot i up and lets it go at `drop`.
    void give(int i, engine::Vec2 drop) {
        auto slot = h().find("icecream" + std::to_string(i));
        if (!slot) return;
        const auto p = centre(*slot);
        touch("began", p);
        touch("moved", {p.x, p.y - 20});
        touch("moved", drop);
        touch("ended", drop);
    }
    // Waits for the win's board and leads on by its next button; false when the stage was not won in time.
    bool next(int limit_ms = 20000) {
        for (int waited = 0; waited <= limit_ms; waited += 100) {
            auto* g = game<game::stage_template::StageGame>();
            if (g && g->navigation && g->navigation->is_visible("next_button") && g->scoreboard &&
                g->scoreboard->is_displayed) {
                settle(600);  // the board has swung in
                return tap("next_button");
            }
            settle(100);
        }
        return false;
    }
};

namespace {

using Play = ArtTour::Play;

bool shelf(Play& p, engine::Vec2 drop = {160, 200}) {
    p.settle(2100);  // the shelf glides in
    p.give(1, drop);
    p.settle(600);
    p.mid();
    return p.next();
}

bool respiration_1(Play& p) {
    p.settle(600);
    for (int squeeze = 1; squeeze <= 5; ++squeeze) {
        if (!p.tap("resp2")) return false;
        p.settle(1000, squeeze == 3, 300);
    }
    return p.next();
}

bool respiration_2(Play& p) {
    auto* g = p.game<game::game_respiration_2::Game>();
    for (int shot = 0; g && shot < 300 && g->times_hit < 7; ++shot) {
        p.tap_at({40, 300});
        p.settle(800, shot == 4, 200);
    }
    return p.next();
}

bool throat_1(Play& p) {
    auto* g = p.game<game::game_throat_1::Game>();
    if (!g || !g->stick) return false;
    p.settle(1000);  // the mouth opens on the sore spot
    p.touch("began", p.centre(*g->stick->item("cap")));
    p.settle(250);
    const double reach = 35 + 40 * std::sqrt(0.5);  // the finger holds the tilted stick above right of its tip
    const auto spot = g->sore_spot();
    const engine::Vec2 finger{spot.x + reach, spot.y - reach};
    double wiggle = 0.5;
    for (int rub = 0; rub < 400 && !g->stick->completed; ++rub) {
        wiggle = -wiggle;
        p.touch("moved", {finger.x + wiggle, finger.y});
        if (rub % 8 == 0) p.settle(16);
        if (rub == 60) p.mid();
    }
    p.touch("ended", finger);
    return p.next();
}

// Leaves the sore and two bubbles of one colour below it, and shoots the third: the stage tests' win.
void pop_the_sore(Play& p, game::game_throat_2::MinigameBubbles& g) {
    using namespace game::game_throat_2;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= cells_in_row(r); ++c)
            if (r != kSoreRow || c != kSoreColumn) g.set_cell(r, c, std::nullopt);
    g.set_cell(9, 7, 2);
    g.set_cell(9, 8, 2);
    g.board.colors_in_play = {2};
    g.next_color.reset();
    g.show_new_bubble(2);
    p.settle(300);
    p.tap_at({160, 100});
}

bool throat_2(Play& p) {
    auto* g = p.game<game::game_throat_2::MinigameBubbles>();
    if (!g) return false;
    p.settle(1100);
    // A few shots of a child's, to each side and up.
    for (const engine::Vec2 aim : {engine::Vec2{60, 120}, {260, 140}, {160, 90}, {110, 100}, {220, 110}}) {
        p.tap_at(aim);
        p.settle(1200, aim.x == 160, 150);
    }
    if (!g->won()) pop_the_sore(p, *g);
    return p.next();
}

bool cardio_1(Play& p) {
    auto* g = p.game<game::game_cardio_1::Game>();
    if (!g || !g->cable) return false;
    p.settle(500);
    const auto from = p.centre(*g->cable->items.at("pad"));
    p.h().drag(from.x, from.y, from.x - 40, from.y - 80);
    p.settle(3000);  // on the arm, measuring
    p.mid();
    return p.next();
}

bool cardio_2(Play& p) {
    auto* g = p.game<game::game_cardio_2::Game>();
    if (!g) return false;
    p.settle(1000);
    for (int guard = 0; guard < 500 && !g->game_done; ++guard) {
        for (int id = 1; id <= game::game_cardio_2::kEnemies; ++id)
            if (auto germ = g->enemy(id)) {
                p.tap_at(germ->local_to_content({0, 0}));
                break;
            }
        p.settle(150, guard == 25, 100);
    }
    return p.next();
}

bool lice_1(Play& p) {
    auto* g = p.game<game::game_lice_1::Game>();
    if (!g || !g->m_glass()) return false;
    p.settle(1000);
    const auto at = g->m_glass()->local_to_content({0, 0});
    p.touch("began", at);
    p.touch("moved", {100, 300});
    p.settle(200);
    p.touch("moved", {40, 239});
    p.touch("ended", {40, 239});
    p.settle(2300);  // the glass over the louse, which has climbed out
    p.mid();
    return p.next();
}

bool lice_2(Play& p) {
    auto* g = p.game<game::game_lice_2::HospitalFleas>();
    if (!g) return false;
    p.settle(1000);
    bool shown = false;
    for (int guard = 0; guard < 600 && !g->is_cured; ++guard) {
        if (!shown && guard >= 10 && !g->fleas().empty()) {
            p.mid();
            shown = true;
        }
        for (const auto& flea : g->fleas())
            if (flea && flea->touch_listener) {
                p.tap_at(p.centre(*flea));
                break;
            }
        p.settle(100);
    }
    if (!shown) p.mid();
    // Fleas that hopped out of reach are met where they are, as the stage tests do.
    for (int guard = 0; guard < 100 && !g->is_cured; ++guard)
        if (auto flea = g->spawn(3)) g->hit(flea);
    return p.next();
}

bool infection_1(Play& p) {
    auto* g = p.game<game::game_infection_1::Game>();
    if (!g || !g->syringe()) return false;
    p.settle(1000);
    const auto from = p.centre(*g->syringe());
    p.touch("began", from);
    p.touch("moved", {200, 300});
    p.touch("ended", {200, 300});
    p.settle(700);  // it glides onto the arm
    const auto at = p.centre(*g->syringe());
    p.touch("began", at);
    p.settle(1500);
    p.mid();
    p.settle(1600);
    p.touch("ended", at);
    return p.next();
}

bool infection_2(Play& p) {
    auto* g = p.game<game::game_infection_2::Game>();
    auto probe = p.h().find("probe");
    if (!g || !probe) return false;
    p.settle(1100);
    // The probe shoots on its own; the finger sweeps it across the lane.
    auto at = p.centre(*probe);
    p.touch("began", at);
    for (int step = 0; step < 120 && !g->completed; ++step) {
        at.x = 160 + 100 * std::sin(step / 10.0);
        p.touch("moved", at);
        p.settle(100);
        if (step == 60) p.mid();
    }
    p.touch("ended", at);
    // The rest of the forty, a kill at a time, as the stage tests make them.
    g->shoot();
    for (int i = 0; i < 80 && !g->completed; ++i) {
        auto bullet = g->items.count("projectile") ? g->items.at("projectile") : nullptr;
        auto germ = g->enemy(1);
        if (!germ) break;
        for (const char* head : {"ensq1", "ensq2", "entrans", "entrans1"}) g->cancel_transition(head + std::string("1"));
        if (!bullet) {
            g->shoot();
            continue;
        }
        g->on_collision({.phase = "began", .object1 = bullet, .object2 = germ});
        p.settle(100);
    }
    return p.next();
}

bool boat_1(Play& p) {
    auto* g = p.game<game::game_boat_1::Game>();
    if (!g) return false;
    p.settle(game::game_boat_1::kStartDelay + 100);
    // Steers from side to side, as a child drives, until the boat has docked at the end beach.
    if (!g->boat()) return false;
    engine::Vec2 finger = p.centre(*g->boat());  // the boat answers only its own touch
    const double middle = finger.x;
    p.touch("began", finger);
    for (int step = 0; step < 1200 && g->running(); ++step) {
        finger.x = middle + 70 * std::sin(step / 25.0);
        p.touch("moved", finger);
        p.settle(50);
        if (step == 160) p.mid();
        // A long drive is cut short at its end, as the stage tests do; the end beach still comes.
        if (step == 600 && !g->fast_end && g->prog_bar()) g->prog_bar()->update(0.975);
    }
    p.touch("ended", finger);
    return p.next();
}

bool boat_2(Play& p) {
    auto* g = p.game<game::game_boat_2::Game>();
    if (!g || !g->sensor()) return false;
    p.settle(game::game_boat_2::kGlideMs + 1000);
    const auto at = p.centre(*g->sensor());
    p.touch("began", at);
    p.touch("moved", {at.x - 150, at.y - 100});
    p.touch("ended", {20, 20});
    p.settle(game::game_boat_2::kGlideMs + 50);
    // A push counts while the newest heartbeat piece is still flat.
    auto newest = [&] {
        for (int i = 1; i <= game::game_boat_2::kPairs; ++i)
            if (g->ekg()->sinus(i)->x > 30) return i;
        return 1;
    };
    for (int push = 1; push <= 5; ++push) {
        for (int wait = 0; wait < 2000 && (!g->armed() || g->ekg()->sinus(newest())->isVisible); ++wait)
            p.settle(16);
        if (!g->tap_rect()) return false;
        const auto spot = p.centre(*g->tap_rect());
        p.tap_at(spot);
        if (push == 2) {
            p.settle(200);
            p.mid();
        }
    }
    return p.next();
}

// Each stage's play, from its start until its next button has been tapped.
bool play(Play& p) {
    static const std::map<std::string, bool (*)(Play&)> plays = {
        {"game_respiration_1", respiration_1},
        {"game_respiration_2", respiration_2},
        {"game_throat_1", throat_1},
        {"game_throat_2", throat_2},
        {"game_cardio_1", cardio_1},
        {"game_cardio_2", cardio_2},
        {"game_lice_1", lice_1},
        {"game_lice_2", lice_2},
        {"game_infection_1", infection_1},
        {"game_infection_2", infection_2},
        {"game_boat_1", boat_1},
        {"game_boat_2", boat_2},
    };
    if (auto it = plays.find(p.scene); it != plays.end()) return it->second(p);
    // The third stages are shelves: one thing given wins. The gifts are let go far from the patient.
    return shelf(p, p.scene == "game_boat_3" ? engine::Vec2{300, 30} : engine::Vec2{160, 200});
}

}  // namespace

bool ArtTour::play_stages(const std::string& first) {
    const std::string family = first.substr(0, first.size() - 1);
    for (const std::string& stage : {family + "1", family + "2", family + "3"}) {
        if (!reach(stage)) return false;
        settle(1000);
        at_(stage);
        Play p{*this, stage};
        if (!play(p)) return false;
    }
    return true;
}

// Every department is asked for by the setting `fast_forward`, which also makes the laptop ring; it is off
// while a stage is made, so that, as a child meets it, the next button shows once the stage is won.
bool ArtTour::stages() {
    auto fast = [](bool on) { game::G().kestro_settings.fast_forward = on; };
    for (const auto& d : game::departments::reception()) {
        if (h_.current_scene() != "scene_reception" && !reach("scene_reception")) return false;
        fast(true);
        if (!tap(d.button())) return false;
        fast(false);
        if (!play_stages(game::scene_lift::first_stage(d.id))) return false;
        fast(true);
        if (!reach("scene_lift") || !reach("scene_reception")) return false;
    }
    fast(false);
    // The boat rescue starts from the ringing laptop.
    for (int waited = 0; waited < 8000 && h_.current_scene() == "scene_reception"; waited += 250) {
        tap("computer");
        settle(250);
    }
    if (!play_stages("game_boat_1")) return false;
    game::G().kestro_settings.fast_forward.reset();
    return reach("scene_lift") && reach("scene_reception");
}

}  // namespace testsupport
