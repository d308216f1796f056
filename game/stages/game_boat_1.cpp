/*
 * Builds a scrolling sea stage and drives it from two listeners, one for frames and one for
 * contacts, which start_run registers after a delay. Objects are found by string key in items, so
 * a frame skips whatever has been destroyed. Touches only set last_x, and steer moves the boat
 * toward it each frame; contacts change overall_speed and dont_count, which the next frame reads.
 * Progress decides the ending: near the full bar the scroll speeds up, at the full bar the next
 * passing of the shore builds the end beach, and once that has scrolled far enough the frame
 * listener is removed and a transition docks the boat and calls win.
 */
#include "game/stages/game_boat_1.hpp"

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "game/framework/beachPhysics1.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"
#include "game/images/sheet_modules.hpp"

namespace game::game_boat_1 {

namespace {

constexpr const char* kFolder = "images/6_boat/";

struct Strip {
    const char* file;
    double w, h;
    const char* body;
};
// Listed from the bottom of the shore upwards: entry i - 1 belongs to item "bg" i, and
// stack_strips relies on these heights.
constexpr std::array<Strip, 3> kStrips = {Strip{"beach_1.png", 160, 453, "beach_1"},
                                          Strip{"beach_2.png", 160, 422, "beach_2"},
                                          Strip{"beach_3.png", 160, 303, "beach_3"}};
// The end beach's lowest strip: the same shore, with a spit of sand where the rescued patient lies; it has no
// body, so the run's own shore keeps the outline the boat meets.
constexpr const char* kEndShore = "beach_end.png";
constexpr double kBoatW = 60, kBoatH = 118;
// The boat is 118 tall, so the wakes start 8 units above its lower edge and leave no gap.
constexpr double kWakeBelow = 110;  // from the boat's top edge

engine::Engine& eng() { return game::G().engine; }
engine::Physics& physics() { return eng().service<engine::Physics>(); }
int rnd(int lo, int hi) { return eng().random().range(lo, hi); }

using sounds::sfx;

std::string key(const char* head, int i) { return head + std::to_string(i); }


// The outlines are drawn about the picture's centre; the physics measures from the object's anchor.
engine::BodyOptions about_anchor(engine::BodyOptions body, const engine::DisplayObject& object, double w, double h) {
    // A strip 160 wide with anchorX 1 gets dx = (0.5 - 1) * 160 = -80; the boat, 118 tall with
    // anchorY 0, gets dy = 59. A centred anchor gives no shift.
    const double dx = (0.5 - object.anchorX) * w, dy = (0.5 - object.anchorY) * h;
    for (auto& f : body.fixtures)
        for (auto& p : f.shape) {
            p.x += dx;
            p.y += dy;
        }
    return body;
}

// Reads the object's anchor at once, so the anchor has to be set before this call; a later change
// would leave the body beside the picture.
engine::BodyOptions outline(const std::string& name, const engine::DisplayObject& object, double w, double h) {
    return about_anchor(beach_physics1::physicsData(1).get(name), object, w, h);
}

void remove_body(const engine::DisplayObject& object) {
    if (auto body = physics().body_of(&object)) body->remove();
}


}  // namespace

// The type ranges go with the body shapes chosen in new_obstacle: 1 to 4 a box, 5 to 7 a drawn
// outline, the rest a circle. Change both together.
std::pair<double, double> obstacle_size(int type) {
    if (type <= 4) return {22, 53};
    if (type == 5) return {98, 48};
    if (type <= 7) return {37, 66};
    return {33, 34};
}

engine::DisplayPtr Game::item(const std::string& k) const {
    auto it = items.find(k);
    return it == items.end() ? nullptr : it->second;
}

// Registers the picture under k by overwriting the entry, without removing a picture already
// there. Callers that reuse a key therefore destroy the old item first. If the layer is missing,
// the picture goes straight into the stage.
std::shared_ptr<engine::Image> Game::put(const std::string& k, const std::string& file, double w, double h,
                             const std::string& layer_name) {
    auto img = stage_template::picture(kFolder + file, w, h, k);
    if (auto l = layer(layer_name)) l->insert(img);
    else insert(img);
    items[k] = img;
    return img;
}

// ---- building

void Game::build() {
    const auto m = stage_template::measures();
    auto bg = put("bg", "sea_gradient.png", 360, m.height, "back");
    bg->x = m.center_x;
    bg->y = m.center_y;
    bg->fill.effect = "filter.custom.water_shader";

    // The sea is seen from above, so nothing may fall; the scroll comes from enterFrame changing
    // y. clean_up sets gravity to 9.8 again.
    physics().set_gravity(0, 0);
    physics().start();

    new_start_beach();
    new_island();
    // Each obstacle draws its own spacing and multiplies it by its index: the first starts 300
    // above the centre, the second 110 to 150 higher than that, the third 220 to 300 higher.
    for (int i = 1; i <= kObstacles; ++i)
        new_obstacle(i, rnd(1, static_cast<int>(m.width)), m.center_y - 300 - (i - 1) * rnd(110, 150));
    new_boat();

    auto back = layer("back");
    // Runs down from the top edge: each wave starts below the previous one by that wave's height
    // plus a random 1 to 50. The waves stay practically invisible until start_run fades them in.
    double wave_y = m.top;
    for (int i = 1; i <= 3; ++i) {
        auto wave = new_wave_sprite();
        wave->name = key("wave", i);
        wave->alpha = 0.0001;
        if (i == 1) {
            wave->x = 0;
        } else {
            wave->x = rnd(1, static_cast<int>(m.width));
            wave_y += rnd(1, 50);
        }
        wave->y = wave_y;
        wave_y += wave->get_height();
        back->insert(wave);
        items[wave->name] = wave;
    }
    for (const char* k : {"trace", "trace1", "trace2"}) {
        auto wake = new_boat_sprite();
        wake->name = k;
        wake->anchorY = 0;
        wake->xScale = wake->yScale = std::string(k) == "trace" ? 1 : 0.5;
        wake->alpha = 0;
        back->insert(wake);
        items[k] = wake;
    }
    // The waves and wakes have just been added to the same layer, so the island has to be raised
    // to be drawn over them.
    if (auto island = item("island")) island->to_front();

    timers["start_delay"] = owner.timer(kStartDelay, [this](const engine::TimerEvent&) { start_run(); });

    // The patient is created hidden at the start and waits as b_item9. new_end_beach clears
    // b_item1 to b_item7, so the patient survives that, and the closing scroll over items 1 to 9
    // carries it along with the props.
    const auto record = stage_template::new_patient_data();
    visit.patient = record;
    patient = lib_characters::new_character({.id = record.id, .body_id = record.body_id});
    if (patient) {
        patient->name = "patient";
        patient->isVisible = false;
        layer("middle")->insert(patient);
        items["b_item9"] = patient;
        board_photo = patient->record().photo;
    }

    prog_bar_ = ambulance_progress_bar::new_ambulance_progress_bar(
        {.floor = config().bar_floor.value_or(ambulance_progress_bar::kEmpty)});
    prog_bar_->x = m.center_x;
    prog_bar_->y = utils::calcY(20);
    layer("front")->insert(prog_bar_);
    items["prog_bar"] = prog_bar_;
}

// Strip 1 holds the position and the other two are derived from it, so they cannot drift apart.
// The offsets make centred pictures meet edge to edge: 453 - 15.5 = 437.5 is half of 453 + 422,
// and 422 - 59.5 = 362.5 is half of 422 + 303. For y1 = 978 the strips lie at 978, 540.5 and 178.
void Game::stack_strips(double y1) {
    auto s1 = item("bg1"), s2 = item("bg2"), s3 = item("bg3");
    if (!s1 || !s2 || !s3) return;
    s1->y = y1;
    s2->y = s1->y - kStrips[0].h + 15.5;
    s3->y = s2->y - kStrips[1].h + 59.5;
}

void Game::make_strips(double y1, bool with_bodies) {
    const auto m = stage_template::measures();
    for (int i = 1; i <= 3; ++i) {
        const Strip& s = kStrips[static_cast<size_t>(i - 1)];
        auto strip = put(key("bg", i), i == 1 && !with_bodies ? kEndShore : s.file, s.w, s.h, "back");
        strip->anchorX = 1;
        strip->x = m.right;
    }
    stack_strips(y1);
    if (!with_bodies) return;
    // Bodies come after stacking, when anchors and positions are settled. The name "beach" is what
    // on_collision matches, so it must stay in step with the test there.
    for (int i = 1; i <= 3; ++i) {
        const Strip& s = kStrips[static_cast<size_t>(i - 1)];
        auto strip = item(key("bg", i));
        strip->name = "beach";
        physics().add_body(strip, outline(s.body, *strip, s.w, s.h));
    }
}

void Game::new_start_beach() {
    // 453 + 422 + 303 - 200 = 978 for the centre of the lowest strip.
    make_strips(kStrips[0].h + kStrips[1].h + kStrips[2].h - 200, true);
    struct Prop {
        int n;
        const char* file;
        double w, h, x, y;
    };
    // b_item5 to b_item7 follow the strips; their y is set every frame.
    const std::array<Prop, 7> props = {Prop{3, "palm.png", 85, 89, 301, 245}, {2, "palm.png", 85, 89, 292, 440},
                                       {1, "dock.png", 85, 58, 269, 322},     {4, "rock_1.png", 43, 47, 317, 161},
                                       {5, "", 43, 47, 317, 0},               {6, "", 43, 47, 317, 0},
                                       {7, "palm.png", 85, 89, 317, 0}};
    // An empty file name stands for a parasol picked at random from 1 to 5. The zero y of items 5
    // to 7 is a placeholder, replaced below once the strips can be read.
    for (const Prop& p : props) {
        const std::string file = *p.file ? std::string(p.file) : key("parasol_", rnd(1, 5)) + ".png";
        auto img = put(key("b_item", p.n), file, p.w, p.h, "front");
        img->x = p.x;
        img->y = p.y;
    }
    auto s1 = item("bg1"), s2 = item("bg2");
    item("b_item5")->y = s2->y;
    item("b_item6")->y = s1->y;
    item("b_item7")->y = s2->y + 200;
}

void Game::new_island() {
    const auto m = stage_template::measures();
    auto island = put("island", "island.png", 165, 206, "back");
    island->x = m.left;
    island->y = 0;
    island->name = "island";
    physics().add_body(island, outline("island", *island, 165, 206));
    struct Decor {
        std::string file;
        double w, h;
    };
    const std::array<Decor, 3> decor = {Decor{key("parasol_", rnd(1, 6)) + ".png", 74, 81},
                                        Decor{"palm.png", 85, 89}, Decor{"tree.png", 81, 84}};
    // All three decorations exist from the start at the island's position and scroll with it;
    // change_island_decor merely switches which one is visible.
    for (int i = 1; i <= 3; ++i) {
        const Decor& d = decor[static_cast<size_t>(i - 1)];
        auto img = put(key("decor", i), d.file, d.w, d.h, "tools");
        img->x = 0;
        img->y = 0;
        img->rotation = rnd(1, 360);
    }
    change_island_decor(rnd(1, 3));
}

void Game::change_island_decor(int shown) {
    for (int i = 1; i <= 3; ++i)
        if (auto d = item(key("decor", i))) d->isVisible = i == shown;
}

void Game::new_obstacle(int id, double x, double y) {
    const std::string k = key("obstacle", id);
    if (auto old = item(k)) {
        remove_body(*old);
        // contacts_ is keyed by raw pointers. A stale entry could match a later object at the same
        // address, and its first contact would then be counted as a continuing one and ignored.
        std::erase_if(contacts_, [&](const auto& c) { return c.first.first == old.get() || c.first.second == old.get(); });
        destroy_item(k);
    }
    const int type = rnd(1, 10);
    const auto [w, h] = obstacle_size(type);
    auto obstacle = put(k, key("obstacle_", type) + ".png", w, h, "middle");
    obstacle->rotation = rnd(1, 360);
    obstacle->name = "obstacle";
    obstacle->x = x;
    obstacle->y = y;
    // Used for the box and circle shapes; types 5 to 7 take their fixtures from the outline data
    // instead, with 6 and 7 sharing one outline.
    const engine::FixtureDef loose{.density = 0, .friction = 0, .bounce = 2};
    engine::BodyOptions body;
    if (type <= 4) {
        engine::FixtureDef box = loose;
        box.box = engine::Vec2{w / 2, h / 2};
        body.fixtures = {box};
    } else if (type <= 7) {
        body = outline(type == 5 ? "obstacle_5" : "obstacle_6", *obstacle, w, h);
    } else {
        engine::FixtureDef circle = loose;
        circle.radius = 16;
        body.fixtures = {circle};
    }
    physics().add_body(obstacle, body);
}

std::shared_ptr<engine::Sprite> Game::new_wave_sprite() {
    auto wave = images::new_sprite(eng(), std::string(kFolder) + "sprite/wave/sea_wave_sea.png",
                                   "images.6_boat.sprite.wave.sea_wave_sea", "images.6_boat.sprite.wave.wave");
    // The random delay keeps the waves from animating in step. The counter gives each timer its
    // own key, so one wave's timer does not replace another's.
    timers[key("d", ++delay_counter_)] = owner.timer(rnd(1, 2000), [wave](const engine::TimerEvent&) { wave->play(); });
    return wave;
}

std::shared_ptr<engine::Sprite> Game::new_boat_sprite() {
    auto wake = images::new_sprite(eng(), std::string(kFolder) + "sprite/boat_trace/boat_trace_boat.png",
                                   "images.6_boat.sprite.boat_trace.boat_trace_boat",
                                   "images.6_boat.sprite.boat_trace._trace");
    wake->play();
    return wake;
}

void Game::new_boat() {
    const auto m = stage_template::measures();
    auto boat = put("straight", "boat_1.png", kBoatW, kBoatH, "front");
    boat->anchorY = 0;
    boat->x = m.center_x;
    boat->y = m.bottom - 200;
    boat->name = "boat";
    // steer hides this picture while a turned one is shown, yet it is the object that carries the
    // touch listener and the body.
    boat->isHitTestable = true;
    physics().add_body(boat, outline("boat_1", *boat, kBoatW, kBoatH));
    // With the target equal to the boat's own x, steer leaves the boat still until the first drag.
    last_x = boat->x;
    attach_boat_touch();
    for (const auto& [k, file] : {std::pair{"right", "boat_3.png"}, std::pair{"left", "boat_2.png"}}) {
        auto turn = put(k, file, kBoatW, kBoatH, "front");
        turn->anchorY = 0;
        turn->x = boat->x;
        turn->y = boat->y;
        turn->isVisible = false;
    }
}

// ---- steering

void Game::attach_boat_touch() {
    auto boat = this->boat();
    // A non-zero id means a listener is already attached; a second one would handle each touch
    // twice and its predecessor's id would be lost.
    if (!boat || boat_touch_) return;
    boat_touch_ = boat->add_touch(owner.bind([this](engine::TouchEvent& ev) { return boat_touch(ev); }));
}

void Game::detach_boat_touch() {
    if (auto boat = this->boat(); boat && boat_touch_) boat->remove_touch(boat_touch_);
    boat_touch_ = 0;
}

bool Game::boat_touch(engine::TouchEvent& ev) {
    auto boat = this->boat();
    if (!boat) return true;
    auto& input = eng().input();
    const engine::Vec2 on_screen = boat->local_to_content({0, 0});
    auto* parent = boat->parent();
    auto local_x = [&](double screen_x) { return parent ? parent->content_to_local({screen_x, 0}).x : screen_x; };
    if (ev.phase == "began") {
        input.set_focus(boat);
        boat_focused_ = true;
        // Keeping the grab offset stops the boat from jumping under the finger. Grabbed at 170
        // with the boat at 160, the offset is 10, so a finger at 200 asks for 190, which is then
        // converted to the parent's coordinates.
        grab_ = {ev.x - on_screen.x, ev.y - on_screen.y};
        return true;
    }
    if (!boat_focused_) return true;
    const double wanted = local_x(ev.x - grab_.x);
    if (ev.phase == "moved") {
        const auto m = stage_template::measures();
        // A move beyond the screen's sides is ignored, so the target stays at the last position
        // inside them.
        if (wanted > m.left && wanted < m.right) last_x = wanted;
    } else if (ev.phase == "ended" || ev.phase == "cancelled") {
        input.set_focus(nullptr);
        boat_focused_ = false;
        last_x = wanted;
    }
    return true;
}

void Game::steer() {
    auto boat = this->boat(), right = item("right"), left = item("left");
    if (!boat || !right || !left) return;
    boat->y = stage_template::measures().bottom - 200;  // knocks move the boat only sideways
    // Each frame covers a tenth of the remaining way: 100 units off, the boat moves 10, then 9,
    // then 8.1, so it slows as it arrives. The item "right" is shown while x falls and "left"
    // while x grows.
    if (boat->x > last_x) {
        boat->x -= (boat->x - last_x) / 10;
        right->isVisible = true;
        left->isVisible = false;
        boat->isVisible = false;
    } else if (boat->x < last_x) {
        boat->x += (last_x - boat->x) / 10;
        left->isVisible = true;
        right->isVisible = false;
        boat->isVisible = false;
    }
    // Comes last so that it overrides the turned picture chosen above: within 5 units of the
    // target the straight boat returns.
    if (std::abs(boat->x - last_x) < 5) {
        boat->isVisible = true;
        right->isVisible = left->isVisible = false;
    }
}

// ---- the run

void Game::start_run() {
    reset_frame_delta();
    frame_listener_ = owner.listen("enterFrame", [this](const engine::Event&) {
        enterFrame();
        return false;
    });
    collision_listener_ = owner.listen("collision", [this](const engine::Event& ev) {
        // The pointer form of any_cast gives null for another payload type instead of throwing, so
        // such events are passed over.
        if (const auto* c = std::any_cast<engine::CollisionEvent>(&ev.extra)) on_collision(*c);
        return false;
    });
    for (int i = 1; i <= 3; ++i)
        if (auto wave = item(key("wave", i)))
            transitions[key("wave", i)] = owner.to(wave, {.time = rnd(500, 2000), .alpha = 1, .easing = "inSine"});
    for (const char* k : {"trace", "trace1", "trace2"})
        if (auto wake = item(k)) transitions[k] = owner.to(wake, {.time = 250, .alpha = 1, .easing = "outSine"});
    play_engine("boat_drive");
}

void Game::enterFrame() {
    const auto m = stage_template::measures();
    const double dt = frame_delta();
    // At dt 1 the land moves 5 units at normal speed, 2.5 after a hit and 10 in the fast ending.
    // Everything on the water uses this same step, which keeps the scene together.
    const double step = dt * kStep * overall_speed;

    if (!dont_count && prog_bar_) prog_bar_->update(kBarStep);
    const double filling = prog_bar_ ? prog_bar_->filling() : 0;
    // The fast ending starts a little before the bar is full. The tests against 1 further down
    // work exactly, because the bar's update caps its value at 1.
    if (filling > 0.99 && !fast_end) begin_fast_end();

    // The land only scrolls: a knock from the heavy boat moves it in the world, not on the screen, and the
    // three strips stay one shore, edge to edge.
    for (int i = 1; i <= 3; ++i)
        if (auto strip = item(key("bg", i))) strip->x = m.right;
    auto s1 = item("bg1"), s2 = item("bg2"), s3 = item("bg3");
    if (s1) stack_strips(s1->y + step);
    // Removing the listener ends scrolling and steering, so neither pulls the boat away from the
    // docking transition. The rest of this call still runs once.
    if (end_is_near && s1 && s1->y > m.center_y && !finishing_) {
        finishing_ = true;
        if (frame_listener_) eng().events().remove(frame_listener_);
        frame_listener_ = 0;
        detach_boat_touch();
        finish_animation();
    }
    // Strip 3 is the top of the stack and so the last to leave. The full bar is examined only
    // here, which means the end beach waits until the current shore has passed.
    if (s3 && s3->y > m.bottom + 100 && !end_is_near) {
        if (filling < 1) wrap_beach();
        else new_end_beach();
    }

    if (!end_is_near) {
        s1 = item("bg1"), s2 = item("bg2");
        if (auto p = item("b_item5"); p && s2) p->y = s2->y;
        if (auto p = item("b_item7"); p && s2) p->y = s2->y + 200;
        if (auto p = item("b_item6"); p && s1) p->y = s1->y;
        for (int i = 1; i <= 4; ++i) {
            const std::string k = key("b_item", i);
            auto p = item(k);
            if (!p) continue;
            p->y += step;
            if (p->y > m.bottom + 200) destroy_item(k);  // gone below for good
        }
    } else {
        // Everything on the end beach, the patient at 9 included, moves by one step and so keeps
        // its layout relative to the strips.
        for (int i = 1; i <= 9; ++i)
            if (auto p = item(key("b_item", i))) p->y += step;
    }

    if (auto island = item("island")) {
        island->x = m.left;
        island->y += step;
        for (int i = 1; i <= 3; ++i)
            if (auto d = item(key("decor", i))) d->y += step;
        // The island is recycled rather than rebuilt. Both the point it leaves and the point it
        // returns to lie beyond the screen, so the change of decoration is not seen. The
        // decorations get the same y to stay on it.
        if (island->y > m.bottom + 200) {
            island->y = m.top - 200;
            for (int i = 1; i <= 3; ++i)
                if (auto d = item(key("decor", i))) d->y = m.top - 200;
            change_island_decor(rnd(1, 3));
        }
    }

    for (int i = 1; i <= kObstacles; ++i) {
        const std::string k = key("obstacle", i);
        auto obstacle = item(k);
        if (!obstacle) continue;
        obstacle->y += step;
        if (obstacle->y <= m.bottom + 40) continue;
        // The replacement appears 100 to 300 units above the top edge at a random x, with a newly
        // drawn type.
        if (filling < 1) {
            new_obstacle(i, rnd(1, static_cast<int>(m.width)), m.top - 100 + rnd(-200, 0));
        } else {  // none comes back once the bar is full
            remove_body(*obstacle);
            std::erase_if(contacts_, [&](const auto& c) {
                return c.first.first == obstacle.get() || c.first.second == obstacle.get();
            });
            destroy_item(k);
        }
    }

    for (int i = 1; i <= 3; ++i) {
        auto wave = item(key("wave", i));
        if (!wave) continue;
        wave->y += step;
        wave->x += dt;
        if (wave->x > m.right - 100) wave->x = m.left;
        if (wave->y > m.bottom + 100) wave->y = m.top - 100;
    }

    if (auto boat = this->boat()) {
        const std::array<std::pair<const char*, double>, 3> wakes = {
            std::pair{"trace", 0.0}, std::pair{"trace1", -20.0}, std::pair{"trace2", 19.0}};
        for (const auto& [k, dx] : wakes)
            if (auto wake = item(k)) {
                wake->x = boat->x + dx;
                wake->y = boat->y + kWakeBelow;
            }
        // The wakes were placed before this, so they trail the boat's sideways move by one frame.
        // The turned pictures are placed after it, because whichever is visible must sit exactly
        // where the body is.
        steer();
        for (const char* k : {"right", "left"})
            if (auto turn = item(k)) {
                turn->x = boat->x;
                turn->y = boat->y;
            }
    }
}

void Game::begin_fast_end() {
    // Besides guarding against a second start, this flag makes on_collision ignore obstacles, so
    // no new hit slows the scroll or stops the bar during the ending.
    fast_end = true;
    const auto m = stage_template::measures();
    play_sparkle(m.center_x, m.center_y);
    overall_speed = 2;
}

void Game::wrap_beach() {
    const auto m = stage_template::measures();
    stack_strips(m.top - rnd(200, 1000));
    auto s1 = item("bg1");
    if (!s1) return;
    for (int n : {5, 6}) {
        const std::string k = key("b_item", n);
        destroy_item(k);  // the parasol it replaces is below the screen
        auto parasol = put(k, key("parasol_", rnd(1, 5)) + ".png", 43, 47, "front");
        parasol->x = n == 5 ? s1->x - rnd(1, 80) : s1->x;
        // This y is provisional for item 5: later in the same frame enterFrame ties it to strip 2,
        // while item 6 stays with strip 1.
        parasol->y = s1->y;
    }
}

void Game::new_end_beach() {
    for (int i = 1; i <= 3; ++i) {
        const std::string k = key("bg", i);
        if (auto strip = item(k)) {
            // The body and the contact entries go before the item itself, while the pointer that
            // keys them still belongs to a live strip.
            remove_body(*strip);
            std::erase_if(contacts_, [&](const auto& c) {
                return c.first.first == strip.get() || c.first.second == strip.get();
            });
        }
        destroy_item(k);
    }
    for (int i = 1; i <= 7; ++i) destroy_item(key("b_item", i));

    detach_boat_touch();
    make_strips(200, false);
    struct Prop {
        int n;
        std::string file;
        double w, h, x, y, rotation;
    };
    const std::array<Prop, 8> props = {
        Prop{1, "dock.png", 85, 58, 275, 246, 0},
        {2, "rock_1.png", 43, 47, 251, 29, 0},
        {3, "rock_2.png", 46, 56, 271, 195, 0},
        {5, key("towel_", rnd(1, 3)) + ".png", 35, 65, 316, 159, -40},
        {4, "house.png", 100, 75, 373, 217, -10},
        {6, key("parasol_", rnd(1, 6)) + ".png", 74, 81, 339, 129, 0},
        {7, key("parasol_", rnd(1, 6)) + ".png", 74, 81, 317, 15, 0},
        {8, "palm.png", 85, 89, 320, 316, 0},
    };
    for (const Prop& p : props) {
        auto img = put(key("b_item", p.n), p.file, p.w, p.h, "front");
        img->x = p.x;
        img->y = p.y;
        img->rotation = p.rotation;
    }
    if (patient) {
        patient->isVisible = true;
        patient->x = 189;
        patient->y = 104;
        patient->rotation = 70;
        patient->set_scale(0.09);
        patient->open_eyes(false);
        patient->mouth_expression("sad");
        for (const char* part : {"body", "arm_left", "arm_right"})
            if (auto it = patient->items.find(part); it != patient->items.end() && it->second) it->second->alpha = 0.4;
        layer("middle")->insert(patient);
    }
    // The layout above is written for strip 1 at 200 and then lifted as a whole, so it scrolls in
    // from above: strip 1 starts at -300, the dock at -254, the patient at -396. A new prop must
    // be placed before this point and numbered up to 9.
    for (int i = 1; i <= 9; ++i)
        if (auto p = item(key("b_item", i))) p->y -= 500;
    for (int i = 1; i <= 3; ++i)
        if (auto s = item(key("bg", i))) s->y -= 500;

    // A push still gliding checks this flag when it completes and then leaves the touch detached,
    // so the child cannot regain control during the ending.
    end_is_near = true;
    auto& input = eng().input();
    input.set_focus(nullptr);
    if (auto boat = this->boat()) {
        const engine::Vec2 at = boat->local_to_content({0, 0});
        if (boat_touch_) input.dispatch_to(boat, {.phase = "ended", .x = at.x, .y = at.y});
    }
    detach_boat_touch();
    boat_focused_ = false;
    debug_print("remove touch boat");
    if (collision_listener_) eng().events().remove(collision_listener_);
    collision_listener_ = 0;
    // steer keeps running until the docking, so the boat drifts to the centre while the beach
    // comes down.
    last_x = stage_template::measures().center_x;
}

void Game::finish_animation() {
    const auto m = stage_template::measures();
    eng().input().set_focus(nullptr);
    const std::array<std::pair<const char*, const char*>, 3> fades = {
        std::pair{"tr1", "trace1"}, std::pair{"t2", "trace2"}, std::pair{"tr3", "trace"}};
    for (const auto& [name, k] : fades) {
        cancel_transition(name);
        auto wake = item(k);
        if (!wake) continue;
        engine::TweenParams p{.time = 400, .alpha = 0.001, .easing = "inSine"};
        if (std::string(k) == "trace") {
            p.x = m.center_x;
            p.y = wake->y - 30;
            p.xScale = p.yScale = 0.5;
        }
        transitions[name] = owner.to(wake, p);
    }
    if (engine_sound_playing()) {
        // Stopping first cuts the old loop off. Without it, play_engine would list the loop as
        // fading and it would sound along with the new one.
        stop_engine();
        play_engine("boat_drive_slow");
    }
    auto boat = this->boat();
    if (!boat) return;
    boat->to_front();
    cancel_transition("up_right5");
    // win waits for the end of this transition, so cancelling it would leave the stage without its
    // finish.
    transitions["up_right5"] = owner.to(boat, {.time = kDockMs, .x = m.center_x + 108, .y = 170, .xScale = 0.85,
                                               .yScale = 0.85, .rotation = 70, .easing = "outSine", .on_complete = [this] {
                                                   stop_engine();
                                                   win();
                                               }});
}

// ---- contacts

void Game::on_collision(const engine::CollisionEvent& ev) {
    auto a = ev.object1, b = ev.object2;
    if (!a || !b || a->removed() || b->removed()) return;
    // Ordering by address gives both orders of the same two objects one counter.
    const auto pair = a.get() < b.get() ? std::pair{a.get(), b.get()} : std::pair{b.get(), a.get()};
    int& touching = contacts_[pair];
    const bool began = ev.phase == "began";
    // For an outline touching with two fixtures, the counts run 1, 2, 1, 0: just the first begin
    // and the last end get past here. An end without a counted begin, as after an obstacle was
    // replaced, is dropped. Erasing the entry also invalidates the reference touching, so it must
    // not be used afterwards.
    if (began) {
        if (touching++ > 0) return;
    } else {
        if (touching == 0 || --touching > 0) return;
        contacts_.erase(pair);
        debug_print("obj1 " + a->name);
        debug_print("obj2 " + b->name);
    }
    engine::DisplayPtr boat = a->name == "boat" ? a : b->name == "boat" ? b : nullptr;
    if (!boat) return;
    const std::string other = (boat == a ? b : a)->name;
    // The island pushes toward larger x and the beach toward smaller x. Their contacts matter only
    // when they begin, whereas an obstacle acts at both ends of the contact.
    if (other == "island" && began) pushed(boat, kPushBack, "away2");
    else if (other == "beach" && began) pushed(boat, -kPushBack, "away1");
    else if (other == "obstacle" && !fast_end) began ? obstacle_hit() : obstacle_left();
}

void Game::pushed(const engine::DisplayPtr& boat, double dx, const std::string& name) {
    crash_sound();
    auto& input = eng().input();
    const engine::Vec2 at = boat->local_to_content({0, 0});
    // An artificial "ended" goes through boat_touch, so the drag is closed there: the focus is
    // released and last_x moves to the pushed side. Otherwise steer would pull against the push.
    // It has to be sent before the listener is detached.
    if (boat_touch_) input.dispatch_to(boat, {.phase = "ended", .x = at.x + dx, .y = at.y});
    boat_focused_ = false;
    detach_boat_touch();
    cancel_transition(name);
    transitions[name] = owner.to(
        boat, {.time = kPushMs, .x = boat->x + dx, .easing = "outSine", .on_complete = [this] {
                   auto& in = eng().input();
                   auto b = this->boat();
                   if (!b || end_is_near) {
                       in.set_focus(nullptr);
                       return;
                   }
                   attach_boat_touch();
                   // An artificial "began" at the boat's own screen x resumes the drag without a
                   // new tap. The grab offset becomes 0 in x, so from the next move the boat's x
                   // follows the finger directly.
                   in.dispatch_to(b, {.phase = "began", .x = b->local_to_content({0, 0}).x, .y = 0});
               }});
}

void Game::obstacle_hit() {
    if (prog_bar_) prog_bar_->blink();
    for (const auto& [k, scale] : {std::pair{"trace", 0.5}, std::pair{"trace1", 0.25}, std::pair{"trace2", 0.25}})
        if (auto wake = item(k))
            transitions[std::string("shrink_") + k] =
                owner.to(wake, {.time = 250, .yScale = scale, .alpha = 1, .easing = "outSine"});
    overall_speed = 0.5;
    if (engine_sound_playing()) {
        // The old loop fades for 500 ms and the slow one starts after 200, so they overlap for
        // about 300 ms. play_engine then finds the old loop still playing and notes it in fading_.
        eng().audio().fade_out(*boat_audio_handle, 500);
        cancel_timer("snd_fade_out");
        timers["snd_fade_out"] =
            owner.timer(200, [this](const engine::TimerEvent&) { play_engine("boat_drive_slow"); });
    }
    crash_sound();
    // The bar stays stopped until the timer of obstacle_left has brought the speed back.
    dont_count = true;
}

void Game::obstacle_left() {
    cancel_timer("hit_delay");
    dont_count = true;
    // Repeats every 100 ms until it cancels itself. From 0.5 the speed rises by 0.1 a tick, so
    // recovery takes roughly half a second, with the wakes lengthening alongside. The first tick
    // that finds the speed at 1 or more restores the normal engine loop and lets the bar count
    // again.
    timers["hit_delay"] = owner.timer(
        100,
        [this](const engine::TimerEvent&) {
            if (overall_speed < 1) {
                overall_speed += 0.1;
                for (const char* k : {"trace", "trace1", "trace2"})
                    if (auto wake = item(k)) wake->yScale += 0.05;
                return;
            }
            cancel_timer("hit_delay");
            if (engine_sound_playing()) {
                stop_engine();
                play_engine("boat_drive");
            }
            dont_count = false;
        },
        0);
}

void Game::crash_sound() { sfx(key("boat_crash_0", rnd(1, 4))); }

// ---- the engine sound

bool Game::engine_sound_playing() const {
    // The channel alone does not prove anything, since another sound may be using it by now. The
    // playback id must match too.
    return boat_audio_handle && engine_playback_ != 0 && eng().audio().playback_on(*boat_audio_handle) == engine_playback_;
}

void Game::play_engine(const std::string& name) {
    // A loop still fading out ends on its own; it is stopped only when the stage goes.
    auto& audio = eng().audio();
    // Entries whose channel has moved on to another playback are dropped, so the list holds only
    // loops that still sound. The current loop must be noted before its handle is overwritten
    // below.
    std::erase_if(fading_, [&](const auto& f) { return audio.playback_on(f.first) != f.second; });
    if (engine_sound_playing()) fading_.emplace_back(*boat_audio_handle, engine_playback_);
    boat_audio_handle = play_looped(name);
    engine_playback_ = boat_audio_handle ? audio.playback_on(*boat_audio_handle) : 0;
}

void Game::stop_engine() {
    if (engine_sound_playing()) eng().audio().stop(*boat_audio_handle);
    boat_audio_handle.reset();
    engine_playback_ = 0;
}

void Game::clean_up() {
    stop_engine();
    auto& audio = eng().audio();
    // The playback is compared first so that a different sound now using the channel is not cut
    // off.
    for (const auto& [channel, playback] : fading_)
        if (audio.playback_on(channel) == playback) audio.stop(channel);
    fading_.clear();
    physics().set_gravity(0, 9.8);
    physics().stop();
    detach_boat_touch();
    // The keys are raw pointers to display objects, so they must not outlive the stage's objects.
    contacts_.clear();
    if (prog_bar_) prog_bar_->destroy();
    prog_bar_.reset();
}

}  // namespace game::game_boat_1
