/*
 * Assembles characters from pictures placed by a data record, then animates them and adds props.
 * new_character lays out the body, the closed head and the arms around an origin at the body's
 * bottom centre. Later methods find the parts by name in items and groups, where a missing name
 * means the part is not built or the character has none. A record with a second head gets an
 * open-mouth head, whose mouth is a layered rig with sixteen teeth; one head shows at a time and
 * the eye methods act on that one. Blinking and waving repeat through after, whose named timers
 * replace one another.
 */
#include "game/hub/lib_characters.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/particles/particles.hpp"
#include "engine/widgets/button.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/ui_effects.hpp"
#include "game/hub/eyes.hpp"

namespace game::lib_characters {

namespace {

constexpr const char* kTag = "CHARACTER";
constexpr const char* kMouthFolder = "images/characters/mouth/";

void say(const std::string& text) { game::debug(kTag, text); }

// ---- the mouth rig

// Upper teeth (1 to 8) then lower ones (9 to 16), each from the middle outwards; odd rows right of the
// middle, even rows left and mirrored. Places from the mouth's centre.
struct ToothRow {
    const char* image;
    double width, height, x, y, scale;
};
constexpr std::array<ToothRow, 16> kTeeth{{
    {"c_mouth_tooth_11.png", 16, 21, 9.5, -22, 1},
    {"c_mouth_tooth_11.png", 16, 21, -7, -22, -1},
    {"c_mouth_tooth_21.png", 16, 21, 25.5, -21, 1},
    {"c_mouth_tooth_21.png", 16, 21, -23.5, -21, -1},
    {"c_mouth_tooth_31.png", 16, 19, 41.5, -19, 1},
    {"c_mouth_tooth_31.png", 16, 19, -39.75, -19, -1},
    {"c_mouth_tooth_41.png", 15, 14, 57, -16, 1},
    {"c_mouth_tooth_41.png", 15, 14, -56, -15, -1},
    {"c_mouth_tooth_51.png", 16, 19, 9, 25, 1},
    {"c_mouth_tooth_51.png", 16, 19, -7, 25, -1},
    {"c_mouth_tooth_61.png", 16, 18, 24.75, 24, 1},
    {"c_mouth_tooth_61.png", 16, 18, -23.25, 24, -1},
    {"c_mouth_tooth_71.png", 16, 19, 41, 21, 1},
    {"c_mouth_tooth_71.png", 16, 19, -39.5, 21, -1},
    {"c_mouth_tooth_81.png", 15, 14, 57, 17, 1},
    {"c_mouth_tooth_81.png", 15, 14, -56, 16, -1},
}};

constexpr double kMouthWidth = 164, kMouthHeight = 88;

engine::DisplayPtr mouth_image(engine::Engine& e, const std::string& file, double w, double h) {
    return engine::Image::make(e.resources(), kMouthFolder + file, w, h);
}

}  // namespace

std::shared_ptr<Tooth> new_tooth(int number) {
    // Teeth count from 1 and rows from 0, so tooth 16 is row 15, while 0 and 17 give null.
    if (number < 1 || number > static_cast<int>(kTeeth.size())) {
        say("no tooth " + std::to_string(number));
        return nullptr;
    }
    const ToothRow& row = kTeeth[static_cast<size_t>(number - 1)];
    auto& e = game::G().engine;
    auto t = std::shared_ptr<Tooth>(new Tooth(e));
    t->data = {{"image", row.image}, {"width", row.width}, {"height", row.height},
               {"x", row.x},         {"y", row.y},         {"scale", row.scale}};
    t->id = number;
    auto back = t->add_layer("back");
    t->add_layer("front");
    auto healthy = mouth_image(e, row.image, row.width, row.height);
    healthy->xScale = row.scale;
    back->insert(healthy);
    t->items["healthy"] = healthy;
    // The start values keep the tooth's home place, so it is still known after x and y have
    // changed.
    t->x = t->start_x = row.x;
    t->y = t->start_y = row.y;
    return t;
}

void Tooth::set_type(const std::string& new_type) {
    type = new_type;
    // "black" has no picture here: it only hides the healthy one, and any other type shows it
    // again.
    if (auto it = items.find("healthy"); it != items.end() && it->second) it->second->isVisible = type != "black";
}

std::shared_ptr<Mouth> new_mouth() {
    auto& e = game::G().engine;
    auto m = std::shared_ptr<Mouth>(new Mouth(e));
    auto back = m->add_layer("back");
    auto middle = m->add_layer("middle");
    auto front = m->add_layer("front");
    auto put = [&](const std::string& name, const std::string& file, const std::shared_ptr<engine::Group>& into) {
        auto img = mouth_image(e, file, kMouthWidth, kMouthHeight);
        into->insert(img);
        m->items[name] = img;
    };
    put("throat", "c_mouth_1.png", back);
    put("gums_back", "c_mouth_21.png", middle);
    // The group is added between the two gum pictures, so whatever is put into it lies over the
    // back gums and under the front ones. The teeth and then the lips come later and cover it.
    auto grow = m->add_group("grow_group", "middle");
    // An invisible circle of radius 1 gives the group a child even while nothing else is in it.
    auto holder = engine::Circle::make(1);
    holder->alpha = 0;
    grow->insert(holder);
    m->items["grow_group_holder"] = holder;
    grow->mask = engine::Mask{.image = std::string(kMouthFolder) + "c_mouth_2_mask.png"};
    put("gums_front", "c_mouth_22.png", middle);
    for (int n = 1; n <= static_cast<int>(kTeeth.size()); ++n) {
        auto t = new_tooth(n);
        middle->insert(t);
        m->teeth["tooth_" + std::to_string(n)] = t;
    }
    put("lips", "c_mouth_3.png", front);
    m->set_teeth();
    // The teeth and the dirt are kept in the mouth's own containers, so they are released here.
    // Each piece of dirt has its transition cancelled before it is removed, so that none goes on
    // moving a removed object.
    m->on_destroy = [](lib_object::BaseObject& self) {
        auto& mouth = static_cast<Mouth&>(self);
        for (auto& [key, tooth] : mouth.teeth)
            if (tooth) tooth->destroy();
        mouth.teeth.clear();
        for (auto& d : mouth.dirt) {
            if (!d) continue;
            lib_object::cancel_transition_of(*d);
            d->remove_self();
        }
        mouth.dirt.clear();
        if (auto g = mouth.groups.find("grow_group"); g != mouth.groups.end() && g->second) g->second->mask.reset();
    };
    return m;
}

void Mouth::set_tooth(const std::string& key, const std::string& type) {
    if (auto it = teeth.find(key); it != teeth.end() && it->second) it->second->set_type(type);
}

void Mouth::set_teeth(const std::string& type) {
    for (auto& [key, tooth] : teeth)
        if (tooth) tooth->set_type(type);
}

// ---- the character rig

namespace {

// Places an object so that the centre of its bounds lies at (x, y) of its parent.
void pin_centre(engine::DisplayObject& o, double x, double y) {
    // A group is shifted by the centre of its children's bounds: with bounds from 0 to 20 across
    // and -5 to 15 down, the centre is (10, 5), so a pin at (100, 50) puts the group at (90, 45).
    // The shift takes no account of the group's own scale, so it holds for an unscaled one.
    // Anything else is simply anchored in its middle.
    if (o.is_group()) {
        engine::Bounds b = static_cast<engine::Group&>(o).children_bounds();
        const double cx = b.empty ? 0 : (b.xMin + b.xMax) / 2, cy = b.empty ? 0 : (b.yMin + b.yMax) / 2;
        o.x = x - cx;
        o.y = y - cy;
        return;
    }
    o.anchorX = o.anchorY = 0.5;
    o.x = x;
    o.y = y;
}

// Where the closed backpack's centre goes: 8 units left of the body's centre line and a distance below
// the body's top, then these corrections in this order.
struct BackpackCorrection {
    int id;
    std::optional<int> body_id;       // absent: every body
    std::optional<double> below_top;  // sets the distance below the body's top
    double dx = 0, dy = 0;            // then moves it (right, down)
};
// Several rows may match one character. A below_top replaces the distance set before it, while dx
// and dy add up, so a later row with a below_top wins over an earlier one.
const std::vector<BackpackCorrection>& backpack_corrections() {
    static const std::vector<BackpackCorrection> rows = {
        {7, std::nullopt, 60},
        {2, 3, 59, 2},
        {6, std::nullopt, 72},
        {6, 3, std::nullopt, 0, -3},
        {7, std::nullopt, std::nullopt, 2},
        {8, std::nullopt, std::nullopt, 0, -4},
    };
    return rows;
}
constexpr double kBackpackLeft = 8, kBackpackBelowTop = 67;

engine::Vec2 backpack_place(int id, int body_id, double body_height) {
    // For a body 200 high, id 2 with body 3 gives x = -8 + 2 = -6 and y = -200 + 59 = -141. Id 6
    // with body 3 matches two rows and gives x = -8 and y = -200 + 72 - 3 = -131.
    double x = -kBackpackLeft, below = kBackpackBelowTop, dy = 0;
    for (const auto& c : backpack_corrections()) {
        if (c.id != id || (c.body_id && *c.body_id != body_id)) continue;
        if (c.below_top) below = *c.below_top;
        x += c.dx;
        dy += c.dy;
    }
    return {x, -body_height + below + dy};
}

// Null before the globals exist or while they hold no sound service; play then stays silent.
sounds::Sounds* sound_service() { return game::has_globals() ? game::G().sounds.get() : nullptr; }

void play(const std::string& name) {
    if (auto* s = sound_service()) s->play_sound(name);
}

// The particle service finds emitters and types by these names, which are the same for each
// character, so tears and drool belong to one character at a time.
const char* const kTearLeft = "ML_E_TEAR_LEFT";
const char* const kTearRight = "ML_E_TEAR_RIGHT";
const char* const kTearType = "ML_P_TEAR";
const char* const kDroolEmitter = "RW_E1";
const char* const kDroolType = "RW_P1";

}  // namespace

engine::DisplayPtr Character::item(const std::string& name) const {
    auto it = items.find(name);
    return it == items.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Group> Character::group(const std::string& name) const {
    auto it = groups.find(name);
    return it == groups.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Group> Character::layer(const std::string& name) const {
    auto it = layers.find(name);
    return it == layers.end() ? nullptr : it->second;
}

engine::DisplayPtr Character::add_picture(const std::string& name, const Picture& p,
                                          const std::shared_ptr<engine::Group>& into) {
    auto img = engine::Image::make(engine_.resources(), folder_ + p.image, p.width, p.height);
    img->x = p.offset_x;
    img->y = p.offset_y;
    if (into) into->insert(img);
    // An earlier picture of the same name would lose its entry but stay in its group, so callers
    // check for it, or destroy it, before adding a name twice.
    items[name] = img;
    return img;
}

void Character::after(const std::string& timer, int ms, std::function<void(Character&)> fn) {
    // A name holds at most one timer: starting another under it cancels the one still waiting.
    cancel_timer(timer);
    timers[timer] = owner.timer(ms, [this, timer, fn = std::move(fn)](const engine::TimerEvent& ev) {
        // The finished timer drops its entry before fn runs, so fn can start a new one under the
        // same name, as the blinking and waving loops do. The comparison with the event's source
        // keeps an entry that already belongs to a newer timer.
        if (auto it = timers.find(timer); it != timers.end() && it->second == ev.source) timers.erase(it);
        fn(*this);
    });
}

std::shared_ptr<Character> new_character(const CharacterOptions& options) {
    if (!options.id) {
        say("new_character: no id");
        return nullptr;
    }
    const CharacterRecord* rec = get_patient_data(*options.id);
    if (!rec) {
        say("new_character: no character " + std::to_string(*options.id));
        return nullptr;
    }
    auto& e = game::G().engine;
    auto c = std::shared_ptr<Character>(new Character(e));
    c->params = options;
    c->id = *options.id;
    // The other methods read the record through this pointer, so the record must outlive the
    // character.
    c->record_ = rec;
    c->data = *rec;
    auto back = c->add_layer("back");
    auto front = c->add_layer("front");

    const auto& bodies = rec->body.image;
    size_t body_index = 0;
    // body_id counts from 1, and an absent or unfit one falls back to the first body. With three
    // bodies, 3 picks index 2, while 0 and 4 pick index 0 and leave body_id at 1.
    if (options.body_id && *options.body_id >= 1 && static_cast<size_t>(*options.body_id) <= bodies.size())
        body_index = static_cast<size_t>(*options.body_id - 1);
    c->body_id = static_cast<int>(body_index) + 1;
    c->folder_ = "images/characters/char_" + std::to_string(c->id) + "/";
    say("Creating character " + std::to_string(c->id) + " with body " + std::to_string(c->body_id));

    const double bh = rec->body.height;
    auto body = engine::Image::make(e.resources(), c->folder_ + (bodies.empty() ? "" : bodies[body_index]),
                                    rec->body.width, bh);
    // The body hangs from its top edge at -bh, so its bottom lies at y = 0 and the character
    // stands on its own origin. A body 200 high spans -200 to 0, and the head and arms are placed
    // from that top.
    body->anchorX = 0.5;
    body->anchorY = 0;
    body->y = -bh;
    front->insert(body);
    c->items["body"] = body;

    auto head_group = c->add_group("head_1_group", "back");
    head_group->anchorChildren = true;
    const Head& h1 = rec->head_1;
    auto head = engine::Image::make(e.resources(), c->folder_ + h1.image, h1.width, h1.height);
    head_group->insert(head);
    c->items["head_1"] = head;
    // Anchored at the bottom centre, the head group is placed by its lower middle, measured from
    // the top of the body, so pictures of different heights meet the body at the same point.
    head_group->anchorX = 0.5;
    head_group->anchorY = 1;
    head_group->x = h1.offset_x;
    head_group->y = -bh + h1.offset_y;

    // The handler takes a plain pointer: a shared one, kept by a picture inside the character,
    // would keep the character alive through its own child.
    c->add_picture("eyes_1", rec->eyes_1, head_group)
        ->add_touch(c->owner.bind([self = c.get()](engine::TouchEvent& ev) { return self->on_eyes_touch(ev); }));
    if (rec->mouth_1) c->add_picture("mouth_1", *rec->mouth_1, head_group);
    // The open head is built when the mouth first opens, and drawn in that frame: its picture, the largest of
    // it, is decoded meanwhile.
    if (rec->head_2) e.resources()->preload(c->folder_ + rec->head_2->image);

    auto place_arm = [&](const char* name, const Arm& arm, const char* default_ref) {
        auto img = engine::Image::make(e.resources(), c->folder_ + arm.image, arm.width, arm.height);
        // The record's own reference point, when it has one, overrides the default corner. By
        // default an arm is placed by its inner upper corner: the right one for the left arm and
        // the left one for the right arm.
        img->set_reference_point(default_ref);
        if (!arm.ref.empty()) img->set_reference_point(arm.ref);
        img->x = arm.offset_x;
        img->y = -bh + arm.offset_y;
        (arm.group == "back" ? back : front)->insert(img);
        c->items[name] = img;
    };
    if (rec->arm_left) place_arm("arm_left", *rec->arm_left, "TopRight");
    if (rec->arm_right) place_arm("arm_right", *rec->arm_right, "TopLeft");

    if (options.controls) c->build_debug_panel();

    c->set_scale(rec->scale);
    // Opening once builds the second head, and closing hides it again, so the character starts
    // with its mouth shut. Methods that need mouth_2 or the eyeballs can count on them from here
    // on if the record has them.
    c->open_mouth(true);
    c->open_mouth(false);

    c->on_destroy = [](lib_object::BaseObject& self) {
        auto& ch = static_cast<Character&>(self);
        auto& particles = ch.engine_.service<engine::Particles>();
        particles.cleanUp();
        particles.startAutoUpdate();
        ch.dialog_reference.reset();
    };
    return c;
}

void Character::build_open_head() {
    const CharacterRecord& rec = *record_;
    if (!rec.head_2) return;
    const double bh = rec.body.height;
    auto g = add_group("head_2_group", "back");
    // Arms may already be in layer back by now; without this the open head would be drawn over
    // them, unlike the closed one, which was inserted first.
    g->to_back();
    g->anchorChildren = true;
    auto head = engine::Image::make(engine_.resources(), folder_ + rec.head_2->image, rec.head_2->width,
                                    rec.head_2->height);
    g->insert(head);
    items["head_2"] = head;
    g->anchorX = 0.5;
    g->anchorY = 1;
    g->x = rec.head_2->offset_x;
    g->y = -bh + rec.head_2->offset_y;

    if (rec.eyes_2) {
        add_picture("eyes_2", *rec.eyes_2, g)->add_touch(owner.bind([this](engine::TouchEvent& ev) {
            return on_eyes_touch(ev);
        }));
        const Picture& e2 = *rec.eyes_2;
        for (const auto& [name, ball] : {std::pair{"eyeball_left", rec.eyeball_left},
                                         std::pair{"eyeball_right", rec.eyeball_right}}) {
            if (!ball) continue;
            // The forced mode makes the eyeball listen to frames from the start, though it has no
            // target yet, so look_at only has to set one. The white's radius and the pupil's reach
            // are the same size, which lets the pupil's centre go as far as the edge of the white.
            auto eye = eyes::new_eye({.center_x = ball->center_x,
                                      .center_y = ball->center_y,
                                      .white_size = ball->size,
                                      .stroke = 0,
                                      .black_image = folder_ + ball->image,
                                      .black_width = ball->width,
                                      .black_height = ball->height,
                                      .force_target_mode = true,
                                      .follow_distance = ball->size});
            if (!eye) continue;
            pin_centre(*eye, e2.offset_x + ball->offset_x, e2.offset_y + ball->offset_y);
            g->insert(eye);
            items[name] = eye;
        }
    }
    const Place m2 = rec.mouth_2.value_or(Place{});
    auto mouth = new_mouth();
    pin_centre(*mouth, m2.offset_x, m2.offset_y);
    g->insert(mouth);
    items["mouth_2"] = mouth;
    // The smile takes the same place as the mouth rig; open_mouth shows one of the two.
    auto smile = engine::Image::make(engine_.resources(), std::string(kMouthFolder) + "mouth_open.png", 58, 30);
    smile->x = m2.offset_x;
    smile->y = m2.offset_y;
    g->insert(smile);
    items["mouth_smile"] = smile;
}

void Character::open_mouth(bool open, const std::string& kind) {
    // Without a second head there is nothing to switch to, so the closed head stays visible
    // whatever is asked.
    if (!record_->head_2) return;
    auto g1 = group("head_1_group");
    if (open) {
        // The test for the group keeps the head from being built twice. Later openings change only
        // which group, and which of its two mouths, is visible.
        if (!group("head_2_group")) build_open_head();
        auto g2 = group("head_2_group");
        if (g1) g1->isVisible = false;
        if (g2) g2->isVisible = true;
        const bool smile = kind == "smile";
        if (auto m = item("mouth_2")) m->isVisible = !smile;
        if (auto m = item("mouth_smile")) m->isVisible = smile;
    } else {
        if (g1) g1->isVisible = true;
        if (auto g2 = group("head_2_group")) g2->isVisible = false;
    }
}

void Character::look_at(const engine::DisplayPtr& target) {
    for (const char* name : {"eyeball_left", "eyeball_right"}) {
        auto eye = std::dynamic_pointer_cast<eyes::Eye>(item(name));
        if (!eye) continue;
        // Set directly rather than through swap_target, since the eyeballs already listen to
        // frames. With a null target on_frame leaves early, so the return to rest started here is
        // not cancelled by the next frame.
        eye->target = target;
        if (!target) eye->center_eye();
    }
}

void Character::mouth_expression(const std::string& word) {
    static const std::map<std::string, std::optional<Picture> CharacterRecord::*> kMouths = {
        {"smile", &CharacterRecord::mouth_1_smile},
        {"sad", &CharacterRecord::mouth_1_sad},
        {"semisad", &CharacterRecord::mouth_1_semisad},
    };
    if (!record_->mouth_1) return;
    auto named = kMouths.find(word);
    // A known word whose picture the record lacks leaves the face as it was, an open mouth
    // included. An unknown word, such as "normal", goes on and ends with the plain mouth.
    if (named != kMouths.end() && !(record_->*(named->second))) return;
    open_mouth(false);
    if (auto m = item("mouth_1")) m->isVisible = false;
    for (const auto& [w, field] : kMouths)
        if (auto m = item("mouth_1_" + w)) m->isVisible = false;
    if (named == kMouths.end()) {
        if (auto m = item("mouth_1")) m->isVisible = true;
        return;
    }
    const std::string name = "mouth_1_" + word;
    // An expression's picture is made at its first use and afterwards only shown or hidden.
    if (auto m = item(name)) {
        m->isVisible = true;
    } else {
        add_picture(name, *(record_->*(named->second)), group("head_1_group"));
    }
}

void Character::open_eyes(std::optional<bool> open) {
    // Only an explicit false plays the sound; an absent value shuts the eyes silently.
    if (open && !*open) play("blink_eye");
    const bool o = open.value_or(false);
    auto g1 = group("head_1_group");
    auto g2 = group("head_2_group");
    // The shut picture is made the first time the eyes close. Opening eyes that have never been
    // shut finds no picture and makes none.
    auto show_shut = [&](const char* name, const Picture& pic, const std::shared_ptr<engine::Group>& into) {
        if (auto shut = item(name)) {
            shut->isVisible = !o;
        } else if (!o) {
            add_picture(name, pic, into);
        }
    };
    // Only the visible head is changed; the other keeps the eyes it had when it was last shown.
    if (g1 && g1->isVisible) {
        if (auto e = item("eyes_1")) e->isVisible = o;
        show_shut("eyes_1_closed", record_->eyes_1_closed, g1);
    } else if (g2 && g2->isVisible) {
        for (const char* name : {"eyes_2", "eyeball_left", "eyeball_right"})
            if (auto e = item(name)) e->isVisible = o;
        if (record_->eyes_2_closed) show_shut("eyes_2_closed", *record_->eyes_2_closed, g2);
    }
}

void Character::blink_eyes(int time, std::function<void()> callback) {
    auto eyes1 = item("eyes_1");
    // The end of an earlier blink would open the eyes in the middle of this one, so its timer goes
    // first. The timer is kept on the eyes_1 picture, where start_blinking can find and cancel it
    // too.
    if (eyes1) lib_object::cancel_timer_of(*eyes1);
    open_eyes(false);
    auto h = owner.timer(time, [this, callback = std::move(callback)](const engine::TimerEvent&) {
        if (auto e1 = item("eyes_1")) lib_object::keep_timer(*e1, "timer", {});
        open_eyes(true);
        if (callback) callback();
    });
    if (eyes1) lib_object::keep_timer(*eyes1, "timer", h);
}

void Character::start_blinking(std::optional<bool> on, int min, int max) {
    cancel_timer("blink_timer");
    // An explicit false also cancels a blink under way, and with it the reopening, so the caller
    // sets the eyes itself, as on_eyes_touch does. An absent value ends only the schedule and lets
    // a running blink finish.
    if (on && !*on)
        if (auto eyes1 = item("eyes_1")) lib_object::cancel_timer_of(*eyes1);
    if (!on.value_or(false)) return;
    // Each round draws a fresh delay between min and max, blinks for 200 ms and plans the next
    // round with the same limits. Because a round is one named timer, cancelling "blink_timer"
    // ends the whole loop.
    after("blink_timer", engine_.random().range(min, max), [min, max](Character& c) {
        c.blink_eyes(200);
        c.start_blinking(true, min, max);
    });
}

bool Character::on_eyes_touch(engine::TouchEvent& ev) {
    auto eyes = ev.target.lock();
    auto& input = engine_.input();
    if (ev.phase == "began") {
        // With the focus on the eyes, the end of the touch still arrives here when the finger has
        // slid off them, so they do not stay shut.
        input.set_focus(eyes);
        if (timers.count("blink_timer")) {
            // Read when the touch ends: the blinking is stopped for as long as the eyes are held
            // and then taken up again.
            was_blinking = true;
            start_blinking(false);
        }
        eyes_touch_time = ev.time;
        open_eyes(false);
        return true;
    }
    if (!eyes || input.focus() != eyes || ev.phase == "moved") return true;
    if (ev.phase != "ended" && ev.phase != "cancelled") return true;
    input.set_focus(nullptr);
    cancel_timer("blinking_timer");
    const int64_t lasted = ev.time - eyes_touch_time;
    // The eyes stay shut for at least 200 ms, however brief the tap: a touch of 50 ms waits
    // another 150, and one of 350 ms opens them at once.
    const int wait = lasted >= 200 ? 0 : static_cast<int>(200 - lasted);
    after("blinking_timer", wait, [](Character& c) {
        c.open_eyes(true);
        if (c.was_blinking) c.start_blinking(true);
        // A second blink follows 200 ms after the opening. It can reuse the name "blinking_timer"
        // because after has already dropped the finished entry.
        c.after("blinking_timer", 200, [](Character& c2) { c2.blink_eyes(200); });
    });
    return true;
}

void Character::tremble(bool on, int time) {
    auto g1 = group("head_1_group");
    auto g2 = group("head_2_group");
    const bool closed_head = g1 && g1->isVisible;
    if (!closed_head && !(g2 && g2->isVisible)) return;
    // The picture is chosen by the head that shows now, so trembling has to be stopped while the
    // same head is visible as when it began.
    const char* name = closed_head ? "eyes_1_closed" : "eyes_2_closed";
    if (on) {
        // The eyes are shut first because open_eyes makes the shut picture if it does not exist
        // yet, and that picture is what bounces.
        open_eyes(false);
        if (auto shut = item(name))
            ui_effects::bounce(shut, {.name = "transition", .times = {time, time}, .scales = {1.05, 1}, .x_fixed = true,
                                      .loop = true});
        return;
    }
    if (auto shut = item(name)) ui_effects::bounce(shut, {.name = "transition", .action = "stop"});
    open_eyes(true);
}

void Character::set_pos(std::optional<double> nx, std::optional<double> ny) {
    if (nx) x = *nx;
    if (ny) y = *ny;
}

void Character::lay(bool lying) {
    // Lying down leaves the head alone in view; the hidden parts keep their places and come back
    // with false.
    laying_down = lying;
    for (const char* name : {"body", "arm_left", "arm_right"})
        if (auto o = item(name)) o->isVisible = !lying;
}

void Character::wave(std::optional<int> loops) {
    auto arm = item("arm_left");
    if (!arm || !record_->arm_left) {
        say("wave: no left arm");
        return;
    }
    // The parameters are given only while the arm has none, so once they are set a different loops
    // value no longer changes them.
    if (!ui_effects::shake_params(*arm)) {
        const Arm& a = *record_->arm_left;
        ui_effects::add_shake_effect(arm, {.name = "transition",
                                           .angle = a.shake_angle,
                                           .time_min = 500,
                                           .loops = loops.value_or(2),
                                           .xReference_offset = a.shake_offset_x,
                                           .yReference_offset = a.shake_offset_y});
    }
    // A wave under way is left to finish; starting again would run two shakes on one arm.
    if (lib_object::transition_of(*arm, "transition")) return;
    ui_effects::start_shake(arm);
}

void Character::start_waving(bool on, int min, int max) {
    cancel_timer("wave_timer");
    if (!on) return;
    // Works like start_blinking: one named timer waits a random time, waves and plans the next
    // round, until a call with false cancels it.
    after("wave_timer", engine_.random().range(min, max), [min, max](Character& c) {
        c.wave();
        c.start_waving(true, min, max);
    });
}

void Character::shake_head(std::optional<int> loops, std::function<void()> callback, bool silent) {
    auto g1 = group("head_1_group");
    if (!g1) return;
    // Here the callback is renewed on each call, even when a shake is already running and the call
    // then starts neither motion nor sound. An empty callback therefore clears the one left by an
    // earlier call.
    if (auto* p = ui_effects::shake_params(*g1)) {
        p->callback = std::move(callback);
    } else {
        ui_effects::add_shake_effect(g1, {.name = "transition",
                                          .angle = 5,
                                          .time_min = 500,
                                          .loops = loops.value_or(2),
                                          .xReference_offset = record_->head_1.shake_offset_x,
                                          .yReference_offset = record_->head_1.shake_offset_y,
                                          .callback = std::move(callback)});
    }
    if (lib_object::transition_of(*g1, "transition")) return;
    if (!silent) play("no");
    ui_effects::start_shake(g1);
}

void Character::mute(bool flag) {
    // False puts the touch listener on and true takes it off, and the stored id keeps a repeated
    // call from adding a second one. A touch brings the dialog up only if it is not already
    // showing, and needs both of its functions set.
    if (!flag) {
        if (touch_listener_) return;
        touch_listener_ = add_touch(owner.bind([this](engine::TouchEvent& ev) {
            if (ev.phase == "began" && dialog_reference) {
                const auto& d = *dialog_reference;
                if (d.isVisible && d.show && !d.isVisible()) d.show(true);
            }
            return true;
        }));
        return;
    }
    if (touch_listener_) remove_touch(touch_listener_);
    touch_listener_ = 0;
}

// ---- props

void Character::add_needle_mark() {
    auto arm = item("arm_right");
    if (!arm) {
        say("add_needle_mark: no right arm");
        return;
    }
    const Place inf = record_->infusion.value_or(Place{});
    // A repeated call replaces the mark instead of stacking another on it.
    destroy_item("infusion_mark");
    auto mark = engine::Image::make(engine_.resources(), "images/characters/red_sign.png", 11, 15);
    // The arm is pinned at its top-left corner, so its position is that corner.
    mark->x = arm->x + inf.offset_x;
    mark->y = arm->y + inf.offset_y;
    layer("front")->insert(mark);
    items["infusion_mark"] = mark;
}

void Character::add_hand_bandage(const std::string& color) {
    // The mark gives the plaster its place, so add_needle_mark has to come first.
    auto mark = item("infusion_mark");
    if (!mark) {
        say("add_hand_bandage: no needle mark");
        return;
    }
    // Earlier plasters stay on the arm beneath the new one; the item names the newest.
    auto plaster = engine::Image::make(engine_.resources(), "images/5_infection/gaze_" + color + ".png", 29, 41);
    // At this scale the 29 by 41 picture measures 11.6 by 16.4, just over the 11 by 15 of the mark
    // beneath it.
    plaster->xScale = plaster->yScale = 0.4;
    plaster->rotation = -20;
    plaster->x = mark->x;
    plaster->y = mark->y;
    layer("front")->insert(plaster);
    items["plaster"] = plaster;
}

void Character::add_backpack() {
    const engine::Vec2 at = backpack_place(id, body_id, record_->body.height);
    auto front = layer("front");
    // Both bags share one place and the closed one is inserted last, so it covers the open one
    // while both are visible.
    for (const auto& [name, file] : {std::pair{"backpack_o", "bag_2.png"}, std::pair{"backpack_c", "bag_1.png"}}) {
        destroy_item(name);
        auto bag = engine::Image::make(engine_.resources(), std::string("images/characters/") + file, 103, 123);
        bag->x = at.x;
        bag->y = at.y;
        front->insert(bag);
        items[name] = bag;
    }
}

void Character::add_head_bandage() {
    if (!record_->bandage) {
        say("add_head_bandage: no bandage");
        return;
    }
    const Picture& b = *record_->bandage;
    destroy_item("head_bandage");
    auto img = engine::Image::make(engine_.resources(), "images/2_brain/3_step/" + b.image, b.width, b.height);
    img->x = b.offset_x;
    img->y = b.offset_y;
    // As part of the closed head's group the bandage moves with that head, and it is hidden
    // whenever the open head shows.
    group("head_1_group")->insert(img);
    items["head_bandage"] = img;
}

// ---- tears and drool

void Character::init_particles() {
    say("init_particles ");
    auto& p = engine_.service<engine::Particles>();
    const std::string drop = std::string(kMouthFolder) + "c_mouth_waterdrop.png";
    const engine::ParticleTypeSettings tear{
        .imagePath = drop,
        .imageWidth = 18,
        .imageHeight = -32,  // drawn upside down
        .velocityStart = 150,
        .velocityVariation = 200,
        .directionVariation = 5,
        .alphaStart = 1,
        .fadeInSpeed = 1,
        .fadeOutSpeed = 1,
        .fadeOutDelay = 300,
        .scaleStart = 0.1,
        .scaleVariation = 0.5,
        .scaleInSpeed = 2,
        .weight = 0.75,
        .autoOrientation = true,
        .emissionShape = 0,
        .emissionRadius = 5,
        .killOutsideScreen = true,
        .lifeTime = 1000,
        .group = std::static_pointer_cast<engine::Group>(shared_from_this()),
    };
    p.newParticleType(kTearType, tear);
    // The two tear emitters differ only in name and in their mirrored directions, -60 and 60. They
    // are made at 0, 0 and get their places in cry.
    for (const auto& [name, direction] : {std::pair{kTearLeft, -60.0}, std::pair{kTearRight, 60.0}}) {
        p.newEmitter(name, 0, 0, direction, false, true);
        p.attachParticleType(name, kTearType, 5, 1000, 0);
    }

    const engine::ParticleTypeSettings drool{
        .imagePath = drop,
        .imageWidth = 18,
        .imageHeight = 32,
        .velocityStart = 0,
        .velocityVariation = 50,
        .directionVariation = 10,
        .alphaStart = 0.5,
        .alphaVariation = 1.6,
        .fadeInSpeed = 1,
        .fadeOutSpeed = 1,
        .fadeOutDelay = 1000,
        .scaleStart = 0.1,
        .scaleVariation = 0.5,
        .scaleInSpeed = 2,
        .weight = 0.75,
        .autoOrientation = false,
        .emissionShape = 1,
        .emissionRadius = 0,
        .emissionLineLength = 2,
        .killOutsideScreen = true,
        .lifeTime = 2000,
    };
    p.newParticleType(kDroolType, drool);
    auto emitter = p.newEmitter(kDroolEmitter, 0, 0, 0, false, true);
    p.attachParticleType(kDroolEmitter, kDroolType, 3, 9999, 0);
    auto front = layer("front");
    if (auto mouth = item("mouth_2"); mouth && front) {
        // The mouth rig's right end, carried from the open-mouth head into layer front.
        engine::Bounds b = mouth->parent_bounds();
        const double cy = (b.yMin + b.yMax) / 2;
        engine::Vec2 end = mouth->parent()->local_to_content({b.xMax, cy});
        engine::Vec2 local = front->content_to_local(end);
        emitter->x = local.x - 18;
        emitter->y = local.y + 17;
    }
    // The drool emitter is only placed here; unlike the tears, which cry starts, it is left for a
    // caller to start.
    if (front) front->insert(emitter);
}

void Character::destroy_particles() {
    auto& p = engine_.service<engine::Particles>();
    // Particles are cleared by their emitter's name, so this happens while the emitter still
    // exists; each type goes after the emitters that use it.
    for (const char* name : {kTearLeft, kTearRight}) {
        p.clearParticles(name);
        p.deleteEmitter(name);
    }
    p.deleteParticleType(kTearType);
    p.clearParticles(kDroolEmitter);
    p.deleteEmitter(kDroolEmitter);
    p.deleteParticleType(kDroolType);
}

void Character::cry(bool on, bool clear) {
    auto& p = engine_.service<engine::Particles>();
    // Both calls begin by ending the earlier crying, so a repeated cry(true) does not pile up
    // emitters or sounds. Without clear, drops already falling live out their time.
    for (const char* name : {kTearLeft, kTearRight}) {
        if (!p.getEmitter(name)) continue;
        if (p.emitterIsActive(name)) p.stopEmitter(name);
        if (clear) p.clearParticles(name);
    }
    cancel_sound();
    if (!on) return;
    say("move emitters");
    init_particles();
    auto g1 = group("head_1_group");
    const Picture& e1 = record_->eyes_1;
    for (const auto& [name, side] : {std::pair{kTearLeft, -1.0}, std::pair{kTearRight, 1.0}}) {
        auto emitter = p.getEmitter(name);
        if (!emitter) continue;
        // The tears start at the outer edges of the closed head's eyes, a quarter of their height
        // below the middle. Eyes 80 by 40 at (4, -60) give x = -36 and x = 44, both at y = -50.
        emitter->x = e1.offset_x + side * e1.width / 2;
        emitter->y = e1.offset_y + e1.height / 4;
        // Inside the head's group the eye offsets apply as they are, and the tears' source follows
        // the head when it shakes.
        if (g1) g1->insert(emitter);
        p.startEmitter(name);
    }
    play_sound("cry_" + record_->sex);
}

// ---- debug panel

void Character::build_debug_panel() {
    auto front = layer("front");
    auto head = group("head_1_group");
    if (!front || !head) return;
    using Action = void (*)(Character&);
    // A null label leaves a gap in the grid; a label with a null action gives a button that does
    // nothing. The actions are plain function pointers, so their lambdas can capture nothing and
    // get the character as an argument.
    struct Key {
        const char* label;
        Action action;
    };
    const std::array<std::array<Key, 7>, 3> rows{{
        {{{"mo", [](Character& c) { c.open_mouth(true); }},
          {"mc", [](Character& c) { c.open_mouth(false); }},
          {"ec", [](Character& c) { c.open_eyes(false); }},
          {"eo", [](Character& c) { c.open_eyes(true); }},
          {"b", [](Character& c) { c.blink_eyes(); }},
          {"sy", [](Character& c) { c.mouth_expression("smile"); }},
          {"sn", [](Character& c) { c.mouth_expression("normal"); }}}},
        // Measles and broken arms are not part of this rig: those six buttons do nothing.
        {{{"my", nullptr},
          {"mn", nullptr},
          {"lb", nullptr},
          {"ln", nullptr},
          {"rb", nullptr},
          {"rn", nullptr},
          {"ld", [](Character& c) { c.lay(!c.laying_down); }}}},
        {{{"w", [](Character& c) { c.wave(); }},
          {"sh", [](Character& c) { c.shake_head(); }},
          {"c", [](Character& c) { c.cry(true); }},
          {nullptr, nullptr},
          {nullptr, nullptr},
          {nullptr, nullptr},
          {nullptr, nullptr}}},
    }};
    constexpr std::array<double, 7> kLefts{-150, -110, -70, -30, 10, 50, 90};
    constexpr double kSize = 40;
    // The grid begins one head height above the origin and grows downwards. Buttons are placed by
    // their centres, hence the added half size: the third key of the second row goes to x = -70 +
    // 20 = -50 and y = top + 40 + 20.
    const double top = -head->get_height();
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t k = 0; k < rows[r].size(); ++k) {
            const Key key = rows[r][k];
            if (!key.label) continue;
            auto button = engine::Button::make(
                engine_, {.id = std::string("debug_") + key.label,
                          .x = kLefts[k] + kSize / 2,
                          .y = top + static_cast<double>(r) * kSize + kSize / 2,
                          .width = kSize,
                          .height = kSize,
                          .label = key.label,
                          .onRelease = owner.bind([this, action = key.action](const engine::ButtonEvent&) {
                              if (action) action(*this);
                          })});
            front->insert(button);
            items[button->id] = button;
        }
    }
}

}  // namespace game::lib_characters
