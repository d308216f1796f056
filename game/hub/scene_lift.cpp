/*
 * Shows the lift ride that links the reception with the treatment scenes. The scene class builds
 * one lift object per entry, and the scene being left decides the ride: coming from the reception
 * it goes up to the department's first stage, from anywhere else down to the reception. A ride is
 * a chain of transitions, each started by the end of the one before, and its last step changes the
 * scene. The flag `is_loaded` guards that step, so a ride cannot change the scene once the back
 * button has done so or the scene is being hidden.
 */
#include "game/hub/scene_lift.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/particles/particles.hpp"
#include "game/framework/game_scene.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"
#include "game/hub/departments.hpp"
#include "game/hub/lib_characters.hpp"
#include "game/hub/lib_coins.hpp"
#include "game/hub/scene_reception.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"

namespace game::scene_lift {

namespace {

using nlohmann::json;

constexpr const char* kFolder = "images/reception/lift/";
constexpr const char* kReception = "scene_reception";
// The doors are 180 wide, so shut they cover -20 to 160 and 160 to 340 and meet at the centre.
// Open, their inner edges stand at 25 and 295.
constexpr double kDoorLeftShut = 70, kDoorRightShut = 250;
constexpr double kDoorLeftOpen = -65, kDoorRightOpen = 385;  // 225 units either side of the centre
constexpr int kDoorMs = 1000;
constexpr int kRideMs = 750;
constexpr int kMaxPatientCount = 999999;
constexpr int kWaitAfterCureMs = 2000, kWaitAfterBackMs = 1000;  // from the doors open to the reception

engine::Engine& eng() { return game::G().engine; }

void say(const std::string& text) {
    const long secs = static_cast<long>(std::floor(eng().clock().wall_seconds()));
    game::debug_raw("SCENE LIFT(" + std::to_string(secs) + "): " + text);
}

using sounds::sfx;

template <typename T = engine::DisplayObject>
std::shared_ptr<T> item(const lib_object::BaseObject& o, const std::string& name) {
    auto it = o.items.find(name);
    return it == o.items.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
}

void put(lib_object::BaseObject& o, const std::string& name, const std::shared_ptr<engine::Group>& into,
         engine::DisplayPtr obj) {
    // The name is set on the object as well as used as its key in `items`. A null group only skips
    // the insertion.
    obj->name = name;
    if (into) into->insert(obj);
    o.items[name] = std::move(obj);
}

std::shared_ptr<engine::Image> image(const std::string& file, double w, double h, double x, double y) {
    auto img = engine::Image::make(eng().resources(), kFolder + file, w, h);
    img->x = x;
    img->y = y;
    return img;
}

// The scene the change under way leaves, or the one left last.
std::string scene_left() {
    auto& sm = eng().scenes();
    return sm.changing() ? sm.current_name() : sm.previous_name();
}

}  // namespace

// Picks the scene a ride up leads to. No department counts as 1; an unknown one, or one without a
// bubble, falls back to the first of the reception's list, so the ride still has a destination.
std::string first_stage(std::optional<int> department) {
    const int id = department.value_or(1);
    const departments::Department* d = departments::find(id);
    if (!d || !d->bubble) {
        say("no department " + std::to_string(id));
        d = &departments::reception().front();
    }
    return std::string(d->first_stage());
}

std::shared_ptr<SceneLift> new_scene_lift(std::function<bool()> is_loaded, game::Visit& visit) {
    say("new_scene_lift()");
    auto& g = game::G();
    auto& e = g.engine;
    // The lift works on the caller's visit, not on a copy, so the visit must outlive the lift.
    auto so = std::shared_ptr<SceneLift>(new SceneLift(e, visit));
    so->is_loaded_ = std::move(is_loaded);
    const auto& fit = e.screen();

    for (const char* name : {"back", "middle", "front", "interface"}) so->add_layer(name);
    auto back = so->layers["back"], middle = so->layers["middle"], interface = so->layers["interface"];
    put(*so, "background", back, image("lift_1.png", 360, 520, 160, 163));
    auto weather_group = so->add_group("weather_group", "back");
    // What is put in this group rides together: pole, shadow, cabin, patient, and the bed with its
    // doctor. Background, floor and doors are outside it and stay in place.
    auto moving = so->add_group("moving_part", "middle");
    moving->name = "moving_part";

    auto pole = image("lift_2.png", 80, 550, 160, 450);
    // The anchor at the top makes y 450 the upper edge, so the pole's 550 units hang down to 1000
    // beneath the cabin.
    pole->anchorY = 0;
    put(*so, "lift_pole", moving, pole);
    auto shadow = image("lifr_2_shadow.png", 80, 35, 160, 450);
    shadow->anchorY = 0;
    put(*so, "lift_shadow", moving, shadow);
    put(*so, "lift_1", moving, image("lift_3.png", 360, 288, 160, 309));
    put(*so, "floor", middle, image("lift_4.png", 360, 160, 160, 500));
    put(*so, "door_left", middle, image("lift_door_1.png", 180, 496, kDoorLeftShut, 180));
    put(*so, "door_right", middle, image("lift_door_2.png", 180, 496, kDoorRightShut, 180));
    put(*so, "lift_2", middle, image("lift_2.png", fit.actualContentWidth, 50, 160, -92));

    const game::Patient rider = visit.patient.value_or(game::Patient{});
    auto patient = lib_characters::new_character({.id = rider.id, .body_id = rider.body_id});
    // No character may come back, so the patient is optional from here on and later uses check for
    // it.
    if (patient) {
        patient->x = 160;
        patient->y = 405;
        put(*so, "patient", moving, patient);
        patient->mouth_expression("normal");
    }

    auto coins = lib_coins::new_coins_display(
        {.x = fit.screenOriginX, .y = utils::calcY(20), .update_effect_on_create = false, .update_effect = false});
    put(*so, "coins_display", interface, coins);

    weather::init_particles(weather_group);
    so->weather = weather::new_weather(
        {.scene = so, .background = "background", .shade_index = 1, .debug_tag = "SCENE LIFT"});

    // Taken over and cleared at once, so that one press of back counts for one ride. It must
    // precede `lift_animation`, because the ride down reads `after_back` straight away.
    so->after_back = visit.left_by_back;
    visit.left_by_back = false;
    if (scene_left() == kReception) {
        so->lift_animation("up");
        // Going up, the lift shows the weather already stored for the run.
        so->weather->set(g.run.current_weather);
        // A patient with a doctor is laid on a bed inside the moving group, so both travel with
        // the cabin.
        if (patient && rider.doctor_id) {
            auto b = scene_reception::lay_with_doctor(*patient, moving, *rider.doctor_id, 3);
            so->items["bed"] = b.bed;
            if (b.doctor) so->items["doctor"] = b.doctor;
        }
    } else {
        so->lift_animation("down");
        // Going down, new weather is chosen and then recorded, so that later scenes can show the
        // same.
        so->weather->change();
        g.run.current_weather = so->weather->record();
    }

    so->on_destroy = [](lib_object::BaseObject& o) {
        say("Destroy scene lift");
        auto& audio = game::G().engine.audio();
        if (auto it = o.channels.find("rain_ambient"); it != o.channels.end() && audio.is_playing(it->second))
            audio.fade_out(it->second, 200);
        // The cast holds because this handler is set only on a SceneLift.
        auto& self = static_cast<SceneLift&>(o);
        if (self.weather) self.weather->destroy();
        self.weather.reset();
    };
    return so;
}

// Starts a ride and returns at once; the rest happens in transitions. An unknown direction is only
// logged, and the lift then stays still.
void SceneLift::lift_animation(const std::string& direction) {
    if (destroyed()) return;
    if (direction == "up") return ride_up();
    if (direction == "down") return ride_down();
    say("lift_animation: no direction " + direction);
}

void SceneLift::ride_up() {
    auto left = item(*this, "door_left"), right = item(*this, "door_right");
    auto moving = groups["moving_part"];
    if (!left || !right || !moving) return;
    sfx("lift_ping");
    sfx("lift_close");
    // The doors are built shut, so they are first put in their open places to have something to
    // close.
    left->x = kDoorLeftOpen;
    right->x = kDoorRightOpen;
    transitions["door_left"] = owner.to(left, {.time = kDoorMs, .x = kDoorLeftShut, .easing = "outQuad"});
    // Both doors take the same 1000 ms, so the next step hangs on the right one alone. With 750 ms
    // for the cabin, the scene changes about 1750 ms after the start.
    transitions["door_right"] = owner.to(right, {.time = kDoorMs, .x = kDoorRightShut, .easing = "outQuad",
                                                 .on_complete = [this, moving] {
        sfx("lift_up");
        transitions["moving_part"] = owner.to(
            moving, {.time = kRideMs, .y = kUpY, .easing = "inQuad", .on_complete = [this] {
                // The back button may have begun its own change during the ride; a second one must
                // not follow.
                if (!is_loaded_ || !is_loaded_()) return;
                auto& g = game::G();
                if (g.lib_ads) g.lib_ads->show_interstitial("change_scene");
                game::go_to(first_stage(visit_.department), visit_, g.effect_next, g.effect_time);
            }});
    }});
}

// Brings the cabin down, opens the doors and, after a wait, goes to the reception. The whole takes
// about 3750 ms after a cure (750 + 1000 + 2000) and 2750 ms after a return by back, which earns
// no smile, count or coin.
void SceneLift::ride_down() {
    auto left = item(*this, "door_left"), right = item(*this, "door_right");
    auto moving = groups["moving_part"];
    if (!left || !right || !moving) return;
    auto& g = game::G();
    auto patient = item<lib_characters::Character>(*this, "patient");
    const bool cure = !after_back;
    const int wait = cure ? kWaitAfterCureMs : kWaitAfterBackMs;
    if (cure) {
        if (patient) patient->mouth_expression("smile");
        // The count is raised and saved before anything moves, so leaving during the ride does not
        // lose the cured patient. A count of 41 becomes 42, while 999999 stays as it is.
        const int count = lib_coins::clamp_count(g.session.patient_count.value_or(0));
        g.session.patient_count = std::min(kMaxPatientCount, count + 1);
        utils::saveSession();
    }
    // The cabin must start from the top, or the transition below would have no way to go.
    moving->y = kUpY;
    sfx("lift_down");
    transitions["moving_part"] = owner.to(
        moving, {.time = kRideMs, .y = kDownY, .easing = "outQuad", .on_complete = [this, left, right, cure, wait] {
            // `cure` and the wait are captured by value, because these steps run long after
            // `ride_down` has returned.
            if (cure) sfx("veselje_lift");
            sfx("lift_ping");
            sfx("lift_open");
            transitions["door_left"] = owner.to(left, {.time = kDoorMs, .x = kDoorLeftOpen, .easing = "outQuad"});
            transitions["door_right"] = owner.to(right, {.time = kDoorMs, .x = kDoorRightOpen, .easing = "outQuad",
                                                         .on_complete = [this, cure, wait] {
                // The wait runs from the open doors, beside the coin's flight, and is the longer
                // one after a cure to leave time for it.
                timers["change_scene_delay"] = owner.timer(wait, [this](const engine::TimerEvent&) {
                    if (!is_loaded_ || !is_loaded_()) return;
                    auto& g = game::G();
                    g.engine.scenes().go_to(kReception, g.effect_next, g.effect_time);
                });
                if (!cure) return;
                if (auto coins = item<lib_coins::CoinsDisplay>(*this, "coins_display"))
                    coins->add_coins(1, {.animation = true,
                                         .x = 160,
                                         .y = 240,
                                         .group = layers["interface"],
                                         .collect_time = 500});
            }});
        }});
}

namespace {

// Owns the lift object for one showing and supplies the flag that its rides check.
class Lift : public game::GameScene {
public:
    void create() override {
        auto& particles = game::G().engine.service<engine::Particles>();
        // Leftover particles are cleared before the lift is built, since building it sets up the
        // weather's own.
        particles.cleanUp();
        particles.startAutoUpdate();
        tear_down();
        // The lift's work ends with it, and tear_down ends the lift before this scene goes.
        scene_ = new_scene_lift([this] { return is_loaded; }, visit);
        view->insert(scene_);
    }

    void show(engine::Phase phase) override {
        // Set only once the scene has fully entered; until then both the back button and a ride's
        // final step are ignored.
        if (phase == engine::Phase::Did) is_loaded = true;
    }

    void hide(engine::Phase phase) override {
        auto& g = game::G();
        if (phase == engine::Phase::Did) {
            // Removing the scene makes the next entry run `create` again, which is needed because
            // direction, patient and weather are chosen there.
            g.engine.scenes().remove_scene("scene_lift");
            return;
        }
        // This part runs in the earlier phase, so the ride and its particles are gone before the
        // other scene has taken over.
        g.engine.service<engine::Particles>().cleanUp();
        tear_down();
        is_loaded = false;
    }

    void destroy() override { tear_down(); }

    bool has_back_handler() const override { return true; }

    void onBackButtonPressed() override {
        if (!is_loaded) return;
        // Cleared before the change, so a second press does nothing and the ride still running
        // cannot start its own change.
        is_loaded = false;
        auto& g = game::G();
        g.engine.scenes().go_to(kReception, g.effect_next, g.effect_time);
    }

private:
    void tear_down() {
        // The pointer is dropped after the destroy, so calls from `hide` and then `destroy` end
        // the lift once; before the first build there is nothing to do.
        if (scene_) scene_->destroy();
        scene_.reset();
    }

    std::shared_ptr<SceneLift> scene_;
};

}  // namespace

void register_scene() {
    eng().scenes().register_scene("scene_lift", [] { return std::make_unique<Lift>(); });
}

}  // namespace game::scene_lift
