#pragma once
#include <string>
#include <vector>

#include "game/stages/stage_shelf.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace shelftest {

// A shelf stage entered from a blank scene and left to glide to rest.
template <class Game>
class ShelfStageRun : public stagetest::StageRun {
public:
    explicit ShelfStageRun(const std::string& scene) : scene_(scene) {}
    bool open(game::Visit visit = {}) {
        if (!enter(scene_, std::move(visit))) return false;
        h.advance(2100);
        return true;
    }
    Game& game() { return static_cast<Game&>(*scene<game::stage_template::StageScene>(scene_)->game()); }
    engine::Vec2 slot_point(int i) { return h.centre_of(*game().items.at("icecream" + std::to_string(i))); }
    // Pulls the thing of slot i up and lets go at (x, y).
    void give(int i, engine::Vec2 drop = {160, 200}) {
        const auto p = slot_point(i);
        h.touch("began", p.x, p.y);
        h.touch("moved", p.x, p.y - 20);
        h.touch("moved", drop.x, drop.y);
        h.touch("ended", drop.x, drop.y);
    }

private:
    std::string scene_;
};

}  // namespace shelftest
