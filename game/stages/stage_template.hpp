#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/display_object.hpp"
#include "engine/display/image.hpp"
#include "engine/particles/particles.hpp"
#include "game/framework/game_scene.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/lib_object.hpp"
#include "game/hub/departments.hpp"
#include "game/hub/lib_characters.hpp"
#include "game/hub/lib_coins.hpp"
#include "game/hub/lib_interface.hpp"

// What every department stage shares: its row of values, the game object that holds its layers, backdrop,
// patient, clipboard, coin counter and corner buttons with the back and next actions, and the scene that
// builds the game object anew on every visit. A stage derives its game object from StageGame, adds its own
// pieces in build() and its clean-up in clean_up(); its row and its factory join the table in stage_rows,
// from which start-up registers every stage.
namespace game::stage_template {

inline constexpr const char* kLift = "scene_lift";
inline constexpr const char* kReception = "scene_reception";

// The patient shown when the visit has none.
struct PatientDefault {
    int id = 1;
    int body_id = 1;
};

enum class PhotoRule {
    Writes,  // the visit's `patient_image` := the patient's photo, which the board shows
    Reads,   // the board shows the visit's `patient_image`, or the default photo when it is unset
    Own,     // the stage sets board_photo itself in build(); the default photo otherwise
};

// How apply_mask names its file and scales the mask on "-hd" screens (scale 1 otherwise).
struct MaskRule {
    bool in_image_folder = false;  // true: the file is named inside the image folder; false: a full path
    double hd_scale_x = 0.5, hd_scale_y = 0.5;
    bool takes_offset = false;  // apply_mask's offset_x becomes the mask's x
};

// The success sparkle's emission and whether its particles survive leaving the screen.
struct Sparkle {
    double rate = 80;   // particles a second, for 300 ms
    double delay = 0;   // ms
    bool keep_offscreen = false;
};

// Particle resets some tails run besides the one of build_game; the value is reset_particles' restart flag.
struct ExtraResets {
    std::optional<bool> hide_will_before_destroy;
    std::optional<bool> hide_will_after_destroy;
    std::optional<bool> destroy_event_first;
    bool hide_did_clean_up = false;         // every effect cleared once hidden, before the scene is removed
    std::optional<bool> on_destroy_end;     // last thing the game object's on_destroy does
};

// The physics world a scene runs from its create until its destroy event, at 30 content units a metre.
struct PhysicsWorld {
    engine::Vec2 gravity;          // m/s², y down
    bool restore_gravity = false;  // destroy event: gravity back to (0, 9.8) before the world stops
};

// One stage's values. Delays in ms.
struct StageConfig {
    std::string scene;         // scene name: debug tag, the game object's scene_name, removed once hidden
    // Its pictures' folder and its board. The table's rows, their step and next scene too, come from
    // their department's chain of stages.
    const departments::Department* department = nullptr;
    int step = 1;              // the board step ticked at the win; the ones before are ticked silently
    int dim_delay = 0, show_delay = 0;
    std::string next_scene;
    std::optional<PatientDefault> patient;  // absent: the template makes no patient
    PhotoRule photo = PhotoRule::Writes;
    std::string back_scene = kLift;
    bool back_sets_back_pressed = true;
    bool own_patient = false;   // draws the visit's patient (new_patient_data) and shows that patient itself
    bool own_backdrop = false;  // draws its own background and no table
    std::string debug_tag;      // what precedes the seconds of a debug line; empty: scene + ": ("
    bool next_waits_for_loaded = true;
    // The three minigame stages build without enable and report no screen; two of them never set is_loaded.
    bool enables_game = true;    // build_game ends with the game object's enable(true)
    bool sets_is_loaded = true;  // true from show "did" to hide "will"
    bool reports_screen = true;  // show "did" reports the screen view
    Sparkle sparkle;
    std::optional<MaskRule> mask;     // stages that carry apply_mask
    ExtraResets resets;
    std::optional<double> bar_floor;  // ambulance progress bar: what a filling below 0.01 becomes
    std::optional<PhysicsWorld> physics;

    std::string image_folder() const { return department ? std::string(department->image_folder) : std::string(); }
    std::string board() const { return department ? std::string(department->name) : std::string(); }
};

// The visible area, in content units.
struct Measures {
    double left = 0, right = 0, top = 0, bottom = 0;
    double center_x = 160, center_y = 240;
    double width = 320, height = 480;
};
Measures measures();

inline const lib_characters::Photo kDefaultPhoto{"board-photo_c1.png", 73, 73};

// "<tag><whole seconds>): <text>" when the setting `debug` is on.
void debug_print(const StageConfig& config, const std::string& text);
// A stage picture of w x h units under a name the stage and its tests find it by.
std::shared_ptr<engine::Image> picture(const std::string& file, double w, double h, const std::string& name);
// Clears every particle type, emitter and particle; restart also restarts the automatic update.
void reset_particles(bool restart);
// The particle type "ShineEnd" and the emitter "SparkleEmmiter" at the content centre, direction 180,
// not drawn, not looping, with the type attached for 300 ms at the stage's rate.
std::shared_ptr<engine::ParticleEmitter> init_end_particles(const StageConfig& config);
// A random patient: id 1..8, body_id 1..4, no doctor_id.
game::Patient new_patient_data();

// Something a stage puts in its game object's items that the tail's enable(true) reaches.
class Enableable {
public:
    virtual ~Enableable() = default;
    virtual void enable(bool flag) = 0;
};

class StageGame;
using StageGamePtr = std::shared_ptr<StageGame>;

// Makes the stage's game object: scene_name, params (an empty JSON object when none), the visit it was handed,
// then create().
template <class T>
std::shared_ptr<T> new_game(const StageConfig& config, std::function<bool()> is_loaded = {}, std::any params = {},
                            game::Visit visit = {});

// The game object, made only through new_game. Typed views of the shared items (also kept in `items` under
// the same names): patient, scoreboard, coins_display, navigation; each may be null.
class StageGame : public lib_object::BaseObject {
public:
    StageGame();
    const StageConfig& config() const { return *config_; }
    std::string scene_name;
    bool enabled = false;

    std::shared_ptr<lib_characters::Character> patient;
    lib_interface::ScoreboardPtr scoreboard;
    lib_coins::CoinsDisplayPtr coins_display;
    lib_interface::NavigationPtr navigation;
    // The photo the board shows; a PhotoRule::Own stage sets it in build().
    std::optional<lib_characters::Photo> board_photo;
    // The visit, handed on to the scene the stage is left for.
    game::Visit visit;

    // Null for a layer not made.
    std::shared_ptr<engine::Group> layer(const std::string& name) const;
    // Whether the scene has finished appearing (false without a scene).
    bool scene_is_loaded() const { return is_loaded_ && is_loaded_(); }

    virtual void back_button_pressed();
    virtual void next_button_pressed();
    void enable(bool flag);

    // The win, run once by the stage when its goal is first reached: the board swings in with the stage's
    // delays (or the ones given); once in, a third stage hides its back button, the next button shows and
    // the stage's step is ticked with "board_checked".
    void win(std::optional<int> dim_delay = std::nullopt, std::optional<int> show_delay = std::nullopt);

    // The sparkle emitter, made with init_end_particles and put into "front" when it does not exist.
    std::shared_ptr<engine::ParticleEmitter> ensure_sparkle();
    // ensure_sparkle, moved to (x, y) of "front", started, with "success".
    void play_sparkle(double x, double y);

    void debug_print(const std::string& text) const;
    // Time since the previous call in 1/30 s frames; the mark starts at the clock's origin and lasts the run.
    double frame_delta();
    // Sets the mark to now, just before a frame handler starts.
    void reset_frame_delta();
    // Clears the object's mask, then masks it with the file (inside the image folder or a full path, by the
    // stage's rule) + "-hd.png" at the rule's scales on "-hd" screens, else + ".png" at scale 1.
    void apply_mask(engine::DisplayObject& object, const std::string& file,
                    std::optional<double> offset_x = std::nullopt);
    // The catalogue sound looping without end; its channel.
    std::optional<int> play_looped(const std::string& name);

    // Builds one piece of the template; create() runs them in order, a stage with a build of its own calls
    // the ones it uses.
    void add_layers(const std::vector<std::string>& names = {"back", "middle", "front", "tools", "ui"});
    // "images/bg.png" in "back" and "images/table.png" in "front", anchored at their bottom centre at the
    // bottom centre of the visible area.
    void add_backdrop();
    // The visit's patient or the stage's default, blinking, in "middle"; the stage places it.
    void add_patient();
    // Board photo by the stage's rule, scoreboard with its hooks and the silent earlier ticks, coin counter
    // (hidden) and navigation, in that order into the layer; the next button hidden unless `fast_forward`.
    void add_interface(const std::shared_ptr<engine::Group>& into);

protected:
    // The template's build: layers, backdrop (unless own_backdrop), patient (when the row has one),
    // build(), interface into "ui".
    virtual void create();
    virtual void create_backdrop();
    // The stage's own pieces.
    virtual void build() {}
    // The stage's own clean-up, run by on_destroy once the patient and the navigation are gone.
    virtual void clean_up() {}

private:
    template <class T>
    friend std::shared_ptr<T> new_game(const StageConfig& config, std::function<bool()> is_loaded, std::any params,
                                       game::Visit visit);
    void setup(const StageConfig& config, std::function<bool()> is_loaded, std::any params, game::Visit visit);
    void resolve_board_photo();
    void destroy_shared();

    const StageConfig* config_ = nullptr;
    std::function<bool()> is_loaded_;
};

template <class T>
std::shared_ptr<T> new_game(const StageConfig& config, std::function<bool()> is_loaded, std::any params,
                            game::Visit visit) {
    auto game = std::make_shared<T>();
    StageGame& base = *game;  // named through the base, so a stage may keep its overrides protected
    base.setup(config, std::move(is_loaded), std::move(params), std::move(visit));
    base.create();
    return game;
}

// Makes a game object for a scene; is_loaded reads the scene's flag.
using GameFactory =
    std::function<StageGamePtr(const StageConfig&, std::function<bool()> is_loaded, const game::Visit& visit)>;

template <class T>
GameFactory factory_of() {
    return [](const StageConfig& config, std::function<bool()> is_loaded, const game::Visit& visit) -> StageGamePtr {
        return new_game<T>(config, std::move(is_loaded), {}, visit);
    };
}

// A stage: its row and what makes its game object.
struct Stage {
    StageConfig row;
    GameFactory factory;
};

// The eighteen stages, in department order (stage_rows).
const std::vector<Stage>& stages();
// The row of a stage; null for a name that is no stage.
const StageConfig* stage(std::string_view scene);

// The tail of every stage: builds the game object on create (or at show "will" when there is none), runs
// the row's physics world from create to the destroy event, is loaded from show "did" to hide "will" where
// the row says so, destroys the game object at hide "will" and removes itself once hidden.
class StageScene : public game::GameScene {
public:
    StageScene(const StageConfig& config, GameFactory factory);
    ~StageScene() override;

    void create() override;
    void show(engine::Phase phase) override;
    void hide(engine::Phase phase) override;
    void destroy() override;
    bool has_back_handler() const override { return true; }
    // Replays a tap ("began", then "ended") on the navigation's back button; nothing without a game object.
    void onBackButtonPressed() override;

    void build_game();
    // Destroys the game object, if any, and forgets it.
    void destroy_game();
    StageGamePtr game() const { return game_; }
    const StageConfig& config() const { return config_; }

private:
    const StageConfig& config_;
    GameFactory factory_;
    StageGamePtr game_;
};

// Registers the scene of the row; the config must outlive the run (the table's rows do).
void register_scene(const StageConfig& config, GameFactory factory);
// The table's stage by that name; false, with a debug line, for a name that is no stage.
bool register_scene(std::string_view scene);
// Every stage of the table.
void register_stages();

// The row played with a game object of another class (a test's own).
template <class T>
void register_stage(const StageConfig& config) {
    register_scene(config, factory_of<T>());
}

}  // namespace game::stage_template
