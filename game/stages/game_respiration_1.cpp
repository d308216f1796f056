/*
 * Builds the scene of a hand holding a respirator over the patient and counts how often its bag is
 * pressed. A touch on the bag takes the listener off and starts squeeze(), whose last transition
 * calls squeeze_ended(); that puts the listener back, counts the push and, at the fifth, sends the
 * hand away and calls win(). bag_listener_ is thus the lock of the loop: while it is 0, no touch
 * can start another squeeze.
 */
#include "game/stages/game_respiration_1.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"

namespace game::game_respiration_1 {

namespace {

// One push takes 600 + 300 = 900 ms, and the bag answers no touch for that long.
constexpr int kSqueezeMs = 600, kReleaseMs = 300;
constexpr double kSqueezedWidth = 0.7;

engine::Engine& eng() { return game::G().engine; }

using sounds::sfx;

using stage_template::picture;

// A missing key gives null, so callers test the result before they use it.
engine::DisplayPtr item_of(const lib_object::BaseObject& o, const std::string& key) {
    auto it = o.items.find(key);
    return it == o.items.end() ? nullptr : it->second;
}

}  // namespace

engine::DisplayPtr Respirator::bag() const { return item_of(*this, "resp2"); }
engine::DisplayPtr Respirator::highlight() const { return item_of(*this, "resp1"); }

RespiratorPtr Game::new_respirator(const RespiratorOptions& params) {
    auto r = std::make_shared<Respirator>(eng());
    r->name = "respirator";
    r->params = params;
    r->x = params.x;
    r->y = params.y;
    auto back = r->add_layer("back");
    auto front = r->add_layer("front");
    const std::string folder = config().image_folder();

    auto mask = picture(folder + "respirator_0.png", 150, 103, "resp0");
    back->insert(mask);
    r->items["resp0"] = mask;
    // The two bag pictures share one size and place, and "resp1" is inserted second to lie over
    // "resp2". bag() and highlight() find them again by these keys.
    for (const char* key : {"resp2", "resp1"}) {
        auto bag = picture(folder + (std::string(key) == "resp2" ? "respirator_2.png" : "respirator_1.png"), 52, 83, key);
        bag->x = 66;
        bag->y = 79;
        front->insert(bag);
        r->items[key] = bag;
    }
    if (params.group) params.group->insert(r);
    return r;
}

void Game::create_backdrop() {
    const auto m = stage_template::measures();
    auto bg = picture(config().image_folder() + "bg1.png", 360, 672, "bg");
    // Anchored at its lower edge, the picture stands on the bottom of the screen whatever the
    // screen's height.
    bg->anchorY = 1;
    bg->x = m.center_x;
    bg->y = m.bottom;
    layer("back")->insert(bg);
    items["bg"] = bg;

    auto bed = picture("images/bed.png", 256, 401, "bed");
    bed->x = m.center_x;
    bed->y = m.center_y + 30;
    layer("back")->insert(bed);
    items["bed"] = bed;
}

void Game::build() {
    const auto m = stage_template::measures();
    // at() throws when there is no "bed", so create_backdrop() must have run first.
    const double bed_y = items.at("bed")->y;
    int id = 1;
    // These defaults serve a stage without a patient: the hand is then levelled on the bed and
    // uses the offsets of id 1.
    double mouth_y = bed_y;
    if (patient) {
        id = patient->id;
        patient->x = m.center_x;
        patient->y = bed_y + 150;
        patient->set_scale(0.7);
        patient->mouth_expression("sad");
        auto sad = patient->items.find("mouth_1_sad");
        // The hand's height follows the sad mouth, or the patient's own y when that item is not
        // there.
        mouth_y = sad != patient->items.end() ? engine::position_in(*sad->second).y : patient->y;
    }
    const double px = patient ? patient->x : m.center_x, py = patient ? patient->y : bed_y + 150;

    respirator = new_respirator({.x = px + 27, .y = py - 200, .group = layer("front")});
    items["respirator"] = respirator;

    assistant_hand = lib_interface::new_assistant_hand();
    assistant_hand->name = "assistant_hand";
    // The sideways offset is 214 for id 1, 208 for ids 3 and 5, and 211 for the rest; id 6 alone
    // has the hand 5 units lower.
    assistant_hand->x = m.center_x + (id == 1 ? 214 : id == 3 || id == 5 ? 208 : 211);
    assistant_hand->y = mouth_y + (id == 6 ? 245 : 240);
    layer("middle")->insert(assistant_hand);
    items["assistant_hand"] = assistant_hand;
    assistant_hand->pickup(respirator, false, {}, -80, -90);
    assistant_hand->show(true, true);

    progress_bar = lib_interface::new_progressbar(lib_interface::ProgressbarOptions{.score_needed = kPushesNeeded});
    progress_bar->name = "progress_bar";
    progress_bar->x = m.center_x;
    progress_bar->y = utils::calcY(20);
    layer("ui")->insert(progress_bar);
    items["progress_bar"] = progress_bar;

    attach_bag();
}

void Game::attach_bag() {
    auto bag = respirator ? respirator->bag() : nullptr;
    // A second listener would let one touch start two squeezes, so a non-zero id means there is
    // nothing to add.
    if (!bag || bag_listener_) return;
    bag_listener_ = bag->add_touch(owner.bind([this](engine::TouchEvent& ev) { return on_bag_touch(ev); }));
}

bool Game::on_bag_touch(engine::TouchEvent& ev) {
    if (ev.phase == "began") {
        bag_touched_ = true;
        // The listener comes off before the squeeze starts, so quick taps cannot restart it
        // halfway.
        if (auto bag = respirator->bag(); bag && bag_listener_) bag->remove_touch(bag_listener_);
        bag_listener_ = 0;
        squeeze();
    } else if ((ev.phase == "ended" || ev.phase == "cancelled") && bag_touched_) {
        bag_touched_ = false;
        eng().input().set_focus(nullptr);
    }
    return true;
}

void Game::squeeze() {
    auto bag = respirator->bag(), light = respirator->highlight();
    if (!bag || !light) return;
    // Transitions left from an earlier push are cancelled so that they do not pull xScale against
    // the new ones.
    for (const char* t : {"t1", "t2", "t3", "t4"}) respirator->cancel_transition(t);
    sfx("lung_pump_in");
    respirator->transitions["t1"] =
        owner.to(light, {.time = kSqueezeMs, .xScale = kSqueezedWidth, .alpha = 0.0, .easing = "inSine"});
    // The highlight runs beside the bag for the same times, so the bag's callbacks alone drive the
    // sequence. The push is counted when t4 ends, after the release.
    respirator->transitions["t2"] = owner.to(bag, {.time = kSqueezeMs, .xScale = kSqueezedWidth, .easing = "inSine",
        .on_complete = [this] {
            // Everything is looked up again because 600 ms have passed since the touch.
            if (!respirator) return;
            auto& r = *respirator;
            auto bag = r.bag(), light = r.highlight();
            if (!bag || !light) return;
            sfx("lung_pump_out");
            r.transitions["t3"] = owner.to(light, {.time = kReleaseMs, .xScale = 1.0, .alpha = 1.0, .easing = "outSine"});
            r.transitions["t4"] = owner.to(bag, {.time = kReleaseMs, .xScale = 1.0, .easing = "outSine",
                                                 .on_complete = [this] { squeeze_ended(); }});
        }});
}

// The count is tested before it grows, so the bag answers one more touch after the fifth squeeze.
void Game::squeeze_ended() {
    if (completed_pushes >= kPushesNeeded) return;
    attach_bag();
    ++completed_pushes;
    if (progress_bar) progress_bar->update(completed_pushes);
    // Together with the early return above, this test lets the ending run once, even if the bag is
    // pressed again.
    if (completed_pushes == kPushesNeeded) {
        if (assistant_hand) assistant_hand->show(false, true);
        win();
    }
}

}  // namespace game::game_respiration_1
