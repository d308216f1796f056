/*
 * Shows a plain screen with a scene's name and back and next buttons that lead where the scene's
 * row says. register_scenes gives each free scene name a factory, and the scene object builds its
 * game on create, rebuilds it on show if needed and destroys it on hide. Button actions and
 * destruction meet at alive_, which tells a late action that the scene object is gone.
 */
#include "game/stages/stage_standins.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/display/text.hpp"
#include "engine/particles/particles.hpp"
#include "game/framework/game_scene.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/lib_object.hpp"
#include "game/framework/utils.hpp"
#include "game/hub/lib_interface.hpp"
#include "game/stages/stage_template.hpp"

namespace stage_standins {

namespace {

using stage_template::StageConfig;

class StandIn : public game::GameScene {
public:
    explicit StandIn(const StageConfig& row) : row_(row) {}

    void create() override { build_game(); }

    void show(engine::Phase phase) override {
        if (phase == engine::Phase::Will) {
            if (!game_) build_game();
            return;
        }
        is_loaded = true;
        utils::logScreen(game::G().engine.scenes().current_name());
    }

    void hide(engine::Phase phase) override {
        if (phase == engine::Phase::Will) {
            destroy_game();
            is_loaded = false;
            return;
        }
        game::G().engine.scenes().remove_scene(std::string(row_.scene));
    }

    void destroy() override { destroy_game(); }

    bool has_back_handler() const override { return true; }

    void onBackButtonPressed() override {
        say("onBackButtonPressed " + std::string(row_.scene));
        // Without a game or navigation there is no button to press. Otherwise a whole tap is
        // replayed on it, so the key and a finger run the same action.
        if (!game_ || !nav_) return;
        auto back = nav_->button("back_button");
        if (!back) return;
        auto& input = game::G().engine.input();
        input.dispatch_to(back, {.phase = "began"});
        input.dispatch_to(back, {.phase = "ended"});
    }

private:
    void say(const std::string& text) const {
        const long secs = static_cast<long>(std::floor(game::G().engine.clock().wall_seconds()));
        game::debug_raw(std::string(row_.scene) + ": (" + std::to_string(secs) + "): " + text);
    }

    void build_game() {
        auto& g = game::G();
        auto& particles = g.engine.service<engine::Particles>();
        // Particles and any former game go before the new one is built, so repeated builds do not
        // pile up.
        particles.cleanUp();
        particles.startAutoUpdate();
        destroy_game();
        if (row_.own_patient) stage_template::new_patient_data();

        game_ = lib_object::new_object();
        game_->name = "stage_" + std::string(row_.scene);
        auto label = engine::Text::make(g.engine.resources(), std::string(row_.scene),
                                        {.font = "FredokaOne-Regular", .size = 20, .align = "center"});
        label->x = 160;
        label->y = 240;
        label->name = "stage_title";
        game_->insert(label);
        game_->items["title"] = label;

        // The actions hold a raw this. alive_ is the one strong reference, so the weak pointer
        // expires with the scene object and a late press does nothing.
        std::weak_ptr<bool> alive = alive_;
        nav_ = lib_interface::new_navigation(std::vector<lib_interface::NavigationEntry>{
            {.key = "back_button", .action = [this, alive] {
                 if (!alive.expired()) back_button_pressed();
             }},
            {.key = "next_button", .action = [this, alive] {
                 if (!alive.expired()) next_button_pressed();
             }}});
        game_->insert(nav_);
        game_->items["navigation"] = nav_;
        view->insert(game_);
    }

    // Can be called again without harm, as hide and destroy both do: the second call finds null
    // pointers.
    void destroy_game() {
        if (game_) game_->destroy();
        game_.reset();
        nav_.reset();
    }

    void back_button_pressed() {
        say("back button pressed");
        auto& g = game::G();
        if (row_.back_sets_back_pressed) g.back_pressed = true;
        g.engine.scenes().go_to(row_.back_scene, g.effect_next, g.effect_time);
    }

    void next_button_pressed() {
        // Presses are ignored until the scene is fully shown and again once it starts to hide; the
        // back button has no such wait.
        if (!is_loaded) return;
        say("next button pressed");
        auto& g = game::G();
        g.engine.scenes().go_to(row_.next_scene, g.effect_next, g.effect_time);
    }

    const StageConfig& row_;
    lib_object::BaseObjectPtr game_;
    lib_interface::NavigationPtr nav_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

void register_scenes(engine::SceneManager& scenes) {
    for (const StageConfig& row : stage_template::stages()) {
        if (scenes.has_scene(row.scene)) continue;
        // The factory keeps a reference to the row, and StandIn does too, so the rows have to
        // outlive the registered scenes.
        scenes.register_scene(row.scene, [&row] { return std::make_unique<StandIn>(row); });
    }
}

}  // namespace stage_standins
