/*
 * Sets up the patient, the masked louse and the magnifying glass, then runs the stage as a chain
 * of callbacks. glass_touch drags the glass until it covers louse_pos or is let go. release_glass
 * then glides it home or, once glass_state.in_position is set, ends the dragging and glides it to
 * the louse. The end of that glide calls found, which raises the louse and then calls win. The
 * methods find their objects by name in items and groups, so the keys used in build must match the
 * later lookups.
 */
#include "game/stages/game_lice_1.hpp"

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/media/image_sheet.hpp"
#include "engine/particles/particles.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"
#include "game/images/sheet_modules.hpp"

namespace game::game_lice_1 {

namespace {

constexpr double kMiddleLine = 240;  // content half-height

engine::Engine& eng() { return game::G().engine; }

using sounds::sfx;

}  // namespace

engine::DisplayPtr Game::part(const std::string& name) const {
    auto it = items.find(name);
    return it == items.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Sprite> Game::louse() const {
    return std::dynamic_pointer_cast<engine::Sprite>(part("louse"));
}

std::shared_ptr<engine::Group> Game::masking_group() const {
    auto it = groups.find("masking_group");
    return it == groups.end() ? nullptr : it->second;
}

engine::Vec2 Game::glass_home() const {
    // The result is used as front-layer coordinates without conversion, both in build and for the
    // glide home. With the table at y 400 the glass rests at (168, 270); without a table the
    // screen bottom takes its place.
    auto table = part("table");
    return {168, (table ? table->y : stage_template::measures().bottom) - 130};
}

engine::Vec2 Game::head_centre() const {
    if (patient) {
        if (auto it = patient->items.find("head_1"); it != patient->items.end()) {
            // The bounds are in content coordinates and depend on the patient's place and scale,
            // so build positions the patient before calling this, and callers convert the result
            // for the front layer.
            const engine::Bounds b = it->second->content_bounds();
            return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
        }
    }
    const auto m = stage_template::measures();
    return {m.center_x, m.center_y};
}

void Game::build() {
    const auto m = stage_template::measures();
    const int id = patient ? patient->id : 1;
    if (patient) {
        patient->x = m.center_x;
        patient->y = utils::calcY(id == 2 || id == 3 || id == 6 ? 500 : 460);
        patient->set_scale(0.8);
        patient->mouth_expression("sad");
        const std::string& hair = patient->record().hair_color;
        // An empty colour is stored as no value, which lets the next stage use its default. Either
        // way a colour left from an earlier patient is replaced.
        visit.patient_hair_color = hair.empty() ? std::nullopt : std::optional<std::string>(hair);
    } else {
        visit.patient_hair_color.reset();
    }

    auto front = layer("front");
    const engine::Vec2 head = head_centre();
    // The hiding place lies 50 right of the head's centre and 135 above it, or 150 for id 7. A
    // head centre at (240, 300) gives (290, 165) before conversion.
    const engine::Vec2 group_at =
        front ? front->content_to_local({head.x + 50, head.y - (id == 7 ? 150 : 135)})
              : engine::Vec2{head.x + 50, head.y - (id == 7 ? 150 : 135)};
    auto masking = add_group("masking_group", "front");
    masking->name = "masking_group";
    masking->x = group_at.x;
    masking->y = group_at.y;

    auto sheet = engine::ImageSheet::make(eng().resources(), config().image_folder() + "louse/sprite/louse_louse.png",
                                          images::getSpriteSheetData("images.4_lice.louse.sprite.louse_louse"));
    auto seq = images::getAnimationSequences("images.4_lice.louse.sprite.jump");
    std::vector<engine::SequenceData> sequences = seq.list;
    for (auto& [name, s] : seq.keyed) sequences.push_back(s);
    auto bug = engine::Sprite::make(eng(), sheet, sequences);
    bug->name = "louse";
    masking->insert(bug);
    items["louse"] = bug;
    masking->rotation = 10;
    bug->setSequence("jump");
    bug->play();
    // The mask below belongs to the group and not to the louse, so the louse moves relative to it
    // when found changes this y.
    bug->y = kLouseHidden;

    apply_mask(*masking, "bug_mask");
    if (masking->mask) {
        masking->mask->xScale = 0.55;
        masking->mask->yScale = 1;
    }

    const engine::Vec2 home = glass_home();
    auto shade = engine::Image::make(eng().resources(), "images/1_respiration/shadow.png", 59, 33);
    shade->name = "shadow";
    shade->x = home.x;
    shade->y = home.y + 45;
    shade->xScale = 4;
    auto glass = engine::Image::make(eng().resources(), config().image_folder() + "magnifying_glass.png", 219, 102);
    glass->name = "m_glass";
    glass->x = home.x;
    glass->y = home.y;
    if (front) {
        front->insert(shade);
        front->insert(glass);
    }
    items["shadow"] = shade;
    items["m_glass"] = glass;
    glass_listener_ = glass->add_touch(owner.bind([this](engine::TouchEvent& ev) { return glass_touch(ev); }));

    // Measured once, after the group's position and tilt and the louse's y are set. The hit test
    // and the last glide both rely on this point, so measuring it earlier would shift both.
    louse_pos = bug->local_to_content({0, 0});

    timers["w8_particle"] = owner.timer(300, [this](const engine::TimerEvent&) { start_fleas(); });
}

void Game::start_fleas() {
    auto& p = eng().service<engine::Particles>();
    // The fleas' draw area is 370 less than this y in height: a patient at 460 leaves 90.
    const double patient_y = patient ? patient->y : stage_template::measures().bottom;
    const engine::ParticleTypeSettings t{
        .imagePath = config().image_folder() + "home_flea_particle.png",
        .imageWidth = 15,
        .imageHeight = 15,
        .velocityStart = 150,
        .velocityVariation = 20,
        .directionVariation = 30,
        .alphaStart = 1,
        .fadeOutSpeed = -0.75,
        .fadeOutDelay = 500,
        .scaleStart = 0.25,
        .scaleVariation = 0.25,
        .scaleMax = 1,
        .weight = 0.5,
        .rotationStart = 0,
        .emissionShape = 0,
        .killOutsideScreen = true,
        .lifeTime = 1000,
        .group = layer("middle"),
        .drawArea = engine::ParticleArea{0, 0, 600, patient_y - 370},
        .bounceY = true,
        .bounciness = 1,
    };

    const engine::Vec2 head = head_centre();
    auto front = layer("front");
    const engine::Vec2 at = front ? front->content_to_local({head.x + 20, head.y - 85}) : head;
    const struct {
        const char* type;
        const char* emitter;
        double direction;
    } fleas[] = {{"P_HOME_FLEA", "E_HOME_FLEA", 15}, {"P_HOME_FLEA1", "E_HOME_FLEA1", -15}};
    // Two emitters share one spot and the same settings but point to 15 and -15. Type and emitter
    // must exist before they are attached and started; an emitter that could not be made is
    // skipped.
    for (const auto& f : fleas) {
        p.newParticleType(f.type, t);
        auto emitter = p.newEmitter(f.emitter, 50, 50, f.direction, false, true);
        if (!emitter) continue;
        if (front) front->insert(emitter);
        emitter->x = at.x;
        emitter->y = at.y;
        p.attachParticleType(f.emitter, f.type, 2, 1000);
        p.startEmitter(f.emitter);
    }
}

bool Game::glass_touch(engine::TouchEvent& ev) {
    auto glass = m_glass();
    // Once the glass is placed, touches are swallowed without effect, including the end of the
    // drag that placed it.
    if (!glass || glass_state.in_position) return true;
    auto front = layer("front");
    const engine::Vec2 p = front ? front->content_to_local({ev.x, ev.y}) : engine::Vec2{ev.x, ev.y};
    if (ev.phase == "began") {
        eng().input().set_focus(glass);
        glass_state.focused = true;
        // The offset keeps the glass from jumping to the finger: a touch at x 180 on a glass at
        // 168 stores 12, and a move to 200 puts the glass at 188.
        glass_state.offset_x = p.x - glass->x;
        glass_state.offset_y = p.y - glass->y;
        // A glide home that is still running would pull against the finger.
        cancel_transition("gl_rt");
    } else if (ev.phase == "moved" && glass_state.focused) {
        if (auto s = shadow()) s->isVisible = false;
        glass->x = p.x - glass_state.offset_x;
        glass->y = p.y - glass_state.offset_y;
        const engine::Vec2 at = glass->local_to_content({0, 0});
        // Sideways it is the lens that must be within 40 of the louse; for the height the image's
        // own centre must be within 50. With the louse at x 290, the glass is in place for an x
        // between 350 and 430, ends excluded.
        const double lens_x = at.x - kLensOffset;
        if (louse_pos.x - 40 < lens_x && lens_x < louse_pos.x + 40 && louse_pos.y - 50 < at.y &&
            at.y < louse_pos.y + 50) {
            // Set before release_glass, which would otherwise send a glass below the middle line
            // back to the table.
            glass_state.in_position = true;
            debug_print("in place");
            release_glass();
        }
    } else if ((ev.phase == "ended" || ev.phase == "cancelled") && glass_state.focused) {
        release_glass();
    }
    return true;
}

void Game::release_glass() {
    auto glass = m_glass();
    if (!glass) return;
    eng().input().set_focus(nullptr);
    glass_state.focused = false;
    // Above the middle line the sideways position does not matter.
    if (glass->local_to_content({0, 0}).y < kMiddleLine) glass_state.in_position = true;
    if (!glass_state.in_position) {
        const engine::Vec2 home = glass_home();
        transitions["gl_rt"] = owner.to(glass, {.time = 500, .x = home.x, .y = home.y, .easing = "inSine",
                                                .on_complete = [this] {
                                                    if (auto s = shadow()) s->isVisible = true;
                                                }});
        return;
    }
    // The rest runs without the child, so the listener goes; its zeroed handle makes
    // glass_listening report false.
    if (glass_listener_) glass->remove_touch(glass_listener_);
    glass_listener_ = 0;
    sfx("fleas_transition");
    auto front = layer("front");
    // For a louse at (290, 165) the glass stops at (355, 110). The 55 upwards equals the louse's
    // rise from kLouseHidden to kLouseShown.
    const engine::Vec2 target{louse_pos.x + 65, louse_pos.y - 55};
    const engine::Vec2 local = front ? front->content_to_local(target) : target;
    transitions["gl_t1"] = owner.to(glass, {.time = 1000, .x = local.x, .y = local.y, .easing = "inSine",
                                            .on_complete = [this] { found(); }});
}

void Game::found() {
    sfx("fleas_trans_evil");
    auto bug = louse();
    if (!bug) return;
    transitions["show_louse"] =
        owner.to(bug, {.time = 1000, .y = kLouseShown, .easing = "inSine", .on_complete = [this] { win(); }});
}

}  // namespace game::game_lice_1
