/*
 * Runs the common life of a stage: a scene object that builds, shows, hides and destroys, and the
 * game object it owns with layers, patient, scoreboard, coins and navigation. Both are steered by
 * a StageConfig row held by reference or pointer, so a row has to outlive them. The factory hands
 * over the game object, setup has to run before create, and the Visit travels from stage to stage
 * through the buttons. Particles and physics are engine services shared between scenes, so the
 * order in which they are reset matters.
 */
#include "game/stages/stage_template.hpp"

#include <cmath>
#include <map>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/physics/physics.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/ui_effects.hpp"
#include "game/framework/utils.hpp"

namespace game::stage_template {

namespace {

using nlohmann::json;

constexpr const char* kSparkleType = "ShineEnd";
constexpr const char* kSparkleEmitter = "SparkleEmmiter";
constexpr double kFrameMs = 1000.0 / 30;
constexpr double kDrawScale = 30;  // content units per metre
constexpr double kDefaultGravityY = 9.8;

engine::Engine& eng() { return game::G().engine; }

engine::Particles& particles() { return eng().service<engine::Particles>(); }

using sounds::sfx;

// Yields a photo just when the record is an object with a non-empty image string and numeric width
// and height. A record with an image and a width of 80 but no height gives none, and so does a
// null record.
std::optional<lib_characters::Photo> photo_of(const json& record) {
    if (!record.is_object()) return std::nullopt;
    auto image = record.find("image"), w = record.find("width"), h = record.find("height");
    if (image == record.end() || !image->is_string() || image->get<std::string>().empty()) return std::nullopt;
    if (w == record.end() || !w->is_number() || h == record.end() || !h->is_number()) return std::nullopt;
    return lib_characters::Photo{image->get<std::string>(), w->get<double>(), h->get<double>()};
}

// The frame_delta marks by scene name, kept for the whole run as a stage module's would be.
struct FrameMarks {
    explicit FrameMarks(engine::Engine&) {}
    std::map<std::string, int64_t> marks;
};

std::shared_ptr<engine::Image> bottom_centred(const std::string& file, double w, double h) {
    const Measures m = measures();
    auto img = engine::Image::make(eng().resources(), file, w, h);
    img->anchorX = 0.5;
    img->anchorY = 1;
    img->x = m.center_x;
    img->y = m.bottom;
    return img;
}

}  // namespace

// The visible area can reach beyond the content area, and the screen origin is then negative. With
// an origin x of -20, left is -20, right is the content width plus 20 and width is the content
// width plus 40.
Measures measures() {
    const auto& s = eng().screen();
    Measures m;
    m.left = s.screenOriginX;
    m.right = engine::kContentWidth - s.screenOriginX;
    m.top = s.screenOriginY;
    m.bottom = engine::kContentHeight - s.screenOriginY;
    m.center_x = engine::kContentWidth / 2;
    m.center_y = engine::kContentHeight / 2;
    m.width = engine::kContentWidth - 2 * s.screenOriginX;
    m.height = engine::kContentHeight - 2 * s.screenOriginY;
    return m;
}

std::shared_ptr<engine::Image> picture(const std::string& file, double w, double h, const std::string& name) {
    auto img = engine::Image::make(game::G().engine.resources(), file, w, h);
    img->name = name;
    return img;
}

void debug_print(const StageConfig& config, const std::string& text) {
    if (!game::setting().debug.value_or(false)) return;
    const long secs = static_cast<long>(std::floor(eng().clock().wall_seconds()));
    // A row's own tag has to bring its opening bracket, as the closing one is added below. Without
    // a tag, scene abc at 12.7 seconds prints abc: (12): and the text.
    const std::string tag = config.debug_tag.empty() ? config.scene + ": (" : config.debug_tag;
    game::debug_raw(tag + std::to_string(secs) + "): " + text);
}

// Without restart the particles are removed and automatic updating is not started again here.
void reset_particles(bool restart) {
    auto& p = particles();
    p.cleanUp();
    if (restart) p.startAutoUpdate();
}

std::shared_ptr<engine::ParticleEmitter> init_end_particles(const StageConfig& config) {
    const engine::ParticleTypeSettings t{
        .imagePath = "images/4_lice/ui_particle_blink.png",
        .imageWidth = 20,
        .imageHeight = 20,
        .velocityStart = 130,
        .velocityVariation = 120,
        .directionVariation = 360,
        .fadeOutSpeed = 1.25,
        .fadeOutDelay = 600,
        .scaleStart = 0.6,
        .scaleVariation = 0.3,
        .scaleInSpeed = 0.05,
        .scaleMax = 3,
        .weight = 0,
        .rotationStart = 180,
        .emissionShape = 0,
        .emissionRadius = 200,
        .killOutsideScreen = !config.sparkle.keep_offscreen,
        .lifeTime = 2500,
        .blendMode = engine::BlendMode::Add,
    };
    auto& p = particles();
    p.newParticleType(kSparkleType, t);
    auto emitter =
        p.newEmitter(kSparkleEmitter, engine::kContentWidth / 2, engine::kContentHeight / 2, 180, false, false);
    p.attachParticleType(kSparkleEmitter, kSparkleType, config.sparkle.rate, 300, config.sparkle.delay);
    return emitter;
}

game::Patient new_patient_data() {
    auto& r = game::G().engine.random();
    const int id = r.range(1, 8);
    const int body_id = r.range(1, 4);
    return {.id = id, .body_id = body_id};
}

// ---- the game object

StageGame::StageGame() : BaseObject(game::G().engine) {}

// Keeps the address of config, not a copy, and create reads it, so this has to come first. Missing
// params become an empty JSON object. The cast in the hook holds because the hook is set on a
// StageGame.
void StageGame::setup(const StageConfig& config, std::function<bool()> is_loaded, std::any p, game::Visit v) {
    config_ = &config;
    visit = std::move(v);
    scene_name = config.scene;
    name = "stage_" + config.scene;
    is_loaded_ = std::move(is_loaded);
    params = p.has_value() ? std::move(p) : std::any(json::object());
    on_destroy = [](lib_object::BaseObject& o) { static_cast<StageGame&>(o).destroy_shared(); };
}

std::shared_ptr<engine::Group> StageGame::layer(const std::string& layer_name) const {
    auto it = layers.find(layer_name);
    return it == layers.end() ? nullptr : it->second;
}

// Layers come first because the later steps look them up by name. The interface comes last: it
// reads the patient's photo, and a photo that build() sets has to be there before the board is
// made.
void StageGame::create() {
    add_layers();
    create_backdrop();
    if (config().patient) add_patient();
    build();
    add_interface(layer("ui"));
}

void StageGame::create_backdrop() {
    if (!config().own_backdrop) add_backdrop();
}

void StageGame::add_layers(const std::vector<std::string>& names) {
    for (const auto& n : names) add_layer(n);
}

void StageGame::add_backdrop() {
    auto bg = bottom_centred("images/bg.png", 360, 672);
    bg->name = "bg";
    if (auto back = layer("back")) back->insert(bg);
    items["bg"] = bg;
    auto table = bottom_centred("images/table.png", 360, 150);
    table->name = "table";
    if (auto front = layer("front")) front->insert(table);
    items["table"] = table;
}

void StageGame::add_patient() {
    const PatientDefault def = config().patient.value_or(PatientDefault{});
    const auto& record = visit.patient;
    // Both numbers come from the same source, the visit's patient if there is one, so a body is
    // not mixed with another patient's id.
    const int id = record ? record->id : def.id;
    const int body_id = record ? record->body_id : def.body_id;
    patient = lib_characters::new_character({.id = id, .body_id = body_id});
    if (!patient) {
        debug_print("no patient " + std::to_string(id));
        return;
    }
    patient->name = "patient";
    items["patient"] = patient;
    patient->start_blinking(true);
    if (auto middle = layer("middle")) middle->insert(patient);
    else insert(patient);
}

// Writes stores the patient's photo in the visit, which the buttons pass on, so that a later stage
// with Reads can find it. Own keeps what the stage put into board_photo beforehand. Whatever the
// rule, an empty result falls back to the default photo.
void StageGame::resolve_board_photo() {
    switch (config().photo) {
        case PhotoRule::Writes:
            if (patient && patient->record().photo) {
                board_photo = patient->record().photo;
                visit.patient_image = {
                    {"image", board_photo->image}, {"width", board_photo->width}, {"height", board_photo->height}};
            }
            break;
        case PhotoRule::Reads:
            board_photo = photo_of(visit.patient_image);
            break;
        case PhotoRule::Own:
            break;
    }
    if (!board_photo) board_photo = kDefaultPhoto;
}

void StageGame::add_interface(const std::shared_ptr<engine::Group>& into) {
    engine::Group& parent = into ? *into : static_cast<engine::Group&>(*this);
    resolve_board_photo();

    // The scoreboard and the navigation are this object's own and end with it, so their hooks may use it.
    scoreboard = lib_interface::new_scoreboard(lib_interface::ScoreboardOptions{
        .type = config().board(),
        .patient_image = board_photo,
        .on_before_show = [this] {
            if (coins_display) coins_display->show(true);
        },
        .on_after_show = [this] {
            if (!navigation || !navigation->is_visible("next_button")) return;
            ui_effects::bounce(navigation->button("next_button"),
                               {.times = {400, 300, 200, 100}, .scales = {1.2, 1, 1.1, 1}});
        },
        .on_hide = [this] {
            if (coins_display) coins_display->show(false);
        }});
    if (scoreboard) {
        // Steps before this one are shown as done: step 3 checks 1 and 2, step 1 checks none.
        // win() checks the stage's own.
        for (int s = 1; s < config().step; ++s) scoreboard->check_step(s, true, false);
        scoreboard->name = "scoreboard";
        parent.insert(scoreboard);
        items["scoreboard"] = scoreboard;
    }

    const Measures m = measures();
    coins_display = lib_coins::new_coins_display(
        {.x = m.left, .y = utils::calcY(20), .update_effect_on_create = false, .update_effect = false});
    coins_display->name = "coins_display";
    parent.insert(coins_display);
    items["coins_display"] = coins_display;
    coins_display->show(false);

    // Leaving the scene destroys this object inside the action; the owner keeps it until the action returns.
    navigation = lib_interface::new_navigation(std::vector<lib_interface::NavigationEntry>{
        {.key = "back_button", .action = owner.bind([this] { back_button_pressed(); })},
        {.key = "next_button", .action = owner.bind([this] { next_button_pressed(); })}});
    navigation->name = "navigation";
    parent.insert(navigation);
    items["navigation"] = navigation;
    // Next stays locked until win() unlocks it, unless fast_forward is on.
    if (!game::setting().fast_forward.value_or(false)) navigation->disable_button("next_button");
}

// Does nothing without a scoreboard or after destruction. Delays left out come from the row. The
// callback runs when the board reports back, so it tests navigation and scoreboard again; at step
// 3 it also locks the back button.
void StageGame::win(std::optional<int> dim_delay, std::optional<int> show_delay) {
    if (!scoreboard || destroyed()) return;
    scoreboard->show({.callback = [this] {
                          if (navigation) {
                              if (config().step == 3) navigation->disable_button("back_button");
                              navigation->enable_button("next_button");
                          }
                          if (scoreboard) scoreboard->check_step(config().step, true);
                      },
                      .show_delay = show_delay.value_or(config().show_delay),
                      .dim_delay = dim_delay.value_or(config().dim_delay)});
}

void StageGame::next_button_pressed() {
    if (config().next_waits_for_loaded && !scene_is_loaded()) return;
    debug_print("next button pressed");
    if (!game::setting().fast_forward.value_or(false) && navigation) navigation->disable_button("next_button");
    // Copies the target and the visit instead of holding this, so the jump still works if the game
    // object is gone when the board has hidden.
    auto leave = [next = config().next_scene, visit = visit] {
        auto& g = game::G();
        game::go_to(next, visit, g.effect_next, g.effect_time);
    };
    if (scoreboard) scoreboard->hide({.callback = leave});
    else leave();
}

void StageGame::back_button_pressed() {
    debug_print("back button pressed");
    auto& g = game::G();
    if (config().back_sets_back_pressed) visit.left_by_back = true;
    game::go_to(config().back_scene, visit, g.effect_next, g.effect_time);
}

void StageGame::enable(bool flag) {
    for (auto& [key, item] : items)
        if (auto* e = dynamic_cast<Enableable*>(item.get())) e->enable(flag);
    enabled = flag;
}

// Patient and navigation are destroyed here and taken out of items, so that nothing going through
// items later meets them again. The particle reset comes last, after the objects that may use an
// emitter.
void StageGame::destroy_shared() {
    if (patient) patient->destroy();
    items.erase("patient");
    patient.reset();
    if (navigation) navigation->destroy();
    items.erase("navigation");
    navigation.reset();
    clean_up();
    scoreboard.reset();
    coins_display.reset();
    if (config().resets.on_destroy_end) reset_particles(*config().resets.on_destroy_end);
}

// Asks the particle service each time instead of keeping a pointer, because a particle reset can
// remove the emitter; it is then made anew.
std::shared_ptr<engine::ParticleEmitter> StageGame::ensure_sparkle() {
    if (auto e = particles().getEmitter(kSparkleEmitter)) return e;
    auto emitter = init_end_particles(config());
    if (auto front = layer("front")) front->insert(emitter);
    else insert(emitter);
    return emitter;
}

void StageGame::play_sparkle(double x, double y) {
    auto emitter = ensure_sparkle();
    emitter->x = x;
    emitter->y = y;
    particles().startEmitter(kSparkleEmitter);
    sfx("success");
}

void StageGame::debug_print(const std::string& text) const { stage_template::debug_print(config(), text); }

// Tells how many frames of a thirtieth of a second passed since the last mark: 100 ms give 3. A
// scene with no mark yet starts from 0, so a first call at 5000 ms gives 150; call
// reset_frame_delta beforehand. Marks go by scene name and outlive the game object.
double StageGame::frame_delta() {
    const int64_t now = engine_.now();
    int64_t& mark = engine_.service<FrameMarks>().marks[scene_name];
    const double frames = static_cast<double>(now - mark) / kFrameMs;
    mark = now;
    return frames;
}

void StageGame::reset_frame_delta() { engine_.service<FrameMarks>().marks[scene_name] = engine_.now(); }

// The file name comes without suffix or extension. On -hd, a file m becomes m-hd.png with the
// rule's scales; otherwise it becomes m.png at scale 1. The old mask is dropped first, and an
// offset counts just when the rule takes one.
void StageGame::apply_mask(engine::DisplayObject& object, const std::string& file, std::optional<double> offset_x) {
    object.mask.reset();
    const MaskRule rule = config().mask.value_or(MaskRule{});
    const std::string path = (rule.in_image_folder ? config().image_folder() : std::string()) + file;
    const bool hd = game::G().suffix == "-hd";
    engine::Mask m;
    m.image = path + (hd ? "-hd.png" : ".png");
    m.xScale = hd ? rule.hd_scale_x : 1;
    m.yScale = hd ? rule.hd_scale_y : 1;
    if (rule.takes_offset && offset_x) m.x = *offset_x;
    object.mask = m;
}

std::optional<int> StageGame::play_looped(const std::string& sound) {
    auto* s = game::G().sounds.get();
    if (!s) return std::nullopt;
    return s->play_sound(sound, std::nullopt, -1);
}

// ---- the tail

StageScene::StageScene(const StageConfig& config, GameFactory factory)
    : config_(config), factory_(std::move(factory)) {}

StageScene::~StageScene() = default;

void StageScene::build_game() {
    // Resetting has to come before the factory, or it would wipe emitters the new game has made.
    reset_particles(true);
    destroy_game();
    game_ = factory_ ? factory_(config_, owner.bind([this] { return is_loaded; }), visit) : nullptr;
    if (!game_) {
        debug_print(config_, "no game object");
        return;
    }
    view->insert(game_);
    if (config_.enables_game) game_->enable(true);
}

void StageScene::destroy_game() {
    // game_ is already null while destroy() runs, so a call that comes back here finds nothing to
    // destroy twice.
    auto game = std::move(game_);
    game_.reset();
    if (game) game->destroy();
}

void StageScene::create() {
    // The physics world is started before the game is built, because the game may add bodies as it
    // is built and they need a running world. The scale makes 60 content units 2 metres.
    if (config_.physics) {
        auto& physics = eng().service<engine::Physics>();
        physics.start();
        physics.set_gravity(config_.physics->gravity.x, config_.physics->gravity.y);
        physics.set_scale(kDrawScale);
    }
    build_game();
}

void StageScene::show(engine::Phase phase) {
    if (phase == engine::Phase::Will) {
        if (!game_) build_game();
        return;
    }
    // The game reads this through the function given to the factory. A row with
    // next_waits_for_loaded needs it, or the next button does nothing.
    if (config_.sets_is_loaded) is_loaded = true;
    if (config_.reports_screen) utils::logScreen(eng().scenes().current_name());
}

void StageScene::hide(engine::Phase phase) {
    const ExtraResets& r = config_.resets;
    if (phase == engine::Phase::Will) {
        // Each of these optional resets has three settings: unset leaves the particles alone,
        // false clears them, true clears them and restarts updating.
        if (r.hide_will_before_destroy) reset_particles(*r.hide_will_before_destroy);
        destroy_game();
        is_loaded = false;
        if (r.hide_will_after_destroy) reset_particles(*r.hide_will_after_destroy);
        return;
    }
    if (r.hide_did_clean_up) particles().cleanUp();
    eng().scenes().remove_scene(config_.scene);
}

void StageScene::destroy() {
    if (config_.resets.destroy_event_first) reset_particles(*config_.resets.destroy_event_first);
    destroy_game();
    if (!config_.physics) return;
    // The world is shared by the run: whichever scene starts it next finds the usual downward gravity.
    auto& physics = eng().service<engine::Physics>();
    if (config_.physics->restore_gravity) physics.set_gravity(0, kDefaultGravityY);
    physics.stop();
}

void StageScene::onBackButtonPressed() {
    debug_print(config_, "onBackButtonPressed " + config_.scene);
    if (!game_ || !game_->navigation) return;
    auto back = game_->navigation->button("back_button");
    if (!back) return;
    // Replays a whole tap, so the key takes the same way as a finger on the button, whatever its
    // action does.
    auto& input = eng().input();
    input.dispatch_to(back, {.phase = "began"});
    input.dispatch_to(back, {.phase = "ended"});
}

void register_scene(const StageConfig& config, GameFactory factory) {
    // The factory is copied for each scene made, so it can be used again, but config is kept by
    // reference and has to outlive the registration.
    eng().scenes().register_scene(config.scene, [&config, factory = std::move(factory)] {
        return std::make_unique<StageScene>(config, factory);
    });
}

// Registers the first stage with this scene name; an unknown name is logged and leaves the
// registrations as they are.
bool register_scene(std::string_view scene) {
    for (const Stage& s : stages())
        if (s.row.scene == scene) {
            register_scene(s.row, s.factory);
            return true;
        }
    game::debug_raw("STAGE TEMPLATE: no stage " + std::string(scene));
    return false;
}

void register_stages() {
    for (const Stage& s : stages()) register_scene(s.row, s.factory);
}

}  // namespace game::stage_template
