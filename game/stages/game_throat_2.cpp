/*
 * Runs a bubble shooter on a board that turns about the sore in its middle. A touch on the
 * background aims the cannon, its release fires, and a repeating timer moves the shot until it
 * meets another bubble or drops out below. A shot that sticks is entered in the board, pops or
 * drops bubbles, pushes the spin and loads the next colour. The board holds colours and cell
 * positions while items holds the pictures under matching cell keys, so both have to change
 * together. Almost every delayed step is a named timer or tween, which lets a restart or a removed
 * bubble cancel what is still pending.
 */
#include "game/stages/game_throat_2.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/util/number_text.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/lib_object.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/ui_effects.hpp"
#include "game/images/sheet_modules.hpp"

namespace game::game_throat_2 {

namespace {

constexpr const char* kFolder = "images/2_troat/";
constexpr double kCx = 160, kCy = 240;
constexpr int kFirstDot = 3, kLastDot = 16;  // the aim dots' numbers
constexpr int kSoreMarker = -1;  // the sore's display colour, which is no colour
// The cannon group's children sit so that 90 % down their common bounds lies on the pivot.
constexpr double kPivotShift = -(-187 + 0.9 * 223);
// The bowl and both swap areas are lifted together, so that at every window shape the child sees the next
// colour and the swap areas clear the bottom strip, where a touch only puts the aim away.
constexpr double kControlsRaise = 80;
// Maps a colour to its picture number. Some colours share a picture: 6 shows picture 5 and 7 shows
// picture 1.
constexpr int kImgIndex[] = {0, 1, 2, 3, 4, 5, 5, 1, 7, 9, 10, 11, 12};
const char* const kWords[] = {"", "orange", "green", "blue", "purple", "pink"};

engine::Engine& eng() { return game::G().engine; }

void play(const std::string& name) {
    if (auto* s = game::G().sounds.get()) s->play_sound(name);
}

// A colour outside 1 to 12, such as the sore's 0 or -1, falls back to picture 1.
int img_index(int color) { return color >= 1 && color <= 12 ? kImgIndex[color] : 1; }
// Sprite sequences go by word, of which there are five, so higher picture numbers are clamped.
// Colour 8 maps to picture 7 and so to "pink".
std::string word_of(int color) { return kWords[std::clamp(img_index(color), 1, 5)]; }
std::string plain_image(int color) { return std::string(kFolder) + "bubble_" + std::to_string(img_index(color)) + ".png"; }

double bottom() { return stage_template::measures().bottom; }

}  // namespace

int MinigameBubbles::random(int lo, int hi) { return eng().random().range(lo, hi); }

// The key is at once the entry in items, the object's name and the start of its timers' names. Row
// 2, column 5 gives "game_bubble2_5"; the underscore keeps 1, 11 apart from 11, 1.
std::string MinigameBubbles::cell_key(int row, int column) {
    return "game_bubble" + std::to_string(row) + "_" + std::to_string(column);
}

engine::DisplayPtr MinigameBubbles::item(const std::string& key) const {
    auto it = items.find(key);
    return it == items.end() ? nullptr : it->second;
}

// A name stands for one timer at most, so starting it again replaces the one waiting. An
// iterations value of 0 repeats until cancelled, which the shot's flight and the dots' wave rely
// on.
void MinigameBubbles::start_timer(const std::string& name, int64_t delay, std::function<void()> fn, int iterations) {
    cancel_timer(name);
    timers[name] = owner.timer(
        delay, [fn = std::move(fn)](const engine::TimerEvent&) { fn(); }, iterations, name);
}

// Everything still pending for the key goes with it: its tweens, its blink, its pop, fall and removal steps
// and, for a pop sprite, its own end. A cell's pop sprite is a key of its own and ends on its own time.
void MinigameBubbles::remove_key(const std::string& key) {
    if (auto o = item(key)) eng().transitions().cancel_object(o.get());
    cancel_timer("blink_delay" + key);
    // These endings must match the names used in stick and destroy_sprite. A new timed step for a
    // bubble needs its ending here, or it could act on whatever bubble takes the key next.
    for (const char* step : {"_pop", "_fall", "_remove", "timer"}) cancel_timer(key + step);
    pop_sprites.erase(std::remove(pop_sprites.begin(), pop_sprites.end(), key), pop_sprites.end());
    destroy_item(key);
}

void MinigameBubbles::create() {
    debug_print("new_minigame_bubbles()");
    add_layers({"back", "balls_layer", "front", "effects_layer"});
    back_ = layer("back");
    balls_ = layer("balls_layer");
    front_ = layer("front");
    auto res = eng().resources();
    const double b = bottom();

    auto bg = engine::Image::make(res, std::string(kFolder) + "troat_bg.png", 360, 672);
    bg->x = kCx;
    bg->y = kCy + 45;
    bg->name = "bg_sky";
    back_->insert(bg);
    items["bg_sky"] = bg_sky_ = bg;
    auto rope = engine::Image::make(res, std::string(kFolder) + "rope.png", 304, 3);
    rope->x = kCx;
    rope->y = kBandTop;
    rope->alpha = 0.2;
    back_->insert(rope);
    items["rope"] = rope;

    for (int i = kFirstDot; i <= kLastDot; ++i) {
        auto dot = engine::Image::make(res, std::string(kFolder) + "aim_particle_8.png", 8, 8);
        dot->alpha = 0;
        // The dots' names also serve as the names of their timers in show_aim_dots.
        dot->name = "aim_dot_" + std::to_string(i);
        front_->insert(dot);
        items[dot->name] = dot;
        dots_.push_back(dot);
    }

    cannon_group_ = engine::Group::make();
    cannon_group_->x = kCx;
    cannon_group_->y = b + 35;
    cannon_group_->name = "cannon_group";
    front_->insert(cannon_group_);
    // An unseen pointer that turns with the cannon. Its height is 157 from a bottom anchor, so its
    // local point (0, -157) is the far end from which fire takes the direction.
    auto hint = engine::Rect::make(5, 157);
    hint->anchorY = 1;
    hint->y = -30 + kPivotShift;
    hint->isVisible = false;
    cannon_group_->insert(hint);
    hint_line_ = hint;
    auto cannon = engine::Image::make(res, std::string(kFolder) + "cannon.png", 60, 132);
    cannon->anchorY = 1;
    // kPivotShift comes to -13.7, since 0.9 * 223 is 200.7 and 187 is taken off. The cannon's foot
    // thus lies at 22.3 and the group turns about the pivot.
    cannon->y = 36 + kPivotShift;
    cannon->name = "tube_cannon";
    cannon_group_->insert(cannon);
    tube_cannon_ = cannon;

    bowl_group_ = engine::Group::make();
    bowl_group_->x = kCx + 95;
    bowl_group_->y = b + 42 - kControlsRaise;
    bowl_group_->name = "bowl_group";
    front_->insert(bowl_group_);

    const std::pair<double, double> switch_sizes[] = {{45, 45}, {50, 45}};
    const std::pair<double, double> switch_places[] = {{kCx, b + 33 - kControlsRaise},
                                                       {kCx + 95, b + 32 - kControlsRaise}};
    for (int i = 0; i < 2; ++i) {
        auto area = engine::Rect::make(switch_sizes[i].first, switch_sizes[i].second);
        area->x = switch_places[i].first;
        area->y = switch_places[i].second;
        area->isVisible = false;
        // Needed because the area is invisible and must still take touches. One area lies over the
        // cannon and one by the bowl, and both swap the two colours.
        area->isHitTestable = true;
        area->name = "ball_switch_" + std::to_string(i + 1);
        area->add_touch(owner.bind([this](engine::TouchEvent& e) { return ball_switch_touch(e); }));
        front_->insert(area);
        items[area->name] = area;
    }
    add_aim_touch();

    // The zero delay puts the first board off until create has returned, so the teeth, the
    // interface and the starting speed are in place by then.
    start_timer("game_start_timer", 0, [this] { start_game(); });

    auto teeth = engine::Image::make(res, std::string(kFolder) + "troat_teeth.png", 360, 195);
    teeth->anchorY = 1;
    teeth->x = kCx;
    teeth->y = -4.5;
    back_->insert(teeth);
    items["troat_teeth"] = teeth;

    add_interface(front_);
    vel = 0;
    // The board begins to turn a second after creation, once its bubbles have had time to appear.
    start_timer("test", 1000, [this] { add_spin(); });
}

void MinigameBubbles::clean_up() {
    debug_print("Destroy bubbles minigame");
    remove_spin();
    remove_aim_touch();
    if (ball_add_) eng().transitions().cancel(ball_add_);
    for (auto* g : {balls_.get(), front_.get()})
        if (g)
            for (const auto& c : g->children()) eng().transitions().cancel_object(c.get());
    // The cannon and bowl bubbles sit one level deeper than the front layer's own children, so
    // their tweens are cancelled separately.
    if (cannon_group_)
        for (const auto& c : cannon_group_->children()) eng().transitions().cancel_object(c.get());
    if (bowl_group_)
        for (const auto& c : bowl_group_->children()) eng().transitions().cancel_object(c.get());
}

void MinigameBubbles::add_aim_touch() {
    // The stored listener guards against a second registration, with which one release would be
    // handled twice.
    if (aim_listener_ || !bg_sky_) return;
    aim_listener_ = bg_sky_->add_touch(owner.bind([this](engine::TouchEvent& e) { return aim_touch(e); }));
}

void MinigameBubbles::remove_aim_touch() {
    if (aim_listener_ && bg_sky_) bg_sky_->remove_touch(*aim_listener_);
    aim_listener_.reset();
}

void MinigameBubbles::add_spin() {
    if (spin_listener_) return;
    spin_listener_ = owner.listen("enterFrame", [this](const engine::Event&) {
        spin_frame();
        return false;
    });
}

void MinigameBubbles::remove_spin() {
    if (spin_listener_) eng().events().remove(*spin_listener_);
    spin_listener_.reset();
}

void MinigameBubbles::remove_named_balls() {
    if (!balls_) return;
    // The loop works on a copy of the list, because removing a bubble changes the layer's
    // children.
    const auto children = balls_->children();
    for (const auto& c : children) {
        if (c->name.empty()) continue;
        // A shot in flight is a child of this layer too. Its timer and both shot members go with
        // it, or the next tick would go on moving a removed bubble.
        if (c == shot_bubble) {
            cancel_timer("bubble_shoot");
            shot_bubble.reset();
            shot.reset();
        }
        remove_key(c->name);
        c->remove_self();
    }
    pop_sprites.clear();
}

void MinigameBubbles::start_game() {
    remove_named_balls();
    board.balls_num = 5;
    const auto rnd = [this](int lo, int hi) { return random(lo, hi); };
    for (auto [r, c] : board.init_start_level(rnd))
        new_bubble(cell_key(r, c), board.cell(r, c).color, board.cell(r, c).x, board.cell(r, c).y, balls_);
    board.fill_bubble_row(rnd);
    start_timer("start_timer", 300, [this] {
        // With next_color empty, show_new_bubble puts the drawn colour in the cannon and draws a
        // second one for the bowl.
        next_color.reset();
        show_new_bubble(board.calculate_new_index(true, [this](int lo, int hi) { return random(lo, hi); }));
    });
    if (auto sore = std::dynamic_pointer_cast<engine::Image>(item(cell_key(kSoreRow, kSoreColumn)))) {
        sore->fill.kind = engine::Paint::Kind::Composite;
        sore->fill.image = std::string(kFolder) + "troat.png";
        sore->fill.image2 = std::string(kFolder) + "troat_glow-23.png";
        sore->fill.composite_blend = "reflect";
        // The marker replaces the colour new_bubble recorded, so the sore's picture doesn't pass
        // for a bubble of a playable colour.
        colors_.of(*sore) = kSoreMarker;
    }
    // Zero is still a value, unlike an empty optional, so the sore's cell counts as occupied and
    // rotate_bubbles includes it.
    board.cell(kSoreRow, kSoreColumn).color = 0;
    start_throat_glow();
    for (const auto& c : balls_->children()) {
        c->xScale = c->yScale = 0;
        ui_effects::bounce(c, {.name = "transition", .times = {100, 125, 125}, .scales = {0.01, 1.1, 1}});
    }
}

// A round of the glow is a fade, a rise and a pause, each under its own name. All three are
// cancelled because any of them may be the one running.
void MinigameBubbles::stop_glow() {
    cancel_transition("throat_glow");
    cancel_transition("throat_glow1");
    cancel_timer("glow_delay");
}

// Stopping first keeps a single cycle alive however often this is called. A round takes two
// seconds plus a random pause of up to two more, and then the timer calls this method again.
void MinigameBubbles::start_throat_glow() {
    stop_glow();
    auto sore = item(cell_key(kSoreRow, kSoreColumn));
    if (!sore) return;
    transitions["throat_glow"] = owner.to(
        sore, {.time = 1000, .alpha = 0.3, .easing = "inSine", .on_complete = [this, sore] {
                   transitions["throat_glow1"] = owner.to(
                       sore, {.time = 1000, .xScale = 1.5, .yScale = 1.5, .alpha = 1, .easing = "inSine",
                              .on_complete = [this] {
                                  start_timer("glow_delay", random(1, 2000), [this] { start_throat_glow(); });
                              }});
               }});
}

engine::DisplayPtr MinigameBubbles::build_sprite(int color, bool pop) {
    const std::string word = word_of(color);
    const std::string module = "images.2_troat.sprites." + word + (pop ? "_pop" : "_blink");
    auto seq = images::getAnimationSequences(module);
    // Sequences may come as a list or under names; both kinds are gathered so that the sprite gets
    // them all.
    std::vector<engine::SequenceData> sequences = seq.list;
    for (auto& [name, s] : seq.keyed) sequences.push_back(s);
    auto added = lib_object::BaseObject::add_image(
        {.sprite_data = lib_object::ImageDescription::SpriteData{
             .sheet = images::getSpriteSheetData("images.2_troat.sprites.troat_bubbles"), .sequenceData = sequences},
         .image = std::string(kFolder) + "sprites/troat_bubbles.png"},
        balls_);
    return added.object;
}

engine::DisplayPtr MinigameBubbles::new_bubble(const std::string& key, std::optional<int> color, double x, double y,
                                               const std::shared_ptr<engine::Group>& group) {
    // The random number is drawn even when a colour is given, because the argument is evaluated
    // first. Changing this line therefore shifts later draws from the same generator.
    const int c = color.value_or(random(1, 5));
    if (item(key)) remove_key(key);
    engine::DisplayPtr bubble;
    // These three stay plain images because their picture is changed later: the sore gets a
    // composite fill and the other two are refilled when the colours are swapped.
    if (key == "tube_bubble" || key == "second_bubble" || key == cell_key(kSoreRow, kSoreColumn)) {
        bubble = engine::Image::make(eng().resources(), plain_image(c), kBubbleSize, kBubbleSize);
    } else {
        bubble = build_sprite(c, false);
        if (!bubble) return nullptr;
        // A weak pointer, so that a waiting blink doesn't keep a removed bubble alive. The random
        // delay stops the bubbles from blinking in step.
        std::weak_ptr<engine::DisplayObject> wb = bubble;
        start_timer("blink_delay" + key, random(1, 2000), [wb] {
            if (auto s = std::dynamic_pointer_cast<engine::Sprite>(wb.lock())) s->play();
        });
    }
    bubble->x = x;
    bubble->y = y;
    colors_.of(*bubble) = c;
    bubble->name = key;
    if (group) group->insert(bubble);
    items[key] = bubble;
    return bubble;
}

// Removes the old bubble with its pending steps before the board changes; an empty colour leaves
// the cell empty. A position off the board is ignored.
void MinigameBubbles::set_cell(int row, int column, std::optional<int> color) {
    if (!board.valid(row, column)) return;
    const std::string key = cell_key(row, column);
    remove_key(key);
    board.cell(row, column).color = color;
    if (color) new_bubble(key, color, board.cell(row, column).x, board.cell(row, column).y, balls_);
}

void MinigameBubbles::destroy_sprite(const engine::DisplayPtr& bubble) {
    // The pop has a key of its own, so it outlives the bubble: stick removes the bubble after 250
    // ms, while the pop plays on until 450 ms.
    const std::string key = bubble->name + "_sprite";
    auto sprite = build_sprite(color_of(*bubble), true);
    if (!sprite) return;
    if (item(key)) remove_key(key);
    sprite->name = key;
    sprite->x = bubble->x;
    sprite->y = bubble->y;
    items[key] = sprite;
    // Listed so that rotate_bubbles carries the pop round with the board while it plays.
    pop_sprites.push_back(key);
    if (auto s = std::dynamic_pointer_cast<engine::Sprite>(sprite)) s->play();
    bubble->isVisible = false;
    start_timer(key + "timer", 450, [this, key] { remove_key(key); });
}

int MinigameBubbles::color_of(const engine::DisplayObject& o) const {
    const int* c = colors_.find(o);
    return c ? *c : 0;
}

std::optional<int> MinigameBubbles::tube_color() const {
    auto b = item("tube_bubble");
    return b ? std::optional<int>(color_of(*b)) : std::nullopt;
}

std::optional<int> MinigameBubbles::bowl_color() const {
    auto b = item("second_bubble");
    return b ? std::optional<int>(color_of(*b)) : std::nullopt;
}

// True through both halves of the new bubble's growth in the cannon. Firing and swapping wait for
// it, since they would disturb a bubble that is still being scaled.
bool MinigameBubbles::loading() const { return ball_add_ && eng().transitions().exists(ball_add_); }

void MinigameBubbles::show_new_bubble(std::optional<int> color) {
    const auto rnd = [this](int lo, int hi) { return random(lo, hi); };
    std::optional<int> cannon;
    if (!next_color) {
        cannon = color;
        next_color = board.calculate_new_index(false, rnd);
    } else {
        // The bowl's colour may have left play since it was drawn, and is then replaced by a fresh
        // one before it moves to the cannon.
        const auto& play_list = board.colors_in_play;
        if (std::find(play_list.begin(), play_list.end(), *next_color) == play_list.end())
            next_color = board.calculate_new_index(false, rnd);
        // The bowl's colour moves up and the new one takes its place: with 3 in the bowl and 5
        // passed in, the cannon gets 3 and the bowl 5.
        cannon = next_color;
        next_color = color;
    }
    auto tube = new_bubble("tube_bubble", cannon, kCx, bottom() + 34, back_);
    tube->xScale = tube->yScale = 0.001;
    // Taken out of the back layer and given coordinates local to the cannon group, so that the
    // bubble turns with the barrel. The barrel is then raised to cover it.
    tube->remove_self();
    tube->x = 0;
    tube->y = -93 + kPivotShift;
    cannon_group_->insert(tube);
    tube_cannon_->to_front();
    // Has to follow the new tube bubble, whose colour the dots take.
    set_anim_dots();
    ball_add_ = owner.to(tube, {.time = 200, .xScale = 0.9, .yScale = 0.9, .easing = "inOutQuad",
                                .on_complete = [this, tube] {
                                    ball_add_ = owner.to(tube, {.time = 50, .xScale = 0.8, .yScale = 0.8,
                                                                .easing = "inOutQuad",
                                                                .on_complete = [this] { ball_add_ = {}; }});
                                }});

    auto bowl = new_bubble("second_bubble", next_color, 0, -12, bowl_group_);
    bowl->xScale = bowl->yScale = 0.001;
    // The 300 ms delay lets the cannon's bubble finish its 250 ms of growth first.
    transitions["ball_add_2"] = owner.to(
        bowl, {.time = 200, .delay = 300, .xScale = 0.8, .yScale = 0.8, .easing = "inOutQuad",
               .on_complete = [this, bowl] {
                   transitions["ball_add_2"] = owner.to(
                       bowl, {.time = 50, .xScale = 0.75, .yScale = 0.75, .easing = "inOutQuad"});
               }});
}

void MinigameBubbles::set_anim_dots() {
    auto c = tube_color();
    if (!c || *c == current_aim_color) return;
    current_aim_color = *c;
    const std::string file = std::string(kFolder) + "aim_particle_" + std::to_string(img_index(*c)) + ".png";
    for (auto& dot : dots_)
        if (auto img = std::dynamic_pointer_cast<engine::Image>(dot)) img->fill = engine::Paint::with_image(file);
}

void MinigameBubbles::show_aim_dots(bool flag) {
    for (auto& dot : dots_) {
        // Tweens and timers from the last showing or hiding are dropped first, so a quick touch
        // and release doesn't leave dots half shown.
        eng().transitions().cancel_object(dot.get());
        cancel_timer(dot->name);
        if (flag) dot->alpha = 0;
    }
    cancel_timer("animate_all_dots");
    aim_mode = flag;
    // Dot i (from 3) starts (i - 1) steps after the line's start.
    const auto steps = [](size_t k) { return static_cast<int>(k + kFirstDot - 1); };
    for (size_t k = 0; k < dots_.size(); ++k) {
        if (flag) {
            // The line grows outwards: the first dot starts after 70 ms and the last after 525 ms.
            start_timer(dots_[k]->name, 35 * steps(k), [this, d = dots_[k]] {
                d->xScale = d->yScale = 0.0001;
                d->alpha = 1;
                owner.to(d, {.time = 500, .xScale = 1, .yScale = 1, .easing = "outBack"});
            });
        } else {
            owner.to(dots_[k], {.time = 250, .delay = 25 * steps(k), .alpha = 0, .easing = "outBack"});
        }
    }
    if (!flag) return;
    // Repeats every 3 seconds. The last dot starts 975 ms into a wave and takes 230 ms, so a wave
    // is over before the next reuses the dots' timer names.
    start_timer("animate_all_dots", 3000, [this, steps] {
        for (size_t k = 0; k < dots_.size(); ++k) {
            start_timer(dots_[k]->name, 65 * steps(k), [this, d = dots_[k]] {
                owner.to(d, {.time = 115, .xScale = 1.4, .yScale = 1.4, .easing = "inOutSine", .on_complete = [this, d] {
                                 owner.to(d, {.time = 115, .xScale = 1, .yScale = 1, .easing = "inOutSine"});
                             }});
            });
        }
    }, 0);
}

bool MinigameBubbles::aim_touch(engine::TouchEvent& e) {
    const double b = bottom();
    const double pivot_x = cannon_group_->x, pivot_y = cannon_group_->y;
    if (e.phase == "began" || e.phase == "moved") {
        // A touch in the lowest 20 units puts the aim away, and a release there doesn't fire, so a
        // finger slid down cancels the shot.
        if (e.y > b - 20) {
            if (aim_mode) show_aim_dots(false);
            return true;
        }
        if (!aim_mode) show_aim_dots(true);
        if (e.y < pivot_y) {
            // Straight up gives 90 degrees and so no rotation. A touch 100 left of and 100 above
            // the pivot gives 45, which turns the cannon to -45; the clamp stops it at 65 to
            // either side.
            double angle = std::atan2(pivot_y - e.y, pivot_x - e.x) * 180 / std::numbers::pi;
            if (angle < 0) angle += 360;
            cannon_group_->rotation = std::clamp(angle - 90, -65.0, 65.0);
        }
        const double rot = cannon_group_->rotation * std::numbers::pi / 180;
        for (size_t k = 0; k < dots_.size(); ++k) {
            // The dots lie 20 apart, from 60 to 320 units out, so the first one clears the
            // barrel's lower part.
            const double dist = 20.0 * static_cast<double>(k + 3);
            double x = pivot_x + dist * std::sin(rot);
            // Folds the line back at the side walls to show the bounce: -20 becomes 20 and 350
            // becomes 290. At 65 degrees the farthest dot is about 290 to the side, so one fold is
            // enough.
            if (x < 0) x = -x;
            if (x > 320) x = 640 - x;
            dots_[k]->x = x;
            dots_[k]->y = pivot_y - dist * std::cos(rot);
        }
        return true;
    }
    if (e.phase == "ended" && e.y <= b - 20) {
        show_aim_dots(false);
        if (item("tube_bubble") && !flying() && !loading() && can_shoot) fire();
    }
    return true;
}

void MinigameBubbles::fire() {
    auto tube = item("tube_bubble");
    ui_effects::bounce(tube_cannon_, {.name = "transition", .times = {75, 75, 75}, .scales = {0.85, 1.1, 1}});
    play("troat_bubble_shoot");
    // Moves the bubble from the turning cannon into the balls' layer without a visible jump. From
    // here on its x and y can be compared with those of the other bubbles.
    balls_->insert_keep_position(tube);
    shot_bubble = tube;
    // Only the entry goes, not the bubble, which shot_bubble now holds. This frees the key for the
    // next one and keeps a second release from firing.
    items.erase("tube_bubble");
    if (auto bowl = item("second_bubble"))
        ui_effects::bounce(bowl, {.name = "transition", .times = {100, 100}, .scales = {0.85, 0.001}});
    cancel_transition("ball_shoot_anim");
    transitions["ball_shoot_anim"] = owner.to(
        tube, {.time = 25, .y1 = 3, .y4 = 3, .easing = "inOutSine", .on_complete = [this, tube] {
                   transitions["ball_shoot_anim"] = owner.to(
                       tube, {.time = 75, .y1 = -2.5, .y2 = 3, .y3 = 3, .y4 = -2.5, .easing = "inSine"});
               }});
    // The far end in content units already includes the cannon's rotation. The line from the
    // bubble to it is scaled to kSpeed, the distance covered in one tick; a zero length shoots
    // straight up.
    const engine::Vec2 far = hint_line_->local_to_content({0, -157});
    const double dx = far.x - tube->x, dy = far.y - tube->y;
    const double len = std::hypot(dx, dy);
    Shot s;
    s.deltaX = len > 0 ? dx / len * kSpeed : 0;
    s.deltaY = len > 0 ? dy / len * kSpeed : -kSpeed;
    s.dir = s.deltaX < 0 ? "L" : "R";
    shot = s;
    start_timer("bubble_shoot", 5, [this] { flight_tick(); }, 0);
}

void MinigameBubbles::flight_tick() {
    if (!shot_bubble || !shot) {
        cancel_timer("bubble_shoot");
        return;
    }
    auto& b = *shot_bubble;
    Shot& s = *shot;
    b.x += s.deltaX;
    b.y += s.deltaY;
    // The test uses the bubble's edge, 17 from its centre, against walls at 0 and 320.
    if (b.x - 17 < 0 || b.x + 17 > 320) {
        if (!s.px) s.px = s.deltaX;
        s.deltaX = -s.deltaX;
        if (*s.px > s.deltaX) s.dir = "L";
        else if (*s.px < s.deltaX) s.dir = "R";
        play("troat_bubble_bounce");
    }
    if (b.y - 17 < kCeiling) {
        s.deltaY = -s.deltaY;
        play("troat_bubble_bounce");
        // Remembered for spin_push, which takes a rebound from the ceiling into account.
        s.ceiling = true;
    }
    for (const auto& other : balls_->children()) {
        if (other == shot_bubble) continue;
        if (std::hypot(other->x - b.x, other->y - b.y) < kStickDistance) {
            stick();
            // Leaves at once, because stick has changed the list being walked and cleared the shot
            // that b and s refer to.
            return;
        }
    }
    // A rebound from the ceiling can send the shot out below without touching anything. The next
    // bubble is loaded here, as stick won't run for this shot.
    if (b.y > bottom() + 100) {
        debug_print("out");
        cancel_timer("bubble_shoot");
        eng().transitions().cancel_object(shot_bubble.get());
        shot_bubble->remove_self();
        shot_bubble.reset();
        shot.reset();
        show_new_bubble(board.calculate_new_index(false, [this](int lo, int hi) { return random(lo, hi); }));
    }
}

void MinigameBubbles::stick() {
    play("troat_bubble_glue");
    cancel_timer("bubble_shoot");
    // Copies of the bubble and its flight data are kept because the members are cleared before the
    // bubble is placed and the spin is pushed.
    auto shot_obj = shot_bubble;
    const Shot s = *shot;
    const int color = color_of(*shot_obj);
    const double sx = shot_obj->x, sy = shot_obj->y;
    auto place = board.get_closest_position(sx, sy);
    eng().transitions().cancel_object(shot_obj.get());
    shot_obj->remove_self();
    shot_bubble.reset();
    shot.reset();
    if (!place) return;
    const auto [row, col] = *place;
    auto made = new_bubble(cell_key(row, col), color, board.cell(row, col).x, board.cell(row, col).y, balls_);
    // The cell gets its colour before the search for matches, which starts from this cell.
    board.cell(row, col).color = color;

    board.hit_list.clear();
    board.check_bubble_destroy(row, col, color);
    // Three or more in the list pop, the new bubble included. Only then are loose bubbles looked
    // for, and they join the same list marked as unconnected.
    const bool pops = board.hit_list.size() >= 3;
    if (pops) board.check_bubbles_fall();
    int m = 0, f = 0;
    if (pops) {
        for (const auto& entry : board.hit_list) {
            can_shoot = false;
            const std::string key = cell_key(entry.x, entry.y);
            if (!entry.is_unconnected) {
                ++m;
                // Pops start 70 ms apart, so the third begins at 140 ms. Falling bubbles are
                // counted separately and run alongside.
                start_timer(key + "_pop", 70 * (m - 1), [this, key] {
                    play("troat_bubble_match");
                    if (auto bubble = item(key)) destroy_sprite(bubble);
                    start_timer(key + "_remove", 250, [this, key] { remove_key(key); });
                });
            } else {
                ++f;
                const int number = f;
                start_timer(key + "_fall", 70 * (f - 1), [this, key, number] {
                    play("troat_bubble_match");
                    // Looked up again when the step runs, since the bubble may have been removed
                    // during the wait.
                    auto bubble = item(key);
                    if (!bubble) return;
                    bubble->to_front();
                    const double d = random(100, 150);
                    const std::string name = "bubble_fall" + std::to_string(number);
                    // The fall takes 500 ms in two parts: with d at 100 it drops 65 in 375 ms,
                    // then 35 more while fading for 125 ms.
                    transitions[name] = owner.to(
                        bubble, {.time = 375, .x = bubble->x + random(-5, 5), .y = bubble->y + 0.65 * d,
                                 .easing = "inQuad", .on_complete = [this, bubble, d, name, key] {
                                     transitions[name] = owner.to(
                                         bubble, {.time = 125, .y = bubble->y + 0.35 * d, .alpha = 0,
                                                  .on_complete = [this, key] { remove_key(key); }});
                                 }});
                });
            }
        }
    } else {
        // Too few to pop, so each listed cell gets back the colour noted in its entry.
        for (const auto& entry : board.hit_list) board.cell(entry.x, entry.y).color = entry.color;
    }
    // Shooting returns after the longer of the two runs. Three pops and two falls give 460 and 640
    // ms, so it waits 640.
    if (!can_shoot) start_timer("show_new_restart", std::max(70 * m + 250, 70 * f + 500), [this] { can_shoot = true; });
    hit_effect(sx, sy);
    debug_print("tmp_indexes " + std::to_string(row) + " " + std::to_string(col));
    auto next = board.calculate_new_index(pops, [this](int lo, int hi) { return random(lo, hi); });
    if (next) {
        if (auto sore = item(cell_key(kSoreRow, kSoreColumn))) sore->to_front();
        if (made) {
            // spin_push reads the shot from the member, so the saved copy is put back just for
            // that call.
            shot = s;
            spin_push(*made);
            shot.reset();
        }
        show_new_bubble(next);
    }
    win_test();
}

void MinigameBubbles::spin_push(const engine::DisplayObject& made) {
    auto sore = item(cell_key(kSoreRow, kSoreColumn));
    if (!sore || !shot) return;
    debug_print("DIRECTION IS " + shot->dir);
    debug_print("new.x " + engine::fixed_text(sore->x - made.x, 6));
    debug_print("new.y " + engine::fixed_text(sore->y - made.y, 6));
    std::string quarter;
    // Adds to the speed, so pushes build up or cancel out from shot to shot. The full
    // qualification picks the free function over this method of the same name.
    vel += game_throat_2::spin_push(sore->x, sore->y, made.x, made.y, shot->dir, shot->ceiling, &quarter);
    if (!quarter.empty()) debug_print(quarter);
}

void MinigameBubbles::hit_effect(double x, double y) {
    for (const auto& c : balls_->children()) {
        const double d = std::min(150.0, std::hypot(c->x - x, c->y - y));
        // The closer a bubble is, the harder it is shaken: at distance 50 k is 1 and the first
        // scale 0.95, while from 150 on k is 0 and the scale stays 1. The first step also lasts
        // longer with distance, so the shake spreads outwards.
        const double k = (150 - d) / 100;
        ui_effects::bounce(c, {.name = "transition",
                               .times = {static_cast<int>(d) + random(0, 50), 175, 125, 100},
                               .scales = {1 - 0.05 * k, 1 + 0.025 * k, 1 - 0.0125 * k, 1}});
    }
}

void MinigameBubbles::spin_frame() {
    if (auto angle = spin_step(vel)) rotate_bubbles(*angle);
}

void MinigameBubbles::rotate_bubbles(double angle) {
    auto sore = item(cell_key(kSoreRow, kSoreColumn));
    const double sdx = sore ? sore->x : board.sore().x, sdy = sore ? sore->y : board.sore().y;
    const double scx = board.sore().x, scy = board.sore().y;
    const double right = stage_template::measures().right;
    bool marked = false;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= cells_in_row(r); ++c) {
            Cell& cell = board.cell(r, c);
            if (cell.color) {
                if (auto b = item(cell_key(r, c))) {
                    // Bubbles turn about the sore as drawn and cells about the sore's place on the
                    // board, by the same angle, which keeps them together.
                    std::tie(b->x, b->y) = rotate_point(b->x, b->y, sdx, sdy, angle);
                    if (in_restart_band(b->x, b->y, right)) marked = true;
                }
            }
            // Empty cells turn as well, because stick places a landing bubble at its cell's
            // current position.
            std::tie(cell.x, cell.y) = rotate_point(cell.x, cell.y, scx, scy, angle);
        }
    // The restart waits until the loop is over, since it removes the bubbles and rebuilds the
    // cells being walked. It then returns, as the pop sprites are gone too.
    if (marked) {
        debug_print("POINT IN POLYGON");
        restart();
        return;
    }
    for (const auto& key : pop_sprites)
        if (auto s = item(key)) std::tie(s->x, s->y) = rotate_point(s->x, s->y, scx, scy, angle);
}

void MinigameBubbles::restart() {
    ++restarts_;
    vel = 0;
    cancel_timer("bubble_shoot");
    // Aiming and spinning are off while the board is rebuilt. They return after 400 ms, 100 ms
    // after start_game's timer has loaded the cannon.
    remove_aim_touch();
    remove_spin();
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= cells_in_row(r); ++c) remove_key(cell_key(r, c));
    start_game();
    start_timer("restart", 400, [this] {
        add_aim_touch();
        add_spin();
    });
}

void MinigameBubbles::win_test() {
    // A count of 1 means that the sore alone is left, since its cell stays occupied.
    if (board.check_not_nil_bubbles() != 1) return;
    debug_print("nr of not nil 1");
    remove_aim_touch();
    cancel_timer("bubble_shoot");
    won_ = true;
    start_timer("next_timer", 250, [this] {
        // The glow also drives the sore's alpha and would fight the fade that follows.
        stop_glow();
        auto sore = item(cell_key(kSoreRow, kSoreColumn));
        if (!sore) return;
        play_sparkle(sore->x, sore->y);
        transitions["sore_away"] = owner.to(sore, {.time = 1000, .alpha = 0, .on_complete = [this] {
            // The board is cleared, the aim touch restored and the focus released before the win
            // is reported, about 1.25 seconds after the last bubble.
            remove_named_balls();
            add_aim_touch();
            eng().input().set_focus(nullptr);
            debug_print("minigame finished");
            win();
        }});
    });
}

bool MinigameBubbles::ball_switch_touch(engine::TouchEvent& e) {
    if (e.phase == "began" && can_shoot) {
        // The area keeps its touch to the release, which would otherwise reach the background and fire.
        eng().input().set_focus(e.target.lock());
        auto tube = item("tube_bubble");
        auto bowl = item("second_bubble");
        if (!tube || !bowl || flying() || loading()) return true;
        const int old_tube = color_of(*tube), old_bowl = color_of(*bowl);
        // The bubbles stay where they are and trade colours. next_color must follow the bowl,
        // because show_new_bubble loads the cannon from it.
        next_color = old_tube;
        colors_.of(*tube) = old_bowl;
        colors_.of(*bowl) = old_tube;
        if (auto img = std::dynamic_pointer_cast<engine::Image>(tube)) img->fill = engine::Paint::with_image(plain_image(old_bowl));
        if (auto img = std::dynamic_pointer_cast<engine::Image>(bowl)) img->fill = engine::Paint::with_image(plain_image(old_tube));
        // Runs after the recorded colours have changed, since the dots take the cannon bubble's
        // new one.
        set_anim_dots();
        ui_effects::bounce(tube, {.name = "transition", .times = {100, 100}, .scales = {0.85, 0.8}});
        ui_effects::bounce(bowl, {.name = "transition", .times = {100, 100}, .scales = {0.8, 0.75}});
        play("bub_color_change");
        return true;
    }
    if (e.phase == "ended" || e.phase == "cancelled") eng().input().set_focus(nullptr);
    return false;
}

}  // namespace game::game_throat_2
