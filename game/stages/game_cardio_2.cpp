/*
 * Runs a stage on two loops that meet in the score. The heart beats by chaining tweens, each beat
 * starting the next, while ten germs with ids 1 to 10 grow, drift to the middle and wander until
 * touched. A touch raises the score and a germ hitting the heart lowers it; both then reset the
 * heart's speed and move the bar. Transitions, items and touch handles are keyed by germ id, so a
 * germ's entries must be cleared before its replacement reuses them. At the winning score
 * game_done freezes the count and the remaining germs pop one after another.
 */
#include "game/stages/game_cardio_2.hpp"

#include <any>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/media/image_sheet.hpp"
#include "engine/physics/physics.hpp"
#include "engine/util/number_text.hpp"
#include "game/framework/beachPhysics1.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"
#include "game/images/sheet_modules.hpp"
#include "game/stages/germ_burst.hpp"

namespace game::game_cardio_2 {

namespace {

constexpr const char* kSplashImage = "images/4_lice/white_splash.png";
constexpr int kSplashMs = 325;

engine::Engine& eng() { return game::G().engine; }
// Callers rely on the result staying within lo..hi: rnd(1, 5) - 1 indexes the five entries of
// kColors.
int rnd(int lo, int hi) { return eng().random().range(lo, hi); }

std::optional<int> sfx(const std::string& name, std::optional<int> channel = std::nullopt) {
    if (auto* s = game::G().sounds.get()) return s->play_sound(name, std::nullopt, 0, channel);
    return std::nullopt;
}

std::string enemy_key(int id) { return "enemy" + std::to_string(id); }

// The splash sheet: five 60 x 60 cells; its one sequence runs them from the top of the sheet down.
engine::SheetData splash_sheet() {
    return {{{2, 130, 60, 60}, {2, 66, 60, 60}, {2, 258, 60, 60}, {2, 2, 60, 60}, {2, 194, 60, 60}}, 62, 318};
}

}  // namespace

// ---- the heart

void Heart::beat() {
    // Without both images the beat gives up and schedules no successor, so the heart stays still
    // from then on.
    auto picture = items.count("heart") ? items.at("heart") : nullptr;
    auto glow = items.count("glow") ? items.at("glow") : nullptr;
    if (!picture || !glow) return;
    // Speed is read once per beat and fixes both halves, so a score change in mid-beat shows from
    // the next beat. At 0.5 a half lasts 125 ms, at 2.5 it lasts 625 ms.
    const int half = static_cast<int>(std::lround(250 * speed));
    const engine::TweenParams squash{.time = half, .x1 = 7.5, .y1 = 5, .x2 = -7.5, .y2 = -5, .x3 = 7.5, .y3 = -5,
                                     .x4 = -7.5, .y4 = 5, .easing = "inBounce"};
    const engine::TweenParams release{.time = half, .x1 = 0, .y1 = 0, .x2 = 0, .y2 = 0, .x3 = 0, .y3 = 0,
                                      .x4 = 0, .y4 = 0, .easing = "outSine"};

    // The picture's chain is squash and release and then stops; the glow's chain below runs beside
    // it with the same times and carries the cycle on.
    engine::TweenParams p = squash;
    p.on_complete = [this, picture, release] {
        engine::TweenParams back = release;
        back.on_complete = [this] {
            if (game_) game_->debug_print("speed " + engine::number_text(speed, 6));
        };
        transitions["beat_heart"] = owner.to(picture, back);
    };
    transitions["beat_heart"] = owner.to(picture, p);

    engine::TweenParams q = squash;
    // The glow is tweened even while invisible, because its callbacks play the sound at the end of
    // the squash and call beat() again after the release. Removing this chain would stop the heart
    // after one beat.
    q.on_complete = [this, glow, release] {
        if (game_) game_->on_beat_sound();
        engine::TweenParams back = release;
        back.on_complete = [this] { beat(); };
        transitions["beat_glow"] = owner.to(glow, back);
    };
    transitions["beat_glow"] = owner.to(glow, q);
}

void Heart::flash() {
    // A second hit within 40 ms must drop the pending timer, or the old one would hide the glow
    // early.
    cancel_timer("flash");
    auto glow = items.count("glow") ? items.at("glow") : nullptr;
    if (!glow) return;
    glow->isVisible = true;
    // The glow is looked up again when the timer fires, as it may have left items by then.
    timers["flash"] = owner.timer(40, [this](const engine::TimerEvent&) {
        if (auto it = items.find("glow"); it != items.end()) it->second->isVisible = false;
    });
}

// ---- the game object

std::shared_ptr<engine::Sprite> Game::enemy(int id) const {
    // Null both for an id with no germ at the moment, such as one just burst, and for an item that
    // is not a sprite.
    auto it = items.find(enemy_key(id));
    return it == items.end() ? nullptr : std::dynamic_pointer_cast<engine::Sprite>(it->second);
}

void Game::build() {
    auto& physics = eng().service<engine::Physics>();
    // Nothing should fall here: physics serves to report contacts while tweens move the germs.
    // clean_up() sets the gravity back to 9.8.
    physics.set_gravity(0, 0);
    physics.start();

    const auto m = stage_template::measures();
    auto bg = engine::Image::make(eng().resources(), "images/1_respiration/bg.png", m.width, m.height);
    bg->name = "bg";
    bg->x = m.center_x;
    bg->y = m.center_y;
    bg->fill.effect = "filter.monotone";
    bg->fill.params.numbers["r"] = 1;
    if (auto back = layer("back")) back->insert(bg);
    items["bg"] = bg;

    heart_ = new_heart({.x = m.center_x, .y = m.center_y, .group = layer("middle")});
    items["heart"] = heart_;

    spawn_enemies();

    prog_bar_ = ambulance_progress_bar::new_ambulance_progress_bar(
        {.floor = config().bar_floor.value_or(ambulance_progress_bar::kEmpty)});
    prog_bar_->name = "prog_bar";
    prog_bar_->x = m.center_x;
    prog_bar_->y = utils::calcY(20);
    if (auto ui = layer("ui")) ui->insert(prog_bar_);
    items["prog_bar"] = prog_bar_;

    owner.listen("collision", [this](const engine::Event& ev) { return on_collision(ev); });
}

void Game::clean_up() {
    // The handle is empty until a heartbeat has been played, and also when the last attempt
    // returned no channel.
    if (heart_handle) eng().audio().stop(*heart_handle);
    heart_handle.reset();
    auto& physics = eng().service<engine::Physics>();
    physics.stop();
    physics.set_gravity(0, 9.8);
}

std::shared_ptr<Heart> Game::new_heart(const HeartOptions& options) {
    auto heart = std::make_shared<Heart>(eng());
    heart->name = "heart";
    // Must be set before beat(), whose callbacks reach the sound through game_.
    heart->game_ = this;
    heart->x = options.x;
    heart->y = options.y;
    if (options.group) options.group->insert(heart);
    else insert(heart);
    auto back = heart->add_layer("back");
    auto front = heart->add_layer("front");
    auto picture = engine::Image::make(eng().resources(), config().image_folder() + "heart.png", 165, 235);
    picture->name = "heart_picture";
    back->insert(picture);
    heart->items["heart"] = picture;
    auto glow = engine::Image::make(eng().resources(), config().image_folder() + "heart_glow.png", 165, 235);
    glow->name = "heart_glow";
    glow->alpha = 0.5;
    glow->isVisible = false;
    front->insert(glow);
    heart->items["glow"] = glow;
    eng().service<engine::Physics>().add_body(heart, beach_physics1::physicsData(1).get("heart"));
    // Comes last because beat() needs both images in items to start the cycle.
    heart->beat();
    return heart;
}

std::shared_ptr<engine::Sprite> Game::new_enemy_sprite(std::optional<int> index) {
    // A missing or out-of-range index draws a colour. spawn_enemies() passes 1 to 10, so germs 1
    // to 5 show each colour once and 6 to 10 get random ones; spawn_enemy() passes 0 for a random
    // one.
    const int colour = index && *index >= 1 && *index <= 5 ? *index : rnd(1, 5);
    const std::string word = kColors[colour - 1];
    const std::string module = "images.3_cardio.germ_sprites." + word + ".";
    auto sheet = engine::ImageSheet::make(eng().resources(),
                                          config().image_folder() + "germ_sprites/" + word + "/" + word + "_germ.png",
                                          images::getSpriteSheetData(module + word + "_germ"));
    auto seq = images::getAnimationSequences(module + "look");
    std::vector<engine::SequenceData> sequences = seq.list;
    for (auto& [name, s] : seq.keyed) sequences.push_back(s);
    auto germ = engine::Sprite::make(eng(), sheet, sequences);
    // The colour is recorded here, the id later in place_enemy(); until then the id is 0 and
    // animate_enemy() ignores the sprite.
    germs_.of(*germ).color = word;
    return germ;
}

void Game::place_enemy(int id, int colour_index, double radius, double angle_deg, int approach_min,
                       int approach_max) {
    const auto m = stage_template::measures();
    auto germ = new_enemy_sprite(colour_index);
    germ->play();
    if (auto front = layer("front")) front->insert(germ);
    // Turns the polar place into coordinates around the centre: id 5 gets 180 degrees, so with
    // radius 280 it starts 280 to the left of the centre.
    const double a = angle_deg * M_PI / 180;
    germ->x = m.center_x + radius * std::cos(a);
    germ->y = m.center_y + radius * std::sin(a);
    germs_.of(*germ).id = id;
    germ->name = "enemy";
    // A sensor reports contacts without being pushed back, so the germ can drift on over the
    // heart.
    eng().service<engine::Physics>().add_body(
        germ, {.fixtures = {{.isSensor = true, .radius = 25.0}}, .isSensor = true});
    // Starts almost at nothing for the elastic growth below. The drift begins when that second is
    // over, and the wandering when the drift ends.
    germ->xScale = germ->yScale = 0.001;
    items[enemy_key(id)] = germ;

    const int approach = rnd(approach_min, approach_max);
    const double tx = m.center_x + rnd(-40, 40), ty = m.center_y + rnd(-80, 80);
    const std::string k = std::to_string(id);
    transitions["grow" + k] = owner.to(
        germ, {.time = 1000,
               .xScale = 1,
               .yScale = 1,
               .easing = "outElastic",
               .on_complete = [this, germ, k, approach, tx, ty] {
                   transitions["to_center" + k] = owner.to(
                       germ,
                       {.time = approach, .x = tx, .y = ty, .on_complete = [this, germ] { animate_enemy(germ); }});
               }});
    // The listener keeps the id and looks up the germ at the time of the touch. The stored handle
    // lets destroy_all_enemies() switch touches off.
    enemy_touch_[id] = germ->add_touch(owner.bind([this, id](engine::TouchEvent& ev) { return enemy_touch(id, ev); }));
}

void Game::spawn_enemies() {
    for (int i = 1; i <= kEnemies; ++i) place_enemy(i, i, 280 + rnd(-100, 100), 36.0 * i, 5000, 10000);
}

void Game::spawn_enemy(int id, int position) {
    // The replacement uses the same transition names as the germ before it, so a leftover growth
    // or drift must not run on under them.
    cancel_transition("grow" + std::to_string(id));
    cancel_transition("to_center" + std::to_string(id));
    place_enemy(id, 0, 350 + rnd(-100, 100), 36.0 * position, 8000, 10000);
}

void Game::animate_enemy(const std::shared_ptr<engine::Sprite>& germ) {
    if (!germ) return;
    const auto* record = germs_.find(*germ);
    if (!record || !record->id) return;
    const std::string k = std::to_string(record->id);
    const int dx = rnd(-300, 300), dy = rnd(-300, 300), t = rnd(5000, 10000);
    // Each round ends where it began, so repeated rounds never add up to a walk off the screen.
    // With t between 5000 and 10000 a round takes 10 to 20 s, and the single 2 s breath is long
    // over before the next.
    const double x0 = germ->x, y0 = germ->y;
    transitions["ensq1" + k] =
        owner.to(germ, {.time = 1000, .xScale = 0.9, .yScale = 0.9, .easing = "inSine", .on_complete = [this, germ, k] {
                            transitions["ensq2" + k] =
                                owner.to(germ, {.time = 1000, .xScale = 1, .yScale = 1, .easing = "outSine"});
                        }});
    transitions["entrans" + k] = owner.to(
        germ, {.time = t, .x = x0 + dx, .y = y0 + dy, .easing = "inSine", .on_complete = [this, germ, k, t, x0, y0] {
                   transitions["entrans1" + k] =
                       owner.to(germ, {.time = t, .x = x0, .y = y0, .easing = "inSine", .on_complete = [this, germ] {
                                           animate_enemy(germ);
                                       }});
               }});
}

void Game::cancel_enemy_animations(int id) {
    const std::string k = std::to_string(id);
    // The list must name each prefix used in place_enemy() and animate_enemy(), or a burst germ
    // would go on being tweened. Ids above 10 would make names collide: "entrans" + "11" equals
    // "entrans1" + "1".
    for (const char* name : {"grow", "to_center", "ensq1", "ensq2", "entrans", "entrans1"})
        cancel_transition(name + k);
}

bool Game::enemy_touch(int id, engine::TouchEvent& ev) {
    if (ev.phase != "began") return true;
    auto germ = enemy(id);
    if (!germ) return true;
    // Splash, fragments and colour need the germ's position and record, so they come before its
    // removal.
    show_white_splash(id, germ->x, germ->y);
    if (const auto* record = germs_.find(*germ)) burst_fragments(record->color, germ->x, germ->y);
    sfx("monster_smash_0" + std::to_string(rnd(1, 6)));
    if (score < kWinScore) {
        ++score;
        apply_speed_rule();
    }
    if (prog_bar_) prog_bar_->update(1.0 / kWinScore);
    debug_print("score" + std::to_string(score));
    cancel_enemy_animations(id);
    // The map is keyed by address. A later germ allocated at the same address would inherit the
    // old count and its first hit would be missed.
    heart_contacts_.erase(germ.get());
    germ->remove_self();
    items.erase(enemy_key(id));
    // Has to happen before spawn_enemy(), which stores the new germ's listener under the same id.
    enemy_touch_.erase(id);
    // The replacement keeps the id but takes a random one of the ten directions. The fiftieth
    // point brings no replacement.
    if (score != kWinScore) spawn_enemy(id, rnd(1, kEnemies));
    if (score == kWinScore && !game_done) {
        const auto m = stage_template::measures();
        play_sparkle(m.center_x, m.center_y);
        debug_print("done");
        game_done = true;
        destroy_all_enemies();
        win();
    }
    return true;
}

void Game::burst_fragments(const std::string& colour, double x, double y) {
    const auto m = stage_template::measures();
    const std::string folder = "images/3_cardio/germ_particles/";
    const germ_burst::Burst burst{
        .colours = {std::begin(kColors), std::end(kColors)},
        .kinds = {{.image = folder + "particle_1_{colour}.png", .width = 12, .height = 12, .speed_variation = 50,
                   .fade_out_speed = -8, .fade_out_delay = 500, .scale_max = 2, .rate = 1},
                  {.image = folder + "particle_2_{colour}.png", .width = 13, .height = 13, .speed_variation = 100,
                   .fade_out_speed = -8, .fade_out_delay = 500, .scale_max = 1, .rate = 2},
                  {.image = folder + "particle_3_{colour}.png", .width = 11, .height = 14, .speed_variation = 100,
                   .fade_out_speed = -8, .fade_out_delay = 500, .scale_max = 1, .rate = 2}},
        .area = {0, 0, m.right, m.bottom},
    };
    germ_burst::fire(burst, colour, {x, y}, layer("front"));
}

void Game::burst(int id) {
    // Unlike a touch, this gives no point and no replacement. An id without a germ, such as the
    // one whose touch won the stage, is skipped.
    cancel_enemy_animations(id);
    auto germ = enemy(id);
    if (!germ) return;
    if (const auto* record = germs_.find(*germ)) burst_fragments(record->color, germ->x, germ->y);
    sfx("monster_smash_0" + std::to_string(rnd(1, 6)));
    heart_contacts_.erase(germ.get());
    germ->remove_self();
    items.erase(enemy_key(id));
}

void Game::destroy_all_enemies() {
    cancel_timer("dest_timer");
    // Listeners go first, so a germ waiting for its turn to pop can no longer be touched.
    for (auto& [id, listener] : enemy_touch_)
        if (auto germ = enemy(id)) germ->remove_touch(listener);
    enemy_touch_.clear();
    // The shared counter lives on between ticks: ten ticks, 10 ms apart, burst ids 1 to 10.
    auto next = std::make_shared<int>(0);
    timers["dest_timer"] = owner.timer(10, [this, next](const engine::TimerEvent&) { burst(++*next); }, kEnemies);
}

void Game::show_white_splash(int id, double x, double y) {
    const std::string key = "white_splash" + std::to_string(id);
    // One splash per id at a time: a call while the last one is still shown, for 325 ms, does
    // nothing.
    if (items.count(key)) return;
    auto sheet = engine::ImageSheet::make(eng().resources(), kSplashImage, splash_sheet());
    // The cells are stored out of order; frames 4, 2, 1, 5, 3 lie at y 2, 66, 130, 194 and 258.
    // The sequence plays once and the timer below removes the sprite after the same time.
    auto splash = engine::Sprite::make(
        eng(), sheet, {{.name = "1", .frames = {4, 2, 1, 5, 3}, .time = kSplashMs, .loopCount = 1}});
    splash->name = key;
    splash->x = x;
    splash->y = y;
    splash->blendMode = engine::BlendMode::Add;
    if (auto front = layer("front")) front->insert(splash);
    items[key] = splash;
    splash->play();
    timers["hide_delay" + std::to_string(id)] = owner.timer(kSplashMs, [this, key](const engine::TimerEvent&) {
        if (auto it = items.find(key); it != items.end()) {
            it->second->remove_self();
            items.erase(it);
        }
    });
}

bool Game::on_collision(const engine::Event& ev) {
    // The pointer form of any_cast gives null for another payload instead of throwing.
    const auto* c = std::any_cast<engine::CollisionEvent>(&ev.extra);
    if (!c || !heart_) return false;
    const engine::DisplayObject* a = c->object1.get();
    const engine::DisplayObject* b = c->object2.get();
    const engine::DisplayObject* other = a == heart_.get() ? b : b == heart_.get() ? a : nullptr;
    if (!other || other->name != "enemy") return false;
    int& touching = heart_contacts_[other];
    if (c->phase != "began") {
        if (touching > 0) --touching;
        return false;
    }
    // Counts even when the hit is ignored, to stay level with the later ends. A germ meeting both
    // fixtures goes 0, 1, 2 and costs one point; it must drop to 0 before it can cost another.
    if (touching++ > 0 || game_done) return false;
    heart_->flash();
    // At score 0 neither score nor bar moves, which keeps them in step; the glow still flashes.
    if (score > 0) {
        --score;
        apply_speed_rule();
        if (prog_bar_) prog_bar_->update(-1.0 / kWinScore);
    }
    return false;
}

void Game::apply_speed_rule() {
    // The 2.0 keeps the division out of integers. Score 0 gives 0.5, 25 gives 1.5 and 50 gives
    // 2.5.
    if (heart_) heart_->speed = 0.5 + 2.0 * score / kWinScore;
}

void Game::on_beat_sound() {
    auto& audio = eng().audio();
    audio.stop(kHeartChannel);
    // The sample changes at score 38, where the speed is 2.02; at 37 it is 1.98.
    const bool calm = heart_ && heart_->speed >= 2;
    heart_handle = sfx(calm ? "heartbeat_fast" : "heartbeat_small", kHeartChannel);
}

}  // namespace game::game_cardio_2
