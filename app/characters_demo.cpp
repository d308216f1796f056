/*
 * Fills the scene's view with a background and up to ten characters in two rows of five, then
 * gives the first five an expression or a motion. create() keeps what it makes in cast_, and
 * destroy() destroys those characters and empties the list.
 */
#include "app/characters_demo.hpp"

#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/input/screen.hpp"
#include "game/hub/lib_characters.hpp"

namespace app {

namespace {
class CharactersDemo : public engine::Scene {
public:
    void create() override {
        auto bg = engine::Rect::make(engine::kDesignWidth, engine::kDesignHeight);
        bg->x = engine::kContentWidth / 2;
        bg->y = engine::kContentHeight / 2;
        bg->setFillColor(0.85, 0.93, 0.97);
        view->insert(bg);
        constexpr double kColumns[] = {32, 96, 160, 224, 288};
        for (int id = 1; id <= 10; ++id) {
            auto c = game::lib_characters::new_character({.id = id});
            if (!c) continue;
            view->insert(c);
            c->set_scale(0.2);
            // Ids 1 to 5 form the upper row, and the column repeats every five: id 7 gives (7 - 1)
            // % 5 = 1, so x 96, y 460.
            c->set_pos(kColumns[(id - 1) % 5], id <= 5 ? 220 : 460);
            c->start_blinking(true);
            cast_.push_back(c);
        }
        // A skipped id shifts later characters down in cast_, so these indices count characters
        // made, not ids.
        if (cast_.size() < 5) return;
        cast_[0]->mouth_expression("smile");
        cast_[1]->open_mouth(true);
        cast_[2]->open_mouth(true, "smile");
        cast_[3]->mouth_expression("sad");
        cast_[4]->start_waving(true);
    }
    void destroy() override {
        for (auto& c : cast_) c->destroy();
        cast_.clear();
    }

private:
    std::vector<std::shared_ptr<game::lib_characters::Character>> cast_;
};
}  // namespace

std::unique_ptr<engine::Scene> make_characters_demo(engine::Engine&) { return std::make_unique<CharactersDemo>(); }

}  // namespace app
