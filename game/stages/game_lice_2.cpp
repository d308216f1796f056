/*
 * Runs the flea stage on a timer cycle that renews itself and spawns fleas with physics bodies in
 * the hair strips. A flea leaves by reaching a wall outside the screen or by a tap, which hit
 * turns into a splash, progress on the bar, a score and particle bursts. The items map records the
 * living fleas under numbered names, and remove_flea takes them out. create must add the hair
 * groups before the first spawn_cycle, because spawn fetches them with at(). is_cured stops
 * spawning and scoring, while the cycle's timer keeps running.
 */
#include "game/stages/game_lice_2.hpp"

#include <array>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/media/image_sheet.hpp"
#include "engine/media/sprite.hpp"
#include "engine/particles/particles.hpp"
#include "engine/physics/physics.hpp"
#include "engine/util/number_text.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/osd.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"
#include "game/images/sheet_modules.hpp"

namespace game::game_lice_2 {

namespace {

constexpr const char* kFolder = "images/4_lice/";
constexpr int kRhythm = 1800;  // ms
constexpr int kStrips = 5;
constexpr double kFleaWidth = 63;
// Two bodies meet only if each one's mask holds the other's category. Flea (1, mask 6) and wall
// (2, mask 3) match both ways, but 1 & 6 is 0, so fleas pass through one another.
constexpr uint16_t kFleaCategory = 1, kFleaMask = 6, kWallCategory = 2, kWallMask = 3;
constexpr double kWallOut = 100, kWallThickness = 20;

// The order matters: spawn draws 1 to 3 for the plain kinds, 4 for the bomber and 5 for the queen.
const std::array<Kind, 5> kKinds = {{{"violet", false, false, 0.75},
                                     {"red", false, false, 0.5},
                                     {"orange", false, false, 0.9},
                                     {"bomber", false, false, 0.6},
                                     {"queen", true, false, 0.6}}};

engine::Engine& eng() { return game::G().engine; }
engine::Particles& particles() { return eng().service<engine::Particles>(); }
int rnd(int lo, int hi) { return eng().random().range(lo, hi); }

using sounds::sfx;

// The pieces a squashed flea flies apart into: its limbs, or its body as one additive star.
engine::ParticleTypeSettings burst_type(std::vector<std::string> images, double w, double h,
                                        engine::BlendMode blend = engine::BlendMode::Normal) {
    // imagePath must stay ahead of imagePaths: members are initialised in order, and the move
    // empties the vector that size() and front() read.
    return {
        .imagePath = images.size() == 1 ? images.front() : std::string(),
        .imagePaths = std::move(images),
        .imageWidth = w,
        .imageHeight = h,
        .velocityStart = 100,
        .velocityVariation = 100,
        .directionVariation = 270,
        .alphaStart = 1,
        .fadeInSpeed = 1,
        .fadeOutSpeed = -1,
        .fadeOutDelay = 600,
        .scaleStart = 0.75,
        .scaleVariation = 0.25,
        .scaleInSpeed = 0.25,
        .weight = 0.4,
        .rotationVariation = 360,
        .rotationChange = 45,
        .emissionInDirection = true,
        .lifeTime = 3000,
        .blendMode = blend,
    };
}

}  // namespace

// Indices count from 1 and are clamped, so 0 gives violet and 9 gives queen instead of reading
// outside the table.
const Kind& flea_kind(int index) { return kKinds[static_cast<size_t>(std::clamp(index, 1, 5) - 1)]; }

// ---- a flea

void Flea::create() {
    engine::SheetData sheet = images::getSpriteSheetData("images.4_lice.louse.sprite.louse_louse");
    auto seq = images::getAnimationSequences("images.4_lice.louse.sprite.jump");
    std::vector<engine::SequenceData> sequences = seq.list;
    if (sequences.empty())
        for (auto& [key, s] : seq.keyed) sequences.push_back(s);
    auto image_sheet =
        engine::ImageSheet::make(engine_.resources(), std::string(kFolder) + "louse/sprite/louse_louse.png", sheet);
    auto sprite = engine::Sprite::make(engine_, image_sheet, sequences);
    sprite->name = "jump_sprite";
    sprite->setSequence("jump");
    sprite->play();
    insert(sprite);
    items["jump_sprite"] = sprite;
}

void Flea::splash(const std::function<void()>& gone) {
    if (auto it = items.find("jump_sprite"); it != items.end()) {
        it->second->isVisible = false;
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(it->second)) sprite->pause();
    }
    // Body and touch go at once while the flea stays visible for its splash, so it can no longer
    // hit a wall or be tapped. The zeroed listener also tells hit that the flea is already
    // bursting.
    if (auto body = engine_.service<engine::Physics>().body_of(this)) body->remove();
    if (touch_listener) remove_touch(touch_listener);
    touch_listener = 0;
    engine::SheetData sheet;
    // The sequence 4, 2, 1, 5, 3 below counts these frames from 1, so it plays y 2, 66, 130, 194,
    // 258: the sheet from top to bottom. Five frames in 325 ms last 65 ms each.
    for (double y : {130.0, 66.0, 258.0, 2.0, 194.0}) sheet.frames.push_back({.x = 2, .y = y, .width = 60, .height = 60});
    sheet.sheetContentWidth = 62;
    sheet.sheetContentHeight = 318;
    auto image_sheet = engine::ImageSheet::make(engine_.resources(), std::string(kFolder) + "white_splash.png", sheet);
    auto sprite = engine::Sprite::make(
        engine_, image_sheet, {engine::SequenceData{.name = "1", .frames = {4, 2, 1, 5, 3}, .time = 325, .loopCount = 1}});
    sprite->name = "white_splash";
    sprite->blendMode = engine::BlendMode::Add;
    sprite->setSequence("1");
    sprite->play();
    insert(sprite);
    items["white_splash"] = sprite;
    // The delay equals the sequence's time, so gone runs as the splash ends; an empty gone is
    // allowed.
    timers["hide_delay"] = owner.timer(325, [gone](const engine::TimerEvent&) {
        if (gone) gone();
    });
}

// ---- the game object

ambulance_progress_bar::AmbulanceProgressBarPtr HospitalFleas::prog_bar() const {
    auto it = items.find("prog_bar");
    return it == items.end() ? nullptr : std::dynamic_pointer_cast<ambulance_progress_bar::AmbulanceProgressBar>(it->second);
}

FleaPtr HospitalFleas::flea(const std::string& name) const {
    auto it = items.find(name);
    return it == items.end() ? nullptr : std::dynamic_pointer_cast<Flea>(it->second);
}

std::vector<FleaPtr> HospitalFleas::fleas() const {
    std::vector<FleaPtr> out;
    // items also holds the background, strips, walls and bar; the cast picks out the fleas.
    for (const auto& [key, item] : items)
        if (auto f = std::dynamic_pointer_cast<Flea>(item)) out.push_back(f);
    return out;
}

void HospitalFleas::create() {
    debug_print("new_hospital_fleas()");
    const auto m = stage_template::measures();
    add_layers({"back", "middle", "front", "interface"});
    auto bg = engine::Image::make(eng().resources(), std::string(kFolder) + "bg.png", m.width, m.height);
    bg->name = "bg";
    bg->x = m.center_x;
    bg->y = m.center_y;
    layer("back")->insert(bg);
    items["bg"] = bg;

    // A missing or empty colour falls back to "a", since the value becomes part of the strips'
    // file names.
    hair_color = visit.patient_hair_color.value_or("a");
    if (hair_color.empty()) hair_color = "a";
    // Anchored at its lower edge, strip 1 ends at the screen bottom and strip 5 ends 200 above it.
    // Strips are 120 high and 50 apart, so neighbours overlap by 70.
    for (int i = kStrips; i >= 1; --i) {
        const std::string n = std::to_string(i);
        auto group = add_group("hair_group_" + n, "middle");
        auto strip = engine::Image::make(eng().resources(), kFolder + hair_color + "_hair_" + n + ".png", 360, 120);
        strip->name = "hair_back_" + n;
        strip->x = m.center_x;
        strip->anchorY = 1;
        strip->y = m.bottom - 50 * i + 50;
        group->insert(strip);
        items["hair_back_" + n] = strip;
        animate_hair(i);
    }

    flea_counter = 0;
    osd::init();
    add_walls();
    make_particles();
    ensure_sparkle();
    spawn_cycle();

    auto bar = ambulance_progress_bar::new_ambulance_progress_bar({.floor = config().bar_floor.value_or(0.01)});
    bar->name = "prog_bar";
    bar->x = m.center_x;
    bar->y = utils::calcY(20);
    layer("front")->insert(bar);
    items["prog_bar"] = bar;

    add_interface(layer("interface"));
}

void HospitalFleas::clean_up() {
    debug_print("Destroy hospital fleas");
    // Pairs with osd::init in create.
    osd::destroy();
}

void HospitalFleas::animate_hair(int i) {
    auto it = items.find("hair_back_" + std::to_string(i));
    auto strip = it == items.end() ? nullptr : std::dynamic_pointer_cast<engine::Image>(it->second);
    if (!strip) return;
    strip->fill.effect = "filter.custom.flag_shader";
    // Each strip draws its own values, so the strips need not wave in step; amount lies between
    // 0.0035 and 0.0045.
    strip->fill.params.numbers = {{"amount", rnd(35, 45) / 10000.0},
                                  {"intensity", static_cast<double>(rnd(15, 18))},
                                  {"speed", static_cast<double>(rnd(3, 5))},
                                  {"offset", static_cast<double>(rnd(0, 50))}};
}

void HospitalFleas::add_walls() {
    const auto m = stage_template::measures();
    auto& physics = eng().service<engine::Physics>();
    struct Wall {
        const char* name;
        double x, y, w, h;
    };
    // A wall's centre is 100 outside the screen and its near face 90, more than the largest flea
    // body's radius of about 38, so that body is off screen before it touches. The doubled lengths
    // carry the walls past the corners.
    const Wall walls[] = {
        {"top_wall", m.center_x, m.top - kWallOut, m.width * 2, kWallThickness},
        {"bottom_wall", m.center_x, m.bottom + kWallOut, m.width * 2, kWallThickness},
        {"left_wall", m.left - kWallOut, m.center_y, kWallThickness, m.height * 2},
        {"right_wall", m.right + kWallOut, m.center_y, kWallThickness, m.height * 2},
    };
    for (const Wall& d : walls) {
        auto wall = engine::Rect::make(d.w, d.h);
        wall->name = d.name;
        wall->x = d.x;
        wall->y = d.y;
        layer("back")->insert(wall);
        items[d.name] = wall;
        physics.add_body(wall, {.type = "static",
                                .fixtures = {{.density = 1, .friction = 1, .bounce = 0,
                                              .categoryBits = kWallCategory, .maskBits = kWallMask}}});
        wall->add_listener("collision", owner.bind([this](const engine::Event& ev) {
            const auto* c = std::any_cast<engine::CollisionEvent>(&ev.extra);
            if (!c || c->phase != "began" || !c->other) return false;
            auto f = std::dynamic_pointer_cast<Flea>(c->other);
            // The identity test skips a flea that has already been taken out, such as one touching
            // a second wall in a corner.
            if (f && flea(f->name) == f) remove_flea(f->name);
            return true;
        }));
    }
}

void HospitalFleas::make_particles() {
    auto& p = particles();
    std::vector<std::string> limbs;
    for (int i = 1; i <= 4; ++i) limbs.push_back(std::string(kFolder) + "particles/particle_" + std::to_string(i) + ".png");
    p.newParticleType("FleaLimb", burst_type(limbs, 20, 10));
    p.newParticleType("FleaBody", burst_type({std::string(kFolder) + "star.png"}, 15.5, 14, engine::BlendMode::Add));
    // The flash of a flea that blows up: sparks shot straight out, turned along their path.
    p.newParticleType("FleaBomb", {
        .imagePath = std::string(kFolder) + "spark.png",
        .imagePaths = {std::string(kFolder) + "spark.png"},
        .imageWidth = 15.5,
        .imageHeight = 14,
        .velocityStart = 100,
        .velocityVariation = 150,
        .directionVariation = 270,
        .alphaStart = 1,
        .fadeInSpeed = 0,
        .fadeOutSpeed = -5,
        .fadeOutDelay = 100,
        .scaleStart = 0.75,
        .scaleVariation = 0.25,
        .scaleInSpeed = 0.25,
        .weight = 0,
        .rotationStart = 180,
        .rotationVariation = 360,
        .rotationChange = 0,
        .autoOrientation = true,
        .emissionInDirection = false,
        .lifeTime = 3000,
        .blendMode = engine::BlendMode::Add,
    });
    // The emitters are made once and reused, as hit moves them to each flea. hit spells out the
    // same names, type plus "Emmiter", so both places must change together.
    for (const char* type : {"FleaLimb", "FleaBody", "FleaBomb"}) {
        const std::string emitter = std::string(type) + "Emmiter";
        p.newEmitter(emitter, 0, 0, 0, false, false);
        p.attachParticleType(emitter, type, 1, 100, 0);
    }
}

void HospitalFleas::spawn_cycle() {
    // A follow-up still waiting from the previous cycle is dropped: one due after 900 ms never
    // comes if the new cycle starts after 300.
    cancel_timer("spawn_timer");
    cancel_timer("spawn_logic_timer");
    auto later = [this](int zone) {
        return [this, zone](const engine::TimerEvent&) { spawn(zone); };
    };
    int next = 0;
    // Four cycles in ten start a single flea on the right side. Places 3 and 4 answer each other
    // within a second, zone 2 gets no follow-up, and the next cycle comes after 200 to 1200 ms.
    if (rnd(1, 10) > 6) {
        const int s = rnd(2, 4);
        spawn(s);
        if (s == 3) timers["spawn_timer"] = owner.timer(rnd(0, 1000), later(4));
        if (s == 4) timers["spawn_timer"] = owner.timer(rnd(0, 1000), later(3));
        next = rnd(kRhythm - 1600, kRhythm - 600);
    } else {
        // The other cycles start one to four fleas on the left. Two times in three another follows
        // in place 3 or 4 after 500 to 1500 ms; the next cycle comes after 800 to 1800 ms.
        const int n = rnd(1, 4);
        for (int i = 0; i < n; ++i) spawn(1);
        if (rnd(1, 3) > 1) timers["spawn_timer"] = owner.timer(rnd(kRhythm - 1300, kRhythm - 300), later(rnd(3, 4)));
        next = rnd(kRhythm - 1000, kRhythm);
    }
    timers["spawn_logic_timer"] = owner.timer(next, [this](const engine::TimerEvent&) { spawn_cycle(); });
}

FleaPtr HospitalFleas::add_new_flea(const std::string& name, int kind_index) {
    auto f = std::make_shared<Flea>(eng());
    f->name = name;
    f->index = kind_index;
    f->create();
    return f;
}

FleaPtr HospitalFleas::spawn(int zone, double x, double y) {
    if (is_cured) return nullptr;
    const std::string name = "flea_" + std::to_string(++flea_counter);
    const int r = rnd(1, 8);
    // One flea in eight is a bomber and one in eight a queen, which leaves a quarter for each
    // plain kind.
    const int k = r == 7 ? 4 : r == 8 ? 5 : rnd(1, 3);
    auto f = add_new_flea(name, k);
    items[name] = f;
    f->strip = rnd(2, kStrips);
    auto group = groups.at("hair_group_" + std::to_string(f->strip));
    group->insert(f);

    const Kind& kd = flea_kind(k);
    const bool baby = zone == 0;
    f->flea_scale = rnd(80, 110) / 100.0;
    // The baby size wins over the larger bomber and queen size, but the baby keeps the kind it
    // drew, so a baby queen leaves babies of her own.
    if (baby) {
        f->flea_scale = rnd(50, 60) / 100.0;
        f->is_kid = true;
    } else if (kd.is_queen || kd.is_bomb) {
        f->flea_scale = rnd(100, 120) / 100.0;
    }
    f->set_scale(f->flea_scale);
    f->is_queen = kd.is_queen;
    f->is_bomb = kd.is_bomb;

    double h = 0, v = 0;
    if (baby) {
        f->x = x;
        f->y = y;
        h = rnd(-12, 12);
        v = rnd(-10, -5);
    } else {
        int place = zone;
        // Zones 1 and 2 choose between the two places of their side, while 3 and 4 already name a
        // place: zone 3 means x 210 to 315.
        if (zone == 1) place = rnd(1, 2);
        if (zone == 2) place = rnd(3, 4);
        struct Place {
            int x0, x1, h0, h1;
        };
        static constexpr Place places[] = {{0, 105, -20, 50}, {105, 210, -30, 40}, {210, 315, -40, 30}, {315, 420, -50, 20}};
        const Place& p = places[std::clamp(place, 1, 4) - 1];
        f->x = rnd(p.x0, p.x1);
        f->y = stage_template::measures().bottom - 50 * f->strip + 50;
        // The ranges lean inwards: the leftmost place gives -20 to 50, the rightmost -50 to 20.
        h = rnd(p.h0, p.h1);
        // Higher strips start further up and get a weaker jump: strip 2 gives -108 and strip 5
        // gives -90, before the factor 0.45 below.
        v = -120 + 6 * f->strip;
    }

    auto& physics = eng().service<engine::Physics>();
    // The radius uses flea_scale, so the scale must be final by now: 0.8 gives 25.2.
    auto body = physics.add_body(f, {.fixtures = {{.density = kd.density * 2, .friction = 0, .bounce = 0,
                                                   .radius = kFleaWidth / 2 * f->flea_scale,
                                                   .categoryBits = kFleaCategory, .maskBits = kFleaMask}}});
    if (!baby) {
        if (rnd(1, 2) == 1 && !f->is_queen && !f->is_bomb && body) {
            int spin = rnd(1, 500);
            if (rnd(1, 2) == 1) spin = -spin;
            body->applyAngularImpulse(spin);
        }
        jump_sound();
    }
    if (body) body->applyLinearImpulse(h * 0.45, v * 0.45, f->x, f->y);
    // Stored on the flea itself, so it holds the flea weakly.
    std::weak_ptr<Flea> wf = f;
    f->touch_listener = f->add_touch(owner.bind([this, wf](engine::TouchEvent& ev) {
        auto fl = wf.lock();
        if (fl && ev.phase == "began") hit(fl);
        return true;
    }));
    return f;
}

void HospitalFleas::jump_sound() {
    // The timer's entry acts as a gate: fleas spawned within 15 ms share one sound, and the
    // callback erases the entry to let the next one through.
    if (timers.count("spawn_sound_delay")) return;
    timers["spawn_sound_delay"] = owner.timer(15, [this](const engine::TimerEvent&) {
        timers.erase("spawn_sound_delay");
        sfx("fleas_jump_" + engine::zero_padded(rnd(1, 11), 2));
    });
}

void HospitalFleas::remove_flea(const std::string& name) {
    destroy_item(name);
    // With the name gone flea() returns null, so a late wall contact or tap on the same flea does
    // nothing.
    items.erase(name);
}

void HospitalFleas::hit(const FleaPtr& f) {
    // A zeroed listener means the flea is already bursting, so a double tap counts once.
    if (!f || f->touch_listener == 0 || flea(f->name) != f) return;
    f->xScale *= 1.35;
    f->yScale *= 1.35;
    // The flea is one of this object's items, which end with it.
    const std::string name = f->name;
    // The callback captures the name because the flea's own timer keeps it; a shared pointer there
    // would make the flea hold itself alive.
    f->splash([this, name] { remove_flea(name); });
    // The second point for a baby shows only in the score text; the bar gains kHit for either.
    const int points = f->is_kid ? 2 : 1;
    if (is_cured) return;
    if (auto bar = prog_bar(); bar && bar->update(kHit) >= 1) {
        // Set at once and not in the timer, as further taps during the 750 ms would otherwise
        // refill the bar and restart the wait. The winning flea still gets its score and bursts,
        // but spawn refuses a queen's babies.
        is_cured = true;
        timers["particles_delay"] = owner.timer(750, [this](const engine::TimerEvent&) {
            const auto m = stage_template::measures();
            play_sparkle(m.center_x, m.center_y);
            win();
        });
    }
    const engine::Vec2 at = f->local_to_content({0, 0});
    show_osd_score({.score = points, .x = at.x, .y = at.y});

    auto& p = particles();
    auto group = groups.count("hair_group_" + std::to_string(f->strip)) ? groups.at("hair_group_" + std::to_string(f->strip)) : nullptr;
    auto burst = [&](const std::string& emitter_name) {
        auto emitter = p.getEmitter(emitter_name);
        if (!emitter) return;
        emitter->x = f->x;
        emitter->y = f->y;
        if (group) group->insert(emitter);
        p.emitterBurst(emitter_name);
    };
    // The particle type is shared, so its size is set before each burst. It follows flea_scale,
    // since xScale was just enlarged: a flea of 0.8 gives 0.6.
    p.setParticleProperty("FleaLimb", "scaleStart", 0.75 * f->flea_scale);
    burst("FleaLimbEmmiter");
    burst(f->is_bomb ? "FleaBombEmmiter" : "FleaBodyEmmiter");
    if (f->is_queen) {
        spawn(0, f->x, f->y);
        spawn(0, f->x - 10, f->y);
        spawn(0, f->x + 10, f->y);
    }
    sfx("fleas_smash_0" + std::to_string(rnd(1, 7)));
}

void HospitalFleas::show_osd_score(const ScoreOptions& o) {
    const auto m = stage_template::measures();
    auto interface = layer("interface");
    // The point is in content coordinates, given or defaulted, until the interface layer converts
    // it.
    engine::Vec2 at{o.x.value_or(m.center_x), o.y.value_or(m.center_y)};
    if (interface) at = interface->content_to_local(at);
    osd::show({.text = "+" + std::to_string(o.score), .size = o.size, .font = "OpenSans-Bold.ttf", .x = at.x,
               .y = at.y, .group = interface, .delay = o.play_delay, .fadeout_delay = o.fade,
               .distance = static_cast<double>(o.distance)});
}

}  // namespace game::game_lice_2
