/*
 * Builds the moving, touchable props of a scene object and keeps them going with timers and
 * transitions stored under fixed names. Starting a named job cancels the one before it, so a
 * repeated call restarts the job instead of doubling it. The makers return the doors, computers
 * and wave for the caller to insert, while clouds and seagull go straight into the scene's layer
 * "back". Props find one another through the scene's `items` when a timer fires, so the keys
 * "computer", "cb" and "ambulance" tie the parts together. Clouds and seagull run as loops in
 * which the end of one movement starts the next.
 */
#include "game/hub/reception_props.hpp"

#include <cmath>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/ui_effects.hpp"
#include "game/hub/departments.hpp"
#include "game/hub/lib_ambulance.hpp"
#include "game/images/sheet_modules.hpp"

namespace game::reception_props {

namespace {

constexpr const char* kFolder = "images/reception/";
constexpr double kDoorTravel = 100;    // units each panel moves out
constexpr int kDoorSlide = 1000;       // ms
constexpr int kDoorCloseDelay = 1500;  // ms after the touch ends

engine::Engine& eng() { return game::G().engine; }

void say(const std::string& text) {
    const long secs = static_cast<long>(std::floor(eng().clock().wall_seconds()));
    game::debug_raw("SCENE RECEPTION(" + std::to_string(secs) + "): " + text);
}

using sounds::sfx;

int random_range(int lo, int hi) { return eng().random().range(lo, hi); }

// Arms the object's named timer, replacing one of that name.
void arm(lib_object::BaseObject& o, const std::string& name, int ms, std::function<void()> fn) {
    // Without this cancel, a timer already waiting under the name would still fire beside the new
    // one.
    o.cancel_timer(name);
    o.timers[name] = o.owner.timer(ms, [&o, name, fn = std::move(fn)](const engine::TimerEvent&) {
        // The entry goes before fn runs, so fn may arm the same name again without its new timer
        // being erased afterwards.
        o.timers.erase(name);
        fn();
    });
}

ScenePtr shared(lib_object::BaseObject& scene) {
    return std::static_pointer_cast<lib_object::BaseObject>(scene.shared_from_this());
}

template <typename T>
std::shared_ptr<T> item_of(const lib_object::BaseObject& scene, const std::string& name) {
    // A missing name and an item of another type both give null, so callers need just one check.
    auto it = scene.items.find(name);
    return it == scene.items.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
}

template <typename T>
std::shared_ptr<T> item_of(const ScenePtr& scene, const std::string& name) {
    return scene ? item_of<T>(*scene, name) : nullptr;
}

std::shared_ptr<engine::Sprite> make_sprite(const char* module, const std::string& image,
                                            std::vector<engine::SequenceData> sequences) {
    auto& e = eng();
    auto sheet = engine::ImageSheet::make(e.resources(), image, images::getSpriteSheetData(module));
    return engine::Sprite::make(e, sheet, std::move(sequences));
}

}  // namespace

// ---- doors

std::shared_ptr<Doors> new_doors(const ScenePtr& scene) {
    auto& e = eng();
    auto d = std::shared_ptr<Doors>(new Doors(e));
    // Held weakly, because the scene may own the doors through its items and a strong pointer back
    // would keep both alive.
    d->scene_ = scene;
    struct Panel {
        const char* item;
        const char* image;
        double closed_x;
    };
    d->left_closed_x_ = 54;
    d->right_closed_x_ = -54;
    for (const Panel& p : {Panel{"doors_left", "bg_door_2.png", d->left_closed_x_},
                           Panel{"doors_right", "bg_door_1.png", d->right_closed_x_}}) {
        auto img = engine::Image::make(e.resources(), std::string(kFolder) + p.image, 113, 285);
        img->x = p.closed_x;
        d->insert(img);
        d->items[p.item] = img;
    }
    Doors* raw = d.get();
    d->add_touch([raw](engine::TouchEvent& ev) { return raw->on_touch(ev); });
    // The instant call is silent and puts the panels at 154 and -154; the second call then slides
    // them to 54 and -54 with the closing sound. Swapping the two would leave the doors standing
    // open.
    d->open_doors(true, true);
    d->open_doors(false);
    return d;
}

// Acts just on a rain channel that the scene has registered under "rain_ambient" and that is
// playing; otherwise the volume is left alone. Rain started later must therefore set its own
// volume.
void Doors::set_rain_volume(double volume) {
    auto scene = scene_.lock();
    if (!scene) return;
    auto it = scene->channels.find("rain_ambient");
    if (it == scene->channels.end()) return;
    if (engine_.audio().is_playing(it->second)) engine_.audio().set_volume(it->second, volume);
}

void Doors::open_doors(bool open, bool instant) {
    if (destroyed()) return;
    auto left = items["doors_left"], right = items["doors_right"];
    if (!left || !right) return;
    // The panels move in opposite directions, hence the plus here and the minus below: 54 + 100 =
    // 154 and -54 - 100 = -154.
    const double left_x = left_closed_x_ + (open ? kDoorTravel : 0);
    const double right_x = right_closed_x_ - (open ? kDoorTravel : 0);
    // Read before the cancels below, while the entries still show a slide under way. A touch that
    // reverses moving doors thus makes no second sound.
    const bool sliding = transitions.count("doors_slide_left") || transitions.count("doors_slide_right");
    if (!instant && !sliding) sfx(open ? "lift_open" : "lift_close");
    cancel_transition("doors_slide_left");
    cancel_transition("doors_slide_right");
    if (instant) {
        left->x = left_x;
        right->x = right_x;
        set_rain_volume(open ? 1 : 0.5);
        return;
    }
    // Opening raises the rain as the panels start to move, while closing lowers it to 0.5 only
    // when the right panel has arrived, so the sound is muffled by doors that are really shut.
    if (open) set_rain_volume(1);
    transitions["doors_slide_left"] =
        owner.to(left, {.time = kDoorSlide, .x = left_x, .easing = "inOutQuad", .on_complete = [this] {
                            transitions.erase("doors_slide_left");
                        }});
    transitions["doors_slide_right"] = owner.to(
        right, {.time = kDoorSlide, .x = right_x, .easing = "inOutQuad", .on_complete = [this, open] {
                    transitions.erase("doors_slide_right");
                    if (!open) set_rain_volume(0.5);
                }});
}

bool Doors::on_touch(engine::TouchEvent& ev) {
    if (ev.phase == "began") {
        // The focus ties the rest of this touch to the doors, so that its end arrives here and
        // starts the closing delay even when the finger has left the panels.
        engine_.input().set_focus(shared_from_this());
        // A close still pending from an earlier touch would otherwise shut the doors under the
        // finger.
        cancel_timer("close_door_delay");
        open_doors(true);
    } else if (ev.phase == "ended" || ev.phase == "cancelled") {
        engine_.input().set_focus(nullptr);
        arm(*this, "close_door_delay", kDoorCloseDelay, [this] { open_doors(false); });
    }
    return true;
}

// ---- laptop and radio

std::shared_ptr<Computer> make_computer(const ScenePtr& scene, bool laptop) {
    auto c = std::shared_ptr<Computer>(new Computer(eng(), laptop));
    c->scene_ = scene;
    std::shared_ptr<engine::Sprite> sprite;
    if (laptop) {
        sprite = make_sprite("images.reception.laptop.laptop_laptop", "images/reception/laptop/laptop_laptop.png",
                             {{.name = "on", .frames = {2, 3}, .time = 400, .loopCount = 0},
                              {.name = "off", .frames = {1}, .time = 400, .loopCount = 1}});
    } else {
        sprite = make_sprite("images.reception.cb_radio.cb_radio_radio", "images/reception/cb_radio/cb_radio_radio.png",
                             {{.name = "on", .frames = {6, 1, 2, 3, 5}, .time = 1500, .loopCount = 0},
                              {.name = "off", .frames = {4}, .time = 400, .loopCount = 1}});
    }
    // The sprite starts in the state that matches the initial `is_on` of false; the two are
    // changed together from here on.
    sprite->setSequence("off");
    sprite->play();
    c->insert(sprite);
    c->items["computer_sprite"] = sprite;
    Computer* raw = c.get();
    c->add_touch([raw](engine::TouchEvent& ev) { return raw->on_touch(ev); });
    return c;
}

std::shared_ptr<Computer> new_computer(const ScenePtr& scene) { return make_computer(scene, true); }
std::shared_ptr<Computer> new_computer1(const ScenePtr& scene) { return make_computer(scene, false); }

std::shared_ptr<engine::Sprite> Computer::sprite() const {
    auto it = items.find("computer_sprite");
    return it == items.end() ? nullptr : std::dynamic_pointer_cast<engine::Sprite>(it->second);
}

// Switches the sprite and makes the prop answer touches. The radio returns early and has no stop
// timer of its own: it rings until the laptop's timer stops it. Ringing the laptop again replaces
// that timer, so the 6 to 10 seconds count from the latest ring.
void Computer::play_computer() {
    if (destroyed()) return;
    if (auto s = sprite()) {
        s->setSequence("on");
        s->play();
    }
    is_on = true;
    if (!is_laptop) return;
    play_sound("comp_voice_0" + std::to_string(random_range(1, 3)));
    arm(*this, "stop_computer_delay", random_range(6000, 10000), [this] {
        stop_computer();
        // If the scene is gone, the lock gives null and the lookup returns null, so only the
        // laptop is stopped.
        if (auto radio = item_of<Computer>(scene_.lock(), "cb")) radio->stop_computer();
    });
}

// Leaves "stop_computer_delay" armed; when that fires later it merely repeats the stop.
void Computer::stop_computer() {
    if (destroyed()) return;
    is_on = false;
    if (auto s = sprite()) {
        s->setSequence("off");
        s->play();
    }
}

bool Computer::on_touch(engine::TouchEvent& ev) {
    if (ev.phase == "began" && is_on) {
        auto& g = game::G();
        // Cleared before the change of scene, so the boat rescue does not start with the weather
        // stored for this visit.
        g.run.current_weather = nullptr;
        engine_.scenes().go_to(std::string(departments::find(departments::kBoatRescue)->first_stage()), g.effect_next,
                               g.effect_time);
    }
    return true;
}

// ---- calls

bool decide_call(const ScenePtr& scene) {
    auto& g = game::G();
    if (!g.run.last_call_before) g.run.last_call_before = 0;
    // Silent visits take the count from 0 to 1, 2 and 3; at 3 the first test is true and the call
    // is certain, with no roll drawn. Below that, rolls 1 to 29 ring.
    const bool should_ring = *g.run.last_call_before > 2 || random_range(1, 100) < 30;
    bool start = true;
    if (!game::setting().fast_forward.value_or(false)) {
        if (should_ring) {
            g.run.last_call_before = 0;
        } else {
            ++*g.run.last_call_before;
        }
        start = should_ring;
    }
    // Without a scene the decision and the count still stand, but nothing is armed.
    if (start && scene) {
        auto& s = *scene;
        arm(s, "start_computer_delay", random_range(1000, 5000), [&s] {
            // Looked up when the timer fires, so the laptop and radio may be added to the scene
            // after this call, within the shortest delay of 1000 ms.
            if (auto laptop = item_of<Computer>(s, "computer")) laptop->play_computer();
            if (auto radio = item_of<Computer>(s, "cb")) radio->play_computer();
        });
    }
    return start;
}

// ---- seagull

void drive_by(const ScenePtr& scene) {
    if (!scene || scene->destroyed()) return;
    auto bird = item_of<lib_ambulance::Ambulance>(scene, "ambulance");
    if (!bird) {
        auto back = scene->layers.find("back");
        // Returning here also ends the chain of passes, since the next one is armed only by the
        // end of a flight.
        if (back == scene->layers.end() || !back->second) return say("no layer for the seagull");
        bird = lib_ambulance::new_ambulance();
        bird->x = 700;
        bird->y = 100;
        back->second->insert(6, bird);
        scene->items["ambulance"] = bird;
    }
    // An empty `dir` means no pass yet and gives 1, a flight from x 410 to -90. The next has -1
    // and flies from -90 to 410.
    const int dir = bird->dir ? -*bird->dir : 1;
    bird->dir = dir;
    const int divisor = random_range(1, 3);
    // The sign mirrors the bird to face its flight and the divisor shrinks it to a full, half or
    // third size.
    bird->xScale = static_cast<double>(dir) / divisor;
    bird->yScale = 1.0 / divisor;
    bird->x = 160 + 250 * dir;
    // The change of height shrinks with the bird: at full size it ends between 0 and 200, at a
    // third between about 67 and 133. With dir -1, divisor 2 and a roll of 60 it ends at 100 - 30
    // = 70. The start height is where the last flight ended.
    const double end_y = 100 + random_range(-100, 100) * bird->xScale;
    const int time = random_range(2000, 3000);
    // The flight's end comes a frame after the flight, when the scene may be gone.
    ui_effects::bouncexy(bird, {.name = "transition",
                                .times = {time},
                                .offsets_x = {160.0 - 250 * dir},
                                .offsets_y = {end_y},
                                .fixed = true,
                                .callback = scene->owner.bind([s = scene.get(), dir] {
                                    // The way back follows after 5 to 8 seconds, the next pair of
                                    // passes after a longer pause.
                                    if (dir == 1) {
                                        start_drive_by(shared(*s), true, 5000, 8000);
                                    } else {
                                        start_drive_by(shared(*s), true, 8000, 15000);
                                    }
                                })});
    sfx("helicopter_pass");
}

void start_drive_by(const ScenePtr& scene, bool run, std::optional<int> lower, std::optional<int> upper) {
    if (!scene || scene->destroyed()) return say("exit - object is destroying itself");
    scene->cancel_timer("ambulance_timer");
    auto bird = item_of<lib_ambulance::Ambulance>(scene, "ambulance");
    if (bird) ui_effects::bouncexy(bird, {.name = "transition", .action = "stop"});
    if (!run) {
        if (bird) {
            bird->x = 660;
            // Forgetting the direction makes the next pass start from the right again, like the
            // first.
            bird->dir.reset();
        }
        return;
    }
    auto& s = *scene;
    // Each bound has its own default, so a lower bound of 5000 alone gives 5000 to 15000 ms.
    arm(s, "ambulance_timer", random_range(lower.value_or(8000), upper.value_or(15000)), [&s] {
        drive_by(shared(s));
    });
}

// ---- clouds and sea

void new_clouds(const ScenePtr& scene) {
    if (!scene) return;
    auto back = scene->layers.find("back");
    if (back == scene->layers.end() || !back->second) return say("no layer for the clouds");
    struct Cloud {
        const char* image;
        double w, h;
        int spread;  // units either way of the content centre
        double y;
    };
    const Cloud clouds[] = {{"cloud_1.png", 91, 20, 200, -34}, {"cloud_2.png", 95, 29, 300, -1},
                            {"cloud_3.png", 108, 29, 200, 34}};
    int id = 1;
    for (const Cloud& c : clouds) {
        auto img = engine::Image::make(eng().resources(), std::string(kFolder) + c.image, c.w, c.h);
        // The start lies between -40 and 360 for a spread of 200, and between -140 and 460 for
        // 300.
        img->x = 160 + random_range(-c.spread, c.spread);
        img->y = c.y;
        back->second->insert(img);
        scene->items["cloud_" + std::to_string(id)] = img;
        float_clouds(scene, img, id);
        ++id;
    }
}

void float_clouds(const ScenePtr& scene, const engine::DisplayPtr& cloud, int id) {
    if (!scene || scene->destroyed() || !cloud) return;
    const std::string name = "tcl" + std::to_string(id);
    // A cloud at 200 drifts to -300; from there it is left of 160 and returns to 200. Starts
    // between -140 and 460 always land across the centre, so a cloud keeps swinging between the
    // same two points. Exactly 160 goes right.
    const double target = cloud->x > 160 ? cloud->x - 500 : cloud->x + 500;
    scene->cancel_transition(name);
    auto& s = *scene;
    auto again = [&s, cloud, id] { float_clouds(shared(s), cloud, id); };
    scene->transitions[name] =
        scene->owner.to(cloud, {.time = 300000, .x = target, .easing = "outSine", .on_complete = again});
}

std::shared_ptr<engine::Sprite> new_wave_sprite(const ScenePtr& scene) {
    auto wave = make_sprite("images.6_boat.sprite.wave.sea_wave_sea", "images/6_boat/sprite/wave/sea_wave_sea.png",
                            {{.name = "wave",
                              .frames = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                              .time = 1600.000244,
                              .loopCount = 0}});
    // The random delay keeps the wave from starting in step with the scene. Without a scene the
    // sprite is returned unstarted, and the caller must play it.
    if (scene) arm(*scene, "d", random_range(1, 2000), [wave] { wave->play(); });
    return wave;
}

}  // namespace game::reception_props
