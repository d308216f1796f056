/*
 * Holds the player's coin count in an engine service, saves it to a file after a set or an add,
 * and draws the counter that shows it. set_coins and give_coins clamp the count and then save; the
 * counter shows the new number once update runs. An animated add_coins holds its coins back while
 * a star bounces, flies to the icon and lands, so the total grows at landing or when flush_flight
 * cuts the flight short. The callbacks compare a flight number to tell the current star from an
 * older one. init has to run before a counter is built for the text offset to apply.
 */
#include "game/hub/lib_coins.hpp"

#include <cmath>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/input/screen.hpp"
#include "engine/particles/particles.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/stored_files.hpp"
#include "game/framework/ui_effects.hpp"
#include "game/framework/utils.hpp"

namespace game::lib_coins {

namespace {

constexpr const char* kFolder = "images/interface/";
constexpr const char* kTrailType = "LC_P_Star";
constexpr const char* kTrailEmitter = "LC_E_Stars";

void say(const std::string& text) {
    if constexpr (kDebug) game::debug("LIB_COINS", text);
}

engine::Engine& eng() { return game::G().engine; }

int clamped(double v) {
    // Converting a double outside int's range is undefined, so NaN, infinity and both ends are
    // dealt with before the cast. 12.9 gives 12, -3 gives 0, 2000000 gives 999999, and infinity
    // gives 0, not the maximum.
    if (!std::isfinite(v) || v <= 0) return 0;
    if (v >= kMaxCoins) return kMaxCoins;
    return static_cast<int>(std::floor(v));
}

engine::Particles& particles() { return eng().service<engine::Particles>(); }

// The count in memory, and the amount text's extra downward offset in units, for the run.
struct Wallet {
    explicit Wallet(engine::Engine&) {}
    int coins = 0;
    double text_nudge = 0;
};
// Kept as an engine service, so the free functions and the counters work on the same count.
Wallet& wallet() { return eng().service<Wallet>(); }
int& coins() { return wallet().coins; }

}  // namespace

int clamp_count(const nlohmann::json& value) { return value.is_number() ? clamped(value.get<double>()) : 0; }

// ---- store

int _load_coins() {
    if (utils::fileExists(kFilename)) {
        auto table = utils::loadTable(kFilename);
        // Reset first: a file that yields no object, or an object without "coins", leaves 0 and
        // neither the earlier count nor the starting amount.
        coins() = 0;
        if (table && table->is_object())
            if (auto it = table->find("coins"); it != table->end()) {
                coins() = clamp_count(*it);
                // Made for a value of another type, such as the string "12", which counts as 0. A
                // number out of range is clamped without this call.
                if (!it->is_number()) stored_files::refuse_stored(kFilename, "the coins are not a number");
            }
        say("loaded " + std::to_string(coins()) + " coins");
    } else {
        // Saved at once, so a later load finds the file and reads the count from it.
        coins() = kStartingCoins;
        _save_coins();
    }
    return coins();
}

void _save_coins() {
    if (!utils::saveTable({{"coins", coins()}}, kFilename)) say("could not save coins");
}

int get_coins() { return coins(); }

int set_coins(std::optional<double> count) {
    coins() = clamped(count.value_or(0));
    _save_coins();
    return coins();
}

int give_coins(int count) {
    // The sum is made in double, so it cannot overflow int before the clamp: 999990 plus 20 gives
    // 999999. A negative count takes coins away, down to 0.
    coins() = clamped(static_cast<double>(coins()) + count);
    _save_coins();
    return coins();
}

void init() {
    _load_coins();
    const auto& device = eng().system();
    // new_coins_display reads this offset once, while it places the amount. On the simulator it
    // stays 0.
    if (device.environment != "simulator") wallet().text_nudge = device.platform == "android" ? 2 : 4;
}

// ---- counter

CoinsDisplayPtr new_coins_display(CoinsOptions options) {
    auto& e = eng();
    // The constructor is private and open to this friend function, so std::make_shared could not
    // call it.
    auto d = std::shared_ptr<CoinsDisplay>(new CoinsDisplay(e));
    d->params = options;
    d->anchorChildren = true;
    auto back = d->add_layer("back");
    d->add_layer("front");

    auto frame = engine::Image::make(e.resources(), std::string(kFolder) + "credits_status-bg.png", 155, 43);
    frame->anchorX = 1;
    frame->anchorY = 0.5;
    back->insert(frame);
    d->items["frame"] = frame;

    d->anchorX = 0;
    d->anchorY = 0;
    d->x = options.x;
    d->y = options.y;
    d->start_x = d->x;
    d->start_y = d->y;

    auto amount = engine::Text::make(e.resources(), "0", {.font = "FredokaOne-Regular", .size = 22});
    amount->anchorX = 1;
    amount->anchorY = 0.5;
    amount->x = -18;
    amount->y = -2 + wallet().text_nudge;
    back->insert(amount);
    // update looks up the amount and the icon by these names and returns early if either is
    // absent.
    d->items["coin_ammount"] = amount;

    auto icon = engine::Image::make(e.resources(), std::string(kFolder) + "credits_star_1-1.png", 24, 24);
    icon->anchorX = 1;
    icon->anchorY = 0.5;
    // A provisional place; the update below moves the icon to suit the width of the number.
    icon->x = -50;
    back->insert(icon);
    d->items["coin_icon"] = icon;

    _load_coins();
    d->update(options.update_effect_on_create);

    // Coins still held by a flying star are added and saved first, so closing the counter in
    // mid-flight does not lose them.
    d->on_destroy = [](lib_object::BaseObject& self) {
        static_cast<CoinsDisplay&>(self).flush_flight();
        auto& p = particles();
        p.cleanUp();
        p.stopAutoUpdate();
        p.startAutoUpdate();
    };
    return d;
}

CoinsOptions CoinsDisplay::options() const {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, and the
    // defaults then apply.
    const auto* o = std::any_cast<CoinsOptions>(&params);
    return o ? *o : CoinsOptions{};
}

void CoinsDisplay::update(bool effect) {
    auto text = std::dynamic_pointer_cast<engine::Text>(items["coin_ammount"]);
    auto icon = items["coin_icon"];
    if (!text || !icon) return;
    text->set_text(std::to_string(get_coins()));
    text->anchorX = 1;
    text->anchorY = 0.5;
    text->x = -18;
    // The number is right-aligned at -18, so its left end moves as digits are added. A text 40
    // wide ends at -58 and puts the icon's right edge at -68.
    const double text_left = text->x - text->get_width();
    icon->anchorX = 1;
    icon->anchorY = 0.5;
    icon->x = text_left - 10;
    // The tab shows from 15 units left of the star icon to its right end, wherever x puts the counter.
    const double icon_left = icon->x - icon->get_width();
    const double width = get_width();
    // With that icon 24 wide, icon_left is -92; in a counter 155 wide the anchor becomes 1 - 107 /
    // 155, about 0.31, which leaves 107 units to the right of x. The check avoids a division by
    // zero.
    if (width > 0) anchorX = 1 - (15 - icon_left) / width;
    // Read after the anchor and the icon have moved, since both shift the point where stars must
    // land.
    const engine::Bounds b = icon->content_bounds();
    collect_x = (b.xMin + b.xMax) / 2;
    collect_y = (b.yMin + b.yMax) / 2;
    if (effect) update_effect();
}

void CoinsDisplay::update_effect() {
    ui_effects::bounce(shared_from_this(), {.name = "transition",
                                            .times = {100, 50, 50, 50, 50},
                                            .scales_x = {1.2, 0.9, 1.1, 0.95, 1},
                                            .scales_y = {1, 1, 1, 1, 1}});
}

void CoinsDisplay::setup_star_trail() {
    auto& p = particles();
    const std::string folder = kFolder;
    p.newParticleType(kTrailType, {
        .imagePaths = {folder + "xray_particle_1.png", folder + "xray_particle_2.png"},
        .imageWidth = 25,
        .imageHeight = 25,
        .velocityStart = 100,
        .velocityVariation = 50,
        .directionVariation = 180,
        .alphaStart = 1,
        .fadeInSpeed = 1,
        .fadeOutSpeed = 1,
        .fadeOutDelay = 1000,
        .scaleStart = 0.5,
        .scaleVariation = 0.5,
        .scaleInSpeed = 0.25,
        .weight = 0.5,
        .rotationVariation = 360,
        .rotationChange = 360,
        .emissionInDirection = true,
        .emissionShape = 0,
        .killOutsideScreen = true,
        .lifeTime = 1000,
    });
    p.newEmitter(kTrailEmitter, 0, 0, 0, false, true);
    p.attachParticleType(kTrailEmitter, kTrailType, 50, 1000, 0);
}

void CoinsDisplay::flush_flight() {
    if (!flying_) return;
    // The flight is closed before the coins are added: with flying_ empty they cannot be added
    // twice, and the raised flight_ makes the old star's pending callbacks do nothing.
    const int count = *flying_;
    flying_.reset();
    ++flight_;
    give_coins(count);
    say("coins of a star in flight added: " + std::to_string(count));
    if (!destroyed()) destroy_item("star");
}

int CoinsDisplay::add_coins(int count, AddCoinsOptions o) {
    if (destroyed()) return 0;
    if (!o.animation) {
        give_coins(count);
        update(options().update_effect);
        return 0;
    }
    setup_star_trail();
    // items has one "star" slot and flying_ holds one count, so an earlier star is settled before
    // a new one takes its place.
    if (flying_) {
        flush_flight();
        update(options().update_effect);
    }

    auto& e = eng();
    auto star = engine::Image::make(e.resources(), std::string(kFolder) + "credits_star_3-1.png", 48, 48);
    star->x = o.x.value_or(engine::kContentWidth / 2);
    star->y = o.y.value_or(engine::kContentHeight / 2);
    star->xScale = star->yScale = 0.01;
    if (o.group) {
        o.group->insert(star);
    } else {
        e.stage()->insert(star);
    }
    // Listed here although its parent is the stage or the given group, so destroy_item can find it
    // by name.
    items["star"] = star;
    // Until the star lands or is flushed, these coins are held here and are not part of the saved
    // total.
    flying_ = count;
    const uint64_t flight = ++flight_;

    if (auto* s = game::G().sounds.get()) s->play_sound("star_receive");

    const int collect_time = o.collect_time;
    // The bounce goes when the star leaves the display, so its callback may hold the star; a newer flight
    // leaves this one's end with nothing to do.
    ui_effects::bounce(star, {.name = "transition",
                              .times = {100, 50, 50, 50, 50},
                              .scales = {2.2, 1.9, 2.1, 1.95, 2},
                              .callback = owner.bind([this, star, flight, count, collect_time, group = o.group] {
                                  if (flight_ == flight) fly_star(flight, star, count, collect_time, group);
                              })});
    // The bounce steps add up to 300 and the flight takes collect_time, so the default of 500
    // returns 1300, which is 500 more than the two together.
    return collect_time + 800;
}

void CoinsDisplay::fly_star(uint64_t flight, const engine::DisplayPtr& star, int count, int collect_time,
                            std::shared_ptr<engine::Group> group) {
    engine::Vec2 target{collect_x, collect_y};
    // collect_x and collect_y are content coordinates, while a transition moves the star in its
    // parent's frame, which may be shifted or scaled.
    if (auto* parent = star->parent()) target = parent->content_to_local(target);
    auto h = owner.to(star, {.time = collect_time,
                             .x = target.x,
                             .y = target.y,
                             .xScale = 0.5,
                             .yScale = 0.5,
                             .rotation = star->rotation + 720,
                             .on_complete = [this, flight, count] {
                                 if (flight_ == flight) land_star(flight, count);
                             }});
    lib_object::keep_transition(*star, "transition", h);

    auto& p = particles();
    if (auto emitter = p.getEmitter(kTrailEmitter)) {
        emitter->x = star->x;
        emitter->y = star->y;
        p.followObject(kTrailEmitter, star);
        p.startEmitter(kTrailEmitter);
        if (group) group->insert(emitter);
    }
}

void CoinsDisplay::land_star(uint64_t flight, int count) {
    if (flight != flight_) return;
    // Cleared before the coins are added, so a later flush finds no flight and does not add them
    // again.
    flying_.reset();
    destroy_item("star");
    give_coins(count);
    update(options().update_effect);
    auto& p = particles();
    if (p.emitterIsActive(kTrailEmitter)) p.stopEmitter(kTrailEmitter);
}

void CoinsDisplay::show(bool visible) {
    cancel_transition("slide");
    if (!visible) {
        if (is_hidden) return;
        is_hidden = true;
        // Hiding moves the counter left by its own width: from a start_x of 0, a counter 155 wide
        // goes to -155.
        transitions["slide"] = owner.to(shared_from_this(), {.time = 500, .x = start_x - get_width()});
    } else {
        if (!is_hidden) return;
        is_hidden = false;
        transitions["slide"] = owner.to(shared_from_this(), {.time = 500, .x = start_x});
    }
}

}  // namespace game::lib_coins
