/*
 * Runs an upward shooter in which the scene scrolls down past a probe that stays near the bottom.
 * build lays out the pieces and starts the fire timer; after kStartDelay the frame and contact
 * listeners join in. From then on enterFrame moves and recycles the pieces, tweens sway them
 * sideways, and on_collision turns contacts into kills, losses and bonuses. Timers, tweens and
 * pieces are kept in maps under names built partly from slots, so those names must stay distinct.
 * The kill that meets the goal stops fire and contacts, and win follows after kStopShooting.
 */
#include "game/stages/game_infection_2.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"
#include "game/images/sheet_modules.hpp"
#include "game/stages/germ_burst.hpp"

namespace game::game_infection_2 {

namespace {

constexpr const char* kFolder = "images/5_infection/";
// Each colour is also a folder and module name in new_enemy_sprite, which draws an index from 0 to
// 3; changing the number of colours means changing that range too.
constexpr std::array<const char*, 4> kEnemyColours = {"blue", "cyan", "orange", "yellow"};
constexpr std::array<const char*, 5> kBurstColours = {"blue", "cyan", "orange", "yellow", "white"};
// Serves both as the drawn height of a wall and as the distance enterFrame uses to stack one copy
// on the other, so the two cannot drift apart.
constexpr double kWallHeight = 672;
// Half the 19 units at which shots are drawn.
constexpr double kShotRadius = 9.5;
// Random redraws of a sway before it is clamped; with the stage's positions the first draws succeed.
constexpr int kMaxDraws = 1000;

engine::Engine& eng() { return game::G().engine; }
engine::Physics& physics() { return eng().service<engine::Physics>(); }
int rnd(int lo, int hi) { return eng().random().range(lo, hi); }

using sounds::sfx;

std::string in_folder(const std::string& file) { return std::string(kFolder) + file; }

std::shared_ptr<engine::Image> image(const std::string& file, double w, double h) {
    return engine::Image::make(eng().resources(), in_folder(file), w, h);
}

// The sensor circle of a germ, the bonus or a shot.
void add_circle(const engine::DisplayPtr& object, double radius) {
    physics().add_body(object, {.fixtures = {{.isSensor = true, .radius = radius}}, .isSensor = true});
}

// Keeps dx, or redraws it from [lo, hi], until x + dx lies in [70, 240].
double sway(double x, double dx, int lo, int hi) {
    // A dx that already fits is returned without a draw. From x = 220 a dx of 50 would give 270,
    // so it is redrawn until the sum is at most 240.
    for (int i = 0; i < kMaxDraws; ++i) {
        if (x + dx >= 70 && x + dx <= 240) return dx;
        dx = rnd(lo, hi);
    }
    // Ends the search even when no draw can fit: from x = 400 with draws of -70 to 70 the result
    // is 240 - 400 = -160, which lands on the edge.
    return std::clamp(x + dx, 70.0, 240.0) - x;
}

}  // namespace

// ---- the probe

void Probe::blink_in_agony() {
    auto p = items.count("p") ? items.at("p") : nullptr;
    if (!p) return;
    auto set = [p](engine::Color c) { p->tint = c; };
    set({1, 0, 0, 1});
    const std::array<std::pair<const char*, int>, 3> steps = {{{"blink1", 200}, {"blink2", 400}, {"blink3", 600}}};
    for (size_t i = 0; i < steps.size(); ++i) {
        // A second hit within 600 ms replaces the pending steps, so the old blink cannot cut into
        // the new one.
        cancel_timer(steps[i].first);
        const engine::Color c = i % 2 == 0 ? engine::Color{1, 1, 1, 1} : engine::Color{1, 0, 0, 1};
        timers[steps[i].first] = owner.timer(steps[i].second, [set, c](const engine::TimerEvent&) { set(c); });
    }
}

// Dragging only sets last_x; enterFrame does the moving, so the probe trails the finger. With the
// probe at 160 on screen and the touch starting at 200, offset_ is 40, and a finger at 230 asks
// for 190.
bool Probe::touch(engine::TouchEvent& ev) {
    auto& input = engine_.input();
    const double on_screen = local_to_content({0, 0}).x;
    if (ev.phase == "began") {
        // With the focus held, the drag goes on when the finger slips off the probe; it has to be
        // given back when the touch ends or is cancelled.
        input.set_focus(shared_from_this());
        held_ = true;
        offset_ = ev.x - on_screen;
        return true;
    }
    if (!held_) return true;
    if (ev.phase != "moved" && ev.phase != "ended" && ev.phase != "cancelled") return true;
    const double wanted_screen = ev.x - offset_;
    const auto* up = parent();
    // The finger is measured on screen but last_x is in the parent's coordinates, as is the
    // probe's x.
    const double wanted = up ? up->content_to_local({wanted_screen, 0}).x : wanted_screen;
    // A position outside 50 to 280 is ignored rather than clamped, so the probe keeps heading for
    // the last accepted one.
    if (wanted > 50 && wanted < 280) last_x = wanted;
    if (ev.phase != "moved") {
        held_ = false;
        input.set_focus(nullptr);
    }
    return true;
}

// ---- the game object

engine::DisplayPtr Game::enemy(int k) const {
    auto it = items.find("enemy" + std::to_string(k));
    return it == items.end() ? nullptr : it->second;
}

// Germs live in the middle layer and bursts are drawn in the front one, so the position has to be
// converted between them.
engine::Vec2 Game::in_front(const engine::DisplayObject& object) const {
    return engine::position_in(object, layer("front").get());
}

void Game::build() {
    const auto m = stage_template::measures();
    auto back = layer("back"), middle = layer("middle"), front = layer("front"), ui = layer("ui");
    // Without all four layers nothing is built, and no timer or listener is started.
    if (!back || !middle || !front || !ui) return;

    auto bg = image("bg.png", 360, 672);
    bg->x = m.center_x;
    bg->y = m.center_y;
    back->insert(bg);
    items["bg"] = bg;

    // Each side has two copies that scroll as an endless strip. The upper copy is flipped so that
    // matching edges meet; with anchorY 1 and yScale -1 its y is still its top edge, which lets
    // enterFrame treat both alike. It starts at top - 670 with a height of 672, overlapping the
    // lower copy by 2 units.
    auto wall = [&](const std::string& key, const std::string& file, double w, bool right, bool mirrored) {
        auto img = image(file, w, kWallHeight);
        img->anchorX = right ? 1 : 0;
        img->anchorY = mirrored ? 1 : 0;
        img->yScale = mirrored ? -1 : 1;
        img->x = right ? m.right : m.left;
        img->y = mirrored ? m.top - 670 : m.top;
        ui->insert(img);
        items[key] = img;
    };
    wall("l", "bg_front_l.png", 51, false, false);
    wall("r", "bg_front_r.png", 45, true, false);
    wall("l1", "bg_front_l.png", 51, false, true);
    wall("r1", "bg_front_r.png", 45, true, true);

    // Without gravity a shot keeps the velocity it is given at launch. clean_up puts 9.8 back for
    // whatever uses physics next.
    physics().set_gravity(0, 0);
    physics().start();

    for (int k = 1; k <= kBloodCells; ++k) {
        auto cell = image("red_bloodcell.png", 40, 40);
        cell->x = rnd(70, 300);
        cell->y = 70.0 * k - 300;
        // The slot must be set before animate_blood, which builds its tween names from it.
        pieces_.of(*cell).slot = std::to_string(k);
        cell->name = "blood" + std::to_string(k);
        back->insert(cell);
        items[cell->name] = cell;
        animate_blood(cell);
    }

    // Germs start staggered above the scene: slot 1 around -790 and slot 5 around -350, each up to
    // 50 either way, so slot 5 comes first.
    for (int k = 1; k <= kEnemies; ++k) add_enemy(k, rnd(80, 220), 110.0 * k - 900 - rnd(-50, 50));

    probe_ = new_probe(m.center_x, m.bottom - 100, front);
    restart_timer("shoot_t", normal_projectile_delay, 0, [](Game& g) { g.shoot(); });
    schedule_bonus(4000, 6000, true);

    timers["start_delay"] = owner.timer(kStartDelay, [this](const engine::TimerEvent&) {
        // Drops the time spent waiting, which would otherwise count in the first step and make
        // everything jump down.
        reset_frame_delta();
        frame_listener_ = owner.listen("enterFrame", [this](const engine::Event&) {
            enterFrame();
            return false;
        });
        collision_listener_ = owner.listen("collision", [this](const engine::Event& ev) {
            if (const auto* c = std::any_cast<engine::CollisionEvent>(&ev.extra)) on_collision(*c);
            return false;
        });
    });

    auto catch_rect = engine::Rect::make(m.width, 50);
    catch_rect->x = m.center_x;
    // The strip is 50 high and centred 30 above the top, so it spans top - 55 to top - 5 and
    // catches shots just after they leave view.
    catch_rect->y = m.top - 5 - 25;
    catch_rect->name = "wall";
    front->insert(catch_rect);
    items["catch_rect"] = catch_rect;
    physics().add_body(catch_rect, {.isSensor = true});

    prog_bar_ = ambulance_progress_bar::new_ambulance_progress_bar(
        {.floor = config().bar_floor.value_or(ambulance_progress_bar::kEmpty)});
    prog_bar_->x = m.center_x;
    prog_bar_->y = utils::calcY(20);
    ui->insert(prog_bar_);
    items["prog_bar"] = prog_bar_;
}

void Game::clean_up() {
    // Sway tweens restart themselves from their completion handlers, so they are cancelled before
    // the pieces are let go.
    cancel_animation(kBonusId);
    for (int k = 1; k <= kEnemies; ++k) cancel_animation(std::to_string(k));
    physics().set_gravity(0, 9.8);
    physics().stop();
    if (prog_bar_) prog_bar_->destroy();
    if (probe_) probe_->destroy();
    if (bonus_) bonus_->destroy();
    probe_.reset();
    bonus_.reset();
    prog_bar_.reset();
}

// Only contacts stop; the frame listener stays, so the scene keeps scrolling after the goal is
// reached. Zeroing the handle makes a second call harmless and hearing_contacts false.
void Game::stop_listening() {
    if (collision_listener_) eng().events().remove(collision_listener_);
    collision_listener_ = 0;
}

// Cancelling first keeps at most one timer under a name, which is how a bonus swaps the firing
// rate by reusing "shoot_t".
void Game::restart_timer(const std::string& name, int delay, int iterations, std::function<void(Game&)> fn) {
    cancel_timer(name);
    timers[name] = owner.timer(delay, [this, fn](const engine::TimerEvent&) { fn(*this); }, iterations);
}

// ---- pieces

engine::DisplayPtr Game::new_enemy_sprite(std::optional<std::string> colour) {
    // For "blue" this leads to the sequences in "images.5_infection.sprites.blue.rotation", the
    // sheet in "images.5_infection.sprites.blue.blue" and the picture
    // "sprites/blue/blue_blue.png".
    const std::string c = colour.value_or(kEnemyColours[static_cast<size_t>(rnd(0, 3))]);
    const std::string module = "images.5_infection.sprites." + c + ".";
    auto sequences = images::getAnimationSequences(module + "rotation");
    lib_object::ImageDescription d;
    d.sprite_data = lib_object::ImageDescription::SpriteData{images::getSpriteSheetData(module + c), sequences.list};
    d.image = in_folder("sprites/" + c + "/" + c + "_" + c + ".png");
    d.no_autoplay = true;
    auto sprite = lib_object::BaseObject::add_image(d).object;
    // Kept for later, since the burst of this germ takes its colour from here.
    pieces_.of(*sprite).colour = c;
    return sprite;
}

engine::DisplayPtr Game::new_bonus_sprite() {
    lib_object::ImageDescription d;
    d.sprite_data = lib_object::ImageDescription::SpriteData{
        images::getSpriteSheetData("images.5_infection.sprites.white.white"),
        images::getAnimationSequences("images.5_infection.sprites.white.blink").list};
    d.image = in_folder("sprites/white/white_blood_cell_white_blood_cell.png");
    return lib_object::BaseObject::add_image(d).object;
}

void Game::add_enemy(int k, double x, double y) {
    auto middle = layer("middle");
    if (!middle) return;
    auto e = new_enemy_sprite();
    e->x = x;
    e->y = y;
    middle->insert(e);
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(e)) sprite->play();
    // Has to come before animate_enemy, which reads the slot. The name "enemy" is shared by the
    // germs so that on_collision can recognise them, while the key in items tells them apart.
    pieces_.of(*e).slot = std::to_string(k);
    e->name = "enemy";
    items["enemy" + std::to_string(k)] = e;
    animate_enemy(e);
    add_circle(e, 20);
}

std::shared_ptr<Probe> Game::new_probe(double x, double y, const std::shared_ptr<engine::Group>& group) {
    auto probe = std::shared_ptr<Probe>(new Probe(eng()));
    probe->x = x;
    probe->y = y;
    // Starting with the target at the probe's own place keeps it still until the first drag.
    probe->last_x = x;
    probe->name = "probe";
    probe->add_layer("back");
    auto front = probe->add_layer("front");
    auto p = image("probe.png", 50, 70);
    p->name = "p";
    front->insert(p);
    probe->items["p"] = p;
    group->insert(probe);
    items["probe"] = probe;
    // The box takes half the picture's 50 by 70.
    physics().add_body(probe, {.fixtures = {{.isSensor = true, .box = engine::Vec2{25, 35}}}, .isSensor = true});
    // Stored on the probe itself: bound to the probe's owner, since holding the probe here would keep it for ever.
    probe->add_touch(probe->owner.bind([p = probe.get()](engine::TouchEvent& ev) { return p->touch(ev); }));
    return probe;
}

std::shared_ptr<Bonus> Game::new_bonus(double x, double y, bool fast) {
    auto front = layer("front");
    // Only one bonus exists at a time, because they share the slot kBonusId; the old one's tweens
    // must end before the new one takes over those names.
    if (bonus_) {
        cancel_animation(kBonusId);
        bonus_->destroy();
        bonus_->remove_self();
    }
    auto b = std::shared_ptr<Bonus>(new Bonus(eng()));
    b->x = x;
    b->y = y;
    b->fast = fast;
    b->name = "bonus";
    pieces_.of(*b).slot = kBonusId;
    auto back = b->add_layer("back");
    auto fr = b->add_layer("front");
    auto add = [&](const std::string& key, const std::string& file, double size) {
        auto img = image(file, size, size);
        img->name = key;
        back->insert(img);
        b->items[key] = img;
        return img;
    };
    add("back", "booster_glow.png", 42);
    add("b1", "booster_fast.png", 37);
    // The triple badge lies over the fast one and is simply hidden for a fast bonus. The cell in
    // the layer above covers both until a shot hides it.
    add("b2", "booster_3.png", 37)->isVisible = !fast;
    auto cell = new_bonus_sprite();
    cell->name = "cell";
    fr->insert(cell);
    b->items["cell"] = cell;
    if (front) front->insert(b);
    bonus_ = b;
    items["bonus"] = b;
    add_circle(b, 20);
    animate_enemy(b);
    return b;
}

// The first bonus appears at x 90 to 200; later ones keep to the sides, at 81 to 85 or 215 to 219.
// The timer fires once, and enterFrame schedules the next when the bonus has left the scene.
void Game::schedule_bonus(int min_ms, int max_ms, bool first) {
    restart_timer("shoot_t1", rnd(min_ms, max_ms), 1, [first](Game& g) {
        const auto m = stage_template::measures();
        const bool fast = rnd(1, 2) == 1;
        double x = 0;
        if (first) x = rnd(90, 200);
        else x = rnd(1, 2) == 1 ? 80 + rnd(1, 5) : 220 - rnd(1, 5);
        g.new_bonus(x, m.top - 50, fast);
    });
}

// ---- animation

void Game::cancel_animation(const std::string& k) {
    // The names stay unique only while slots avoid certain numbers: a germ slot "12" would give
    // "entrans12", the same as "entrans1" with slot "2". Check this before raising kEnemies.
    for (const char* head : {"ensq1", "ensq2", "entrans", "entrans1"}) cancel_transition(head + k);
}

// One shrink and regrowth of 2000 ms in all. It does not repeat itself; the sway loops call it
// again each round.
void Game::breathe(const engine::DisplayPtr& object, const std::string& first, const std::string& second) {
    transitions[first] = owner.to(
        object, {.time = 1000, .xScale = 0.9, .yScale = 0.9, .easing = "inSine", .on_complete = [this, object, second] {
                     transitions[second] =
                         owner.to(object, {.time = 1000, .xScale = 1, .yScale = 1, .easing = "outSine"});
                 }});
}

std::string Game::slot_of(const engine::DisplayObject& object) {
    const auto* p = pieces_.find(object);
    return p ? p->slot : std::string{};
}

std::string Game::colour_of(const engine::DisplayObject& object) {
    const auto* p = pieces_.find(object);
    return p ? p->colour : std::string{};
}

// Tweens x alone and leaves y to enterFrame, so swaying and falling do not fight. A round lasts
// 2t, at least 2000 ms, which gives the breath time to finish before the next one starts.
void Game::animate_enemy(const engine::DisplayPtr& object) {
    const std::string k = slot_of(*object);
    const double drawn = rnd(-70, 70);
    const int t = rnd(1000, 2000);
    cancel_animation(k);
    breathe(object, "ensq1" + k, "ensq2" + k);
    const double dx = sway(object->x, drawn, -70, 70);
    transitions["entrans" + k] = owner.to(
        object, {.time = t, .x = object->x + dx, .easing = "inSine", .on_complete = [this, object, k, t, dx] {
                     // When sway keeps dx, the way back ends where the round began: 100 goes to
                     // 140 and returns to 100.
                     const double back = sway(object->x, dx, -70, 70);
                     transitions["entrans1" + k] = owner.to(
                         object, {.time = t, .x = object->x - back, .easing = "inSine", .on_complete = [this, object] {
                                      animate_enemy(object);
                                  }});
                 }});
}

void Game::animate_blood(const engine::DisplayPtr& cell) {
    const std::string k = slot_of(*cell);
    const double dx = rnd(-70, 40);
    const int t = rnd(2000, 3000);
    breathe(cell, "sq1" + k, "sq2" + k);
    // The second leg is measured from this starting x, so the cell swings past it: from 200 with
    // dx 30 it goes to 230, then to 170, where the next round starts.
    const double x = cell->x;
    transitions["trans" + k] =
        owner.to(cell, {.time = t, .x = x + dx, .easing = "inSine", .on_complete = [this, cell, k, t, x, dx] {
                            transitions["trans1" + k] = owner.to(
                                cell, {.time = t, .x = x - dx, .easing = "inSine", .on_complete = [this, cell] {
                                           animate_blood(cell);
                                       }});
                        }});
}

// ---- each frame

void Game::enterFrame() {
    const double d = frame_delta();
    const auto m = stage_template::measures();
    auto wall = [this](const char* key) {
        auto it = items.find(key);
        return it == items.end() ? nullptr : it->second;
    };
    auto l = wall("l"), r = wall("r"), l1 = wall("l1"), r1 = wall("r1");
    if (!l || !r || !l1 || !r1) return;
    // Walls move by d, blood cells by 2d, the bonus by 3.5d and germs by 4d; the differing speeds
    // give the vessel depth.
    l->y += d;
    l1->y += d;
    r->y = l->y;
    r1->y = l1->y;

    if (bonus_) {
        bonus_->y += 3.5 * d;
        // A bonus that was taken is only hidden and keeps falling, so this exit leads to the next
        // one whether or not the child caught it.
        if (!completed && bonus_->y > m.bottom + 30) {
            cancel_animation(kBonusId);
            bonus_->destroy();
            bonus_->remove_self();
            bonus_.reset();
            items.erase("bonus");
            schedule_bonus(5000, 10000, false);
        }
    }

    if (l->y > m.bottom) {
        // Once a copy's top edge passes the bottom it goes directly above the other: with l1 at
        // -20, l moves to -692 and its lower end meets -20.
        l->y = l1->y - kWallHeight;
        r->y = l->y;
    }
    if (l1->y > m.bottom) {
        l1->y = l->y - kWallHeight;
        r1->y = l1->y;
    }

    for (int k = 1; k <= kBloodCells; ++k) {
        auto it = items.find("blood" + std::to_string(k));
        if (it == items.end()) continue;
        auto& cell = *it->second;
        cell.y += 2 * d;
        if (cell.y > m.bottom + 40) {
            cell.y = m.top - 200;
            cell.x = m.center_x;
        }
    }

    for (int k = 1; k <= kEnemies; ++k) {
        const std::string key = "enemy" + std::to_string(k);
        auto e = enemy(k);
        if (!e) continue;
        e->y += 4 * d;
        if (e->y <= m.bottom + 50) continue;
        // Must precede the removal, because the tweens' completion handlers hold the germ and
        // would go on animating it.
        cancel_animation(std::to_string(k));
        e->remove_self();
        items.erase(key);
        // After the goal, slots empty for good. Until then a burst germ, hidden but still falling,
        // also gets its replacement only here.
        if (completed) continue;
        const double px = probe_ ? probe_->x : m.center_x;
        double x = 0;
        // The new germ comes down away from the probe: a probe at 100 gives x 200 to 210, one at
        // 250 gives 90 to 95, and one near the middle gives either side at random.
        if (px > 140 && px < 180) x = rnd(1, 2) == 1 ? 60 + rnd(1, 10) : 250 - rnd(1, 10);
        else if (px <= 140) x = 320 - px - rnd(10, 20);
        else x = 320 - px + rnd(20, 25);
        add_enemy(k, x, m.top - 140 - rnd(-50, 50));
    }

    if (probe_) probe_->x += (probe_->last_x - probe_->x) / 10;

    // The side shots of a triple volley leave across the lane's edges, where the catch wall never meets them.
    if (auto front = layer("front")) {
        // Shots are gathered first and removed afterwards, so the list of children does not change
        // while it is being walked.
        std::vector<engine::DisplayPtr> gone;
        for (const auto& c : front->children())
            if (c->name == "bullet" && (c->x + kShotRadius < m.left || c->x - kShotRadius > m.right ||
                                        c->y + kShotRadius < m.top))
                gone.push_back(c);
        for (const auto& c : gone) c->remove_self();
    }
}

// ---- shooting

void Game::shoot() {
    auto front = layer("front");
    if (!front || !probe_) return;
    auto shot = image("shoot_particle.png", 19, 19);
    shot->x = probe_->x;
    // The probe's half height is 35 and the shot's radius 9.5, so the shot starts 3.5 units clear
    // of the probe.
    shot->y = probe_->y - 48;
    shot->name = "bullet";
    front->insert(shot);
    probe_->to_front();
    items["projectile"] = shot;
    add_circle(shot, kShotRadius);
    // The body comes from add_circle just above, so the velocity can only be set after it.
    if (auto body = physics().body_of(shot.get())) body->setLinearVelocity(0, projectile_speed);
    // Up is negative, so "less than" means faster: -700 picks the second sound.
    sfx(projectile_speed < kNormalSpeed ? "inject_shoot_02" : "inject_shoot_01");
}

void Game::shoot_three() {
    auto front = layer("front");
    if (!front || !probe_) return;
    // At the normal speed of 420 a side shot drifts one unit sideways for every three it climbs.
    const std::array<double, 3> vx = {-140, 0, 140};
    for (int n = 1; n <= 3; ++n) {
        auto shot = image("shoot_particle.png", 19, 19);
        shot->x = probe_->x;
        shot->y = probe_->y - 48;
        shot->name = "bullet";
        front->insert(shot);
        items["projectile" + std::to_string(n)] = shot;
        add_circle(shot, kShotRadius);
        if (auto body = physics().body_of(shot.get())) body->setLinearVelocity(vx[n - 1], projectile_speed);
        sfx("inject_shoot_03");
    }
    probe_->to_front();
}

// ---- contacts

void Game::burst(const engine::DisplayObject& object, const std::string& colour) {
    const auto m = stage_template::measures();
    const germ_burst::Burst burst{
        .colours = {kBurstColours.begin(), kBurstColours.end()},
        .kinds = {{.image = in_folder("particles/particle_{colour}.png"), .width = 6, .height = 6,
                   .speed_variation = 50, .scale_max = 2, .rate = 10},
                  {.image = in_folder("particles/particle_eye.png"), .width = 12, .height = 12,
                   .speed_variation = 100, .scale_max = 1, .rate = 2}},
        .area = {m.left, m.top, m.right - m.left, m.bottom - m.top},
    };
    // The position is read at this moment, so the object must still be in its layer; callers hide
    // it but do not remove it first.
    germ_burst::fire(burst, colour, in_front(object), layer("front"));
}

// Puts the removal outside the contact callback. The weak pointer lets the object disappear in the
// meantime, and a timer name per slot keeps two germs hit together from cancelling each other's
// removal.
void Game::remove_body_later(const engine::DisplayPtr& object, int ms, const std::string& timer) {
    std::weak_ptr<engine::DisplayObject> wo = object;
    restart_timer(timer, ms, 1, [wo](Game&) {
        if (auto o = wo.lock())
            if (auto body = physics().body_of(o.get())) body->remove();
    });
}

void Game::on_collision(const engine::CollisionEvent& ev) {
    if (ev.phase != "began" || !ev.object1 || !ev.object2) return;
    // The two objects of a contact may come in either order, so they are looked up by name.
    auto pick = [&](const char* name) -> engine::DisplayPtr {
        if (ev.object1->name == name) return ev.object1;
        if (ev.object2->name == name) return ev.object2;
        return nullptr;
    };
    auto bullet = pick("bullet"), germ = pick("enemy"), probe = pick("probe"), wall = pick("wall");
    auto bonus = std::dynamic_pointer_cast<Bonus>(pick("bonus"));

    if (bullet && germ) {
        sfx("inject_evil_smash");
        germ->isVisible = false;
        bullet->remove_self();
        remove_body_later(germ, 5, "body" + slot_of(*germ));
        burst(*germ, colour_of(*germ));
        add_kill();
    } else if (probe && germ) {
        // A germ already burst keeps its body for a few milliseconds; without this check it could
        // still cost a kill.
        if (!germ->isVisible) return;
        sfx("heart_red_shooter");
        germ->isVisible = false;
        remove_body_later(germ, 40, "body" + slot_of(*germ));
        burst(*germ, colour_of(*germ));
        lose_kill();
    } else if (bullet && bonus) {
        // The first shot frees the badge, and later ones fly on through it.
        if (bonus->rekt) return;
        sfx("inject_bonus");
        bullet->remove_self();
        burst(*bonus, "white");
        bonus->rekt = true;
        if (auto it = bonus->items.find("cell"); it != bonus->items.end()) it->second->isVisible = false;
    } else if (probe && bonus) {
        // The badge counts only once a shot has freed it and only until it is taken.
        if (!bonus->rekt || !bonus->isVisible) return;
        take_bonus(*bonus);
    } else if (wall && bullet) {
        bullet->remove_self();
    }
}

void Game::take_bonus(Bonus& bonus) {
    bonus.isVisible = false;
    remove_body_later(std::static_pointer_cast<engine::DisplayObject>(bonus.shared_from_this()), 40,
                      std::string("body") + kBonusId);
    if (bonus.fast) {
        // 25 shots at 200 ms fill the same 5000 ms after which "shoot_to" brings back the normal
        // endless fire.
        restart_timer("shoot_t", kFastDelay, 25, [](Game& g) {
            g.projectile_speed = kFastSpeed;
            g.shoot();
        });
        restart_timer("shoot_to", 5000, 1, [](Game& g) {
            g.restart_timer("shoot_t", g.normal_projectile_delay, 0, [](Game& s) {
                s.projectile_speed = kNormalSpeed;
                s.shoot();
            });
        });
    } else {
        // Ten volleys at 300 ms last 3000 ms and come on top of the normal single shots, which
        // restart here and also end any fast fire.
        restart_timer("shoot_t_three", kTripleDelay, 10, [](Game& g) { g.shoot_three(); });
        restart_timer("shoot_t", normal_projectile_delay, 0, [](Game& g) {
            g.projectile_speed = kNormalSpeed;
            g.shoot();
        });
    }
}

void Game::add_kill() {
    // Kills past the goal are ignored, so the equality below holds once and reach_goal runs a
    // single time. With a goal of 40 each kill adds 0.025 to the bar.
    if (enemies_destroyed >= enemies_goal) return;
    ++enemies_destroyed;
    if (prog_bar_) prog_bar_->update(1.0 / enemies_goal);
    if (enemies_destroyed == enemies_goal) reach_goal();
}

void Game::lose_kill() {
    // With no kills to lose, a hit neither blinks the probe nor moves the bar; after the goal the
    // count can no longer drop.
    if (enemies_destroyed <= 0 || completed) return;
    --enemies_destroyed;
    if (probe_) probe_->blink_in_agony();
    if (prog_bar_) prog_bar_->update(-1.0 / enemies_goal);
}

void Game::burst_all_enemies() {
    cancel_timer("shoot_t");
    cancel_timer("shoot_to");
    cancel_timer("shoot_t_three");
    // Contacts are cut off before the germs burst, so shots still in flight cannot score on them.
    stop_listening();
    for (int k = 1; k <= kEnemies; ++k) {
        auto e = enemy(k);
        // Hidden germs have had their burst already, including the one whose kill led here.
        if (!e || !e->isVisible) continue;
        e->isVisible = false;
        burst(*e, colour_of(*e));
    }
}

void Game::reach_goal() {
    // Set first, because enterFrame checks it before refilling a slot or scheduling a bonus.
    completed = true;
    cancel_timer("shoot_t1");
    for (int k = 1; k <= kEnemies; ++k) cancel_animation(std::to_string(k));
    cancel_animation(kBonusId);
    burst_all_enemies();
    const auto m = stage_template::measures();
    play_sparkle(m.center_x, m.center_y);
    // The wait leaves the bursts and the sparkle time to be seen before the stage is won.
    restart_timer("stop_shooting", kStopShooting, 1, [](Game& g) {
        g.cancel_timer("shoot_t");
        g.cancel_timer("shoot_to");
        g.win();
    });
}

}  // namespace game::game_infection_2
