/*
 * Runs a shooting game against a spinning wheel. What the player sees and what a shot can hit are
 * separate: the pictures and germ sprites are children of the wheel group, while hidden Dart
 * objects welded to the wheel's body carry the outgrowth and thorn shapes. shoot_touch() launches
 * a shot and clears can_shoot; on_collision() passes the shot to outgrowth_struck() or splash(),
 * whose timers decide when the next may be fired. Six different germs must burst, counted in
 * times_hit, before blow_up() ends the stage.
 */
#include "game/stages/game_respiration_2.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/media/image_sheet.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"
#include "game/images/sheet_modules.hpp"
#include "game/stages/germ_burst.hpp"

namespace game::game_respiration_2 {

namespace {

constexpr const char* kFolder = "images/1_respiration/";
constexpr double kWheelRest = 345;  // degrees the wheel is left at once every body is welded
// This is also how long a hit holds back the next shot, since the timer that hides the glow sets
// can_shoot too.
constexpr int kFlashMs = 40;
constexpr int kBlowUpMs = 800;
constexpr int kSpinEveryMs = 8000;
constexpr int kSpinMs = 4000;
constexpr int kBreathMs = 1000;

// Size of a picture and its offset from the wheel group's origin.
struct Layout {
    double w, h, x, y;
};
// This table and germ_layout below are read with the same index as germ_colors, so a change of
// order in one must be made in all three.
constexpr std::array<Layout, 6> outgrowth_layout = {{
    {42, 31, -59, 21}, {40, 38, -49, -49}, {32, 46, 20, -58}, {32, 47, -20, 59}, {44, 38, 49, 49}, {42, 32, 61, -19},
}};
constexpr std::array<engine::Vec2, 6> germ_layout = {{{-48, 5}, {-39, -37}, {11, -43}, {-12, 43}, {37, 34}, {44, -12}}};

engine::Engine& eng() { return game::G().engine; }
engine::Physics& physics() { return eng().service<engine::Physics>(); }

using sounds::sfx;

std::string folder(const std::string& file) { return std::string(kFolder) + file; }

// What may touch what is decided by the filter's two bit masks. A sensor fixture reports contacts
// without pushing the other body away.
engine::FixtureDef fixture(Filter f, bool sensor, double density = 1) {
    return {.density = density, .friction = 1, .bounce = 0, .isSensor = sensor, .categoryBits = f.category,
            .maskBits = f.mask};
}

}  // namespace

// Null when the wheel is not in items or is not a group. create() uses the result untested, which
// holds only after add_wheel().
std::shared_ptr<engine::Group> Game::wheel() const {
    auto it = items.find("wheel_center");
    return it == items.end() ? nullptr : std::dynamic_pointer_cast<engine::Group>(it->second);
}

engine::DisplayPtr Game::germ(const std::string& colour) const {
    auto it = items.find(colour);
    return it == items.end() ? nullptr : it->second;
}

// A "floor" dart is a shot, drawn at three quarters of its size and placed by shoot_touch(). A
// "target" dart starts at the wheel's lower edge, and add_dart() then moves it to its final place.
std::shared_ptr<Dart> Game::new_arrow(const std::string& kind) {
    auto dart = std::make_shared<Dart>(engine_);
    auto img = engine::Image::make(engine_.resources(), folder("shot.png"), 24, 52);
    dart->insert(img);
    dart->items["image"] = img;
    if (kind == "floor") {
        dart->xScale = dart->yScale = 0.75;
    } else if (kind == "target") {
        if (auto w = wheel()) {
            dart->x = w->x;
            dart->y = w->y + wheel_config.wheelRadius;
        }
        img->rotation = 90;
    }
    // The weld goes with the dart, so no joint is left tying the wheel to a destroyed object.
    // Shots are never welded and skip this.
    dart->on_destroy = [](lib_object::BaseObject& o) {
        if (auto& joint = static_cast<Dart&>(o).joint) joint->remove();
    };
    return dart;
}

void Game::create() {
    debug_print("new_minigame_archer()");
    times_hit = 0;
    add_layers({"back", "game", "front"});
    const auto m = stage_template::measures();

    auto bg = engine::Image::make(engine_.resources(), folder("bg.png"), m.width, m.height);
    bg->x = m.center_x;
    bg->y = m.center_y;
    bg->name = "bg";
    layer("back")->insert(bg);
    items["bg"] = bg;
    auto lungs = engine::Image::make(engine_.resources(), folder("lungs.png"), 296, 268);
    lungs->x = m.center_x;
    lungs->y = m.center_y;
    layer("back")->insert(lungs);
    items["lungs"] = lungs;

    auto gun = engine::Image::make(engine_.resources(), folder("airgun_1.png"), 122, 170);
    gun->x = m.center_x;
    gun->y = m.bottom - 10;
    gun->name = "airgun";
    layer("front")->insert(gun);
    items["airgun"] = gun;

    // The wheel has to come first: the snap circle and the glow copy its position, the germs
    // become its children and the outgrowth bodies are welded to its body.
    add_wheel();

    auto sc = engine::Circle::make(wheel_config.snapRadius);
    sc->name = "snap";
    sc->x = wheel()->x;
    sc->y = wheel()->y;
    sc->isVisible = false;
    layer("back")->insert(sc);
    items["sc"] = sc;
    // This unseen sensor at the wheel's centre catches a shot that slips between the outer pieces,
    // so that it too ends in splash() and the next shot becomes free.
    engine::FixtureDef snap = fixture(outgrowth_filter, true);
    snap.radius = wheel_config.centerRadius;
    physics().add_body(sc, {.type = "static", .fixtures = {snap}, .isSensor = true});

    add_germs();

    auto glow = engine::Image::make(engine_.resources(), folder("germ_glow.png"), 157, 157);
    glow->x = wheel()->x;
    glow->y = wheel()->y;
    glow->isVisible = false;
    layer("front")->insert(glow);
    items["lightning"] = glow;

    // Outgrowth bodies after the germs, thorn bodies before, as the wheel's pieces were first put together.
    for (int k = 1; k <= 6; ++k) add_dart("outgrowth_" + std::to_string(k), "outgrowth", 60.0 * k - 15, 61);

    add_interface(layer("front"));
    // Speed goes to wheel_body_, so this call must follow add_wheel(); it also opens the shooting.
    set_new_level();

    owner.listen("collision", [this](const engine::Event& e) {
        // The pointer form of any_cast gives null for a payload of another type, and such an event
        // is passed over.
        if (const auto* ev = std::any_cast<engine::CollisionEvent>(&e.extra)) on_collision(*ev);
        return false;
    });
    // A tap on any spot of the background fires; the shot goes straight up from the gun wherever
    // the tap was.
    bg->add_touch(owner.bind([this](engine::TouchEvent& ev) { return shoot_touch(ev); }));
}

void Game::add_wheel() {
    auto target = engine::Group::make();
    target->name = "wheel_center";
    target->x = stage_template::measures().center_x;
    target->y = utils::calcY(109);
    for (int i = 1; i <= 6; ++i) {
        // Thorn i sits 85 units from the centre at 60i + 15 degrees and is turned 90 degrees
        // further than that. For i = 1 the angle is 75 degrees, which gives about (22, 82) and a
        // rotation of 165.
        const double a = (60.0 * i + 15) * std::numbers::pi / 180;
        auto thorn = engine::Image::make(engine_.resources(), folder("germ_thorn.png"), 49, 48);
        thorn->x = 85 * std::cos(a);
        thorn->y = 85 * std::sin(a);
        thorn->rotation = 60.0 * i + 105;
        target->insert(thorn);
    }
    auto big = engine::Image::make(engine_.resources(), folder("germ.png"), 158, 158);
    big->name = "germ";
    target->insert(big);
    layer("front")->insert(target);
    items["wheel_center"] = target;

    // The wheel takes its resting angle first; each body is then put where the turn would have carried it.
    target->rotation = kWheelRest;
    // With a density of a million against 1 for the welded pieces, the wheel is so heavy that they
    // hardly affect its turning.
    engine::FixtureDef body = fixture(wheel_filter, true, 1000000);
    body.radius = wheel_config.centerRadius;
    wheel_body_ = physics().add_body(target, {.fixtures = {body}, .isSensor = true, .gravityScale = 0});
    // Thorn bodies use 60k + 15 and outgrowth bodies in create() use 60k - 15, so the two kinds
    // alternate every 30 degrees around the wheel.
    for (int k = 1; k <= 6; ++k) add_dart("target_arrow_" + std::to_string(k), "ball", 60.0 * k + 15, 50);
}

// Makes one hidden collision piece. Its name tells on_collision() which kind was struck, and its
// key tells outgrowth_struck() which of the six it was.
void Game::add_dart(const std::string& key, const std::string& body_name, double angle, double below) {
    auto w = wheel();
    auto game_layer = layer("game");
    if (!w || !game_layer) return;
    auto dart = new_arrow("target");
    dart->name = body_name;
    dart->key = key;
    dart->isVisible = false;
    // Straight below the centre with the wheel turned to `angle`, then carried round to the rest angle.
    const double d = wheel_config.wheelRadius - below;
    // An angle of 315 gives a turn of 30 degrees, so the dart sits 0.5d left of the centre and
    // about 0.87d below it. An angle of 345 gives no turn and leaves it straight below.
    const double turn = (kWheelRest - angle) * std::numbers::pi / 180;
    dart->x = w->x - d * std::sin(turn);
    dart->y = w->y + d * std::cos(turn);
    dart->rotation = kWheelRest - angle;
    game_layer->insert(0, dart);
    items[key] = dart;

    const bool thorn = body_name == "ball";
    engine::FixtureDef f = fixture(thorn ? wheel_filter : outgrowth_filter, false);
    f.shape = thorn ? std::vector<engine::Vec2>{{-20, -10}, {0, 20}, {20, -10}}
                    : std::vector<engine::Vec2>{{-30, 10}, {0, 0}, {30, 10}};
    auto body = physics().add_body(dart, {.fixtures = {f}, .gravityScale = 0});
    if (!body || !wheel_body_) return;
    // The weld keeps the two bodies in the pose they have at this moment, so the dart's position
    // and rotation must be final before it is made. A frequency of 0 makes the weld rigid.
    dart->joint = physics().add_weld_joint(wheel_body_, body, dart->x, dart->y, {.dampingRatio = 0, .frequency = 0});
}

void Game::add_germs() {
    auto w = wheel();
    if (!w) return;
    for (size_t i = 0; i < 6; ++i) {
        const std::string colour = germ_colors[i];
        const Layout& o = outgrowth_layout[i];
        auto outgrowth = engine::Image::make(engine_.resources(), folder("outgrowth_" + colour + ".png"), o.w, o.h);
        outgrowth->x = o.x;
        outgrowth->y = o.y;
        w->insert(outgrowth);
        // "outgrowth1" without an underscore is the picture; "outgrowth_1" is a hidden body from
        // add_dart(). Equal numbers need not belong together: guarded_germ links a body to its
        // germ.
        items["outgrowth" + std::to_string(i + 1)] = outgrowth;
    }
    for (size_t i = 0; i < 6; ++i) {
        const std::string colour = germ_colors[i];
        const std::string base = "images.1_respiration.sprites." + colour + "_sprite.";
        auto sheet = engine::ImageSheet::make(engine_.resources(),
                                              folder("sprites/" + colour + "_sprite/" + colour + "_" + colour + ".png"),
                                              images::getSpriteSheetData(base + colour + "_" + colour));
        auto sequences = images::getAnimationSequences(base + "blink").list;
        for (auto& s : sequences) s.loopCount = 0;
        auto sprite = engine::Sprite::make(engine_, sheet, sequences);
        sprite->name = colour;
        sprite->x = germ_layout[i].x;
        sprite->y = germ_layout[i].y;
        w->insert(sprite);
        items[colour] = sprite;
        sprite->play();
        start_floating(colour);
        start_breathing(colour);
    }
    start_spin();
}

// A breath takes 1000 ms in and 1000 ms out, and the last callback calls this method again. The
// colour in the transition keys keeps the six germs from overwriting one another, and the chain
// ends by itself once the colour is gone from items.
void Game::start_breathing(const std::string& colour) {
    auto g = germ(colour);
    if (!g) return;
    transitions["b12" + colour] = owner.to(
        g, {.time = kBreathMs, .xScale = 0.9, .yScale = 0.9, .easing = "inSine", .on_complete = [this, g, colour] {
                transitions["b22" + colour] = owner.to(
                    g, {.time = kBreathMs, .xScale = 1, .yScale = 1, .easing = "outSine",
                        .on_complete = [this, colour] { start_breathing(colour); }});
            }});
}

// Each round moves the germ by (d, 5) and then by (-d, -5), so it ends where it began and does not
// drift. That is why d is drawn once and captured for the way back. The random times put the germs
// out of step with each other.
void Game::start_floating(const std::string& colour) {
    auto g = germ(colour);
    if (!g) return;
    auto& random = engine_.random();
    const double d = random.range(-2, 2);
    const int down = random.range(1000, 2000), up = random.range(1000, 2000);
    transitions["t1" + colour] = owner.to(
        g, {.time = down, .x = d, .y = 5, .easing = "inSine", .delta = true, .on_complete = [this, g, colour, d, up] {
                transitions["t2" + colour] = owner.to(
                    g, {.time = up, .x = -d, .y = -5, .easing = "outSine", .delta = true,
                        .on_complete = [this, colour] { start_floating(colour); }});
            }});
}

// The draw of 1..6 becomes an index of 0..5. The two legs of 4000 ms fill the 8000 ms between
// ticks, so one spin is over at about the time the next is due. Burst germs stay in items and can
// be drawn too; they then turn unseen.
void Game::start_spin() {
    timers["spin_org"] = owner.timer(
        kSpinEveryMs,
        [this](const engine::TimerEvent&) {
            auto g = germ(germ_colors[static_cast<size_t>(engine_.random().range(1, 6) - 1)]);
            if (!g) return;
            transitions["spin"] = owner.to(g, {.time = kSpinMs, .rotation = 360, .easing = "inSine", .on_complete = [this, g] {
                                               transitions["spin_op"] = owner.to(
                                                   g, {.time = kSpinMs, .rotation = -360, .easing = "inSine"});
                                           }});
        },
        0);
}

// Levels outside 1..5 are clamped, so 0 reads the first row and 9 the fifth. Each call also draws
// the direction afresh, so the wheel may reverse even when the level stays the same.
void Game::set_level_speed(int level) {
    const WheelLevel& row = wheel_levels[static_cast<size_t>(std::clamp(level, 1, 5) - 1)];
    const double high = row.rotationSpeedHigh + wheel_config.speedGain;
    if (engine_.random().range(1, 2) == 2) {
        spin_direction = 1;
        if (wheel_body_) wheel_body_->setAngularVelocity(high);
    } else {
        spin_direction = -1;
        if (wheel_body_) wheel_body_->setAngularVelocity(-high);
    }
    debug_print("CurrentLevel: " + std::to_string(level));
    debug_print("Play speed: " + std::to_string(static_cast<int>(high)));
}

// Besides making the sprite, this stores the first sequence's duration in projectile_destroy_time,
// which splash() needs for its timer. With no sequences the time is 0.
std::shared_ptr<engine::Sprite> Game::get_projectile_destroy_sprite() {
    auto sheet = engine::ImageSheet::make(engine_.resources(), folder("sprites/white_sprite/white_splash.png"),
                                          images::getSpriteSheetData("images.1_respiration.sprites.white_sprite.white_splash"));
    auto sequences = images::getAnimationSequences("images.1_respiration.sprites.white_sprite.1").list;
    auto sprite = engine::Sprite::make(engine_, sheet, sequences);
    projectile_destroy_time = sequences.empty() ? 0.0 : sequences.front().time;
    return sprite;
}

void Game::set_new_level() {
    set_level_speed(1);
    is_paused = false;
    can_shoot = true;
}

// Clearing can_shoot keeps it to one shot at a time until a collision handler's timer sets the
// flag again. Touches that fire nothing are still reported as handled.
bool Game::shoot_touch(engine::TouchEvent& ev) {
    if (ev.phase != "began" || !can_shoot) return true;
    sfx("lung_laser_shoot");
    can_shoot = false;
    auto shot = new_arrow("floor");
    // on_collision() recognises a shot by this name alone.
    shot->name = "top_ball";
    if (auto gun = items.find("airgun"); gun != items.end()) {
        shot->x = gun->second->x;
        shot->y = gun->second->y;
    }
    layer("back")->insert(shot);
    items["top_ball"] = shot;
    engine::FixtureDef f = fixture(shot_filter, true);
    f.radius = 12;
    // As a bullet body the shot is checked along its whole path, so at high speed it does not jump
    // over a thin piece between two steps. Without gravity it keeps its speed, and negative y is
    // upward.
    if (auto body = physics().add_body(shot, {.fixtures = {f}, .isBullet = true, .isSensor = true, .gravityScale = 0}))
        body->setLinearVelocity(0, -wheel_config.shootBallSpeed);
    return true;
}

void Game::on_collision(const engine::CollisionEvent& ev) {
    if (is_paused || ev.phase != "began" || !ev.object1 || !ev.object2) return;
    const std::string& n1 = ev.object1->name;
    const std::string& n2 = ev.object2->name;
    if (n1.empty() || n2.empty()) return;
    engine::DisplayPtr shot, other;
    // Either object of the pair may be the shot, so both sides are tried.
    if (n1 == "top_ball") shot = ev.object1, other = ev.object2;
    else if (n2 == "top_ball") shot = ev.object2, other = ev.object1;
    if (!shot || !other) return;
    // Thorns ("ball") and the centre ("snap") count as misses and go to splash(); contacts with
    // anything else leave the shot flying.
    if (other->name != "outgrowth" && other->name != "ball" && other->name != "snap") return;
    debug_print("name 1: " + n1 + "; name 2: " + n2);
    if (other->name == "outgrowth") outgrowth_struck(shot, other);
    else splash(shot);
}

// The entry in items is dropped only if it still holds this very shot. Erasing it does not free
// the object, because on_collision() keeps its own pointer until the call is over.
void Game::destroy_shot(const engine::DisplayPtr& shot) {
    if (auto it = items.find("top_ball"); it != items.end() && it->second == shot) items.erase(it);
    if (auto* d = dynamic_cast<lib_object::BaseObject*>(shot.get())) d->destroy();
    else shot->remove_self();
}

void Game::outgrowth_struck(const engine::DisplayPtr& shot, const engine::DisplayPtr& outgrowth) {
    if (auto body = physics().body_of(shot.get())) body->setLinearVelocity(0, 0);
    const auto* dart = dynamic_cast<const Dart*>(outgrowth.get());
    const std::string* key = dart ? &dart->key : nullptr;
    // The prefix "outgrowth_" is ten characters long, so the digit is at index 10: "outgrowth_4"
    // gives '4' - '0' = 4. A shorter key or an object that is no Dart gives 0, which the range
    // test below rejects.
    const int k = key && key->size() > 10 ? (*key)[10] - '0' : 0;
    if (k >= 1 && k <= 6) {
        // guarded_germ turns the body's number into an index for germ_colors. The outgrowth
        // pictures are numbered from 1, hence index + 1 further down.
        const size_t index = static_cast<size_t>(guarded_germ[static_cast<size_t>(k - 1)]);
        const std::string colour = germ_colors[index];
        auto g = germ(colour);
        // The hidden body stays on the wheel after its germ has burst, so visibility decides
        // whether a hit counts. A second strike on the same outgrowth adds nothing to times_hit.
        if (g && g->isVisible) {
            sfx("lung_evil_smash");
            g->isVisible = false;
            if (auto it = items.find("outgrowth" + std::to_string(index + 1)); it != items.end())
                it->second->isVisible = false;
            burst(colour, engine::position_in(*g, layer("front").get()));
            ++times_hit;
        }
    }
    destroy_shot(shot);

    auto flash = timers.find("body_remove_delay");
    // A flash that is still running is left to finish, so there is one timer at most for the glow.
    if (flash == timers.end() || !engine_.timers().exists(flash->second)) {
        if (auto it = items.find("lightning"); it != items.end()) it->second->isVisible = true;
        timers["body_remove_delay"] = owner.timer(kFlashMs, [this](const engine::TimerEvent&) {
            if (auto it = items.find("lightning"); it != items.end()) it->second->isVisible = false;
            timers.erase("body_remove_delay");
            // After the last hit times_hit already stands at 7 when this runs, so shooting stays
            // shut while the wheel blows up.
            can_shoot = times_hit < 6;
        });
    }
    set_level_speed(engine_.random().range(1, 5));
    if (times_hit == 6) {
        debug_print("finished");
        // Stepping past 6 keeps any later strike from calling blow_up() a second time.
        times_hit = 7;
        blow_up();
    }
}

// The final burst, the sparkle and win() wait until the wheel has shrunk to half size. The
// callback captures the wheel as a shared pointer, so the object still exists 800 ms later.
void Game::blow_up() {
    auto target = wheel();
    if (!target) return;
    transitions["blow_up"] = owner.to(
        target, {.time = kBlowUpMs, .xScale = 0.5, .yScale = 0.5, .easing = "inElastic", .on_complete = [this, target] {
                     target->isVisible = false;
                     const engine::Vec2 at = engine::position_in(*target, layer("front").get());
                     burst("green", at);
                     sfx("lung_evil_smash");
                     play_sparkle(at.x, at.y);
                     win();
                 }});
}

// The point must be in the front layer's units because the burst is fired into that layer; both
// callers convert with position_in() first.
void Game::burst(const std::string& colour, engine::Vec2 at) {
    const auto m = stage_template::measures();
    const germ_burst::Burst burst{
        .colours = {std::begin(germ_colors), std::end(germ_colors)},
        .kinds = {{.image = folder("particles/{colour}_particle_1.png"), .width = 9, .height = 9, .speed = 200,
                   .speed_variation = 150, .fade_out_speed = 0, .fade_out_delay = 10000, .scale_max = 2, .rate = 3},
                  {.image = folder("particles/{colour}_particle_2.png"), .width = 5, .height = 5, .speed = 200,
                   .speed_variation = 100, .fade_out_speed = 0, .fade_out_delay = 10000, .scale_max = 2, .rate = 2}},
        .area = {m.left, m.top, m.width, m.height},
    };
    germ_burst::fire(burst, colour, at, layer("front"));
}

void Game::splash(const engine::DisplayPtr& shot) {
    // The position is taken before destroy_shot(), while the shot still has its place in a layer
    // to measure from.
    const engine::Vec2 at = engine::position_in(*shot, layer("front").get());
    destroy_shot(shot);
    destroy_item("dest_sprite");
    auto sprite = get_projectile_destroy_sprite();
    sprite->name = "dest_sprite";
    sprite->x = at.x;
    sprite->y = at.y;
    layer("front")->insert(sprite);
    items["dest_sprite"] = sprite;
    sprite->play();
    // An earlier timer has to go, or it would remove the new sprite before its animation is over.
    // The new one also frees the next shot, so a miss costs the player the length of the splash.
    if (auto it = timers.find("dest_timer"); it != timers.end()) engine_.timers().cancel(it->second);
    timers["dest_timer"] = owner.timer(static_cast<int64_t>(projectile_destroy_time), [this](const engine::TimerEvent&) {
        destroy_item("dest_sprite");
        timers.erase("dest_timer");
        can_shoot = true;
    });
    // A miss sets the fifth row of the speed table, whereas a hit draws one of the five at random.
    set_level_speed(5);
}

void Game::clean_up() {
    debug_print("Destroy minigame ARCHER");
    stage_template::reset_particles(true);
}

}  // namespace game::game_respiration_2
