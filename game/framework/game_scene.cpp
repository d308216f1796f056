#include "game/framework/game_scene.hpp"

#include <utility>

namespace game {

namespace {

// Held only while go_to makes the next scene, which takes it.
struct HandedVisit {
    explicit HandedVisit(engine::Engine&) {}
    std::optional<Visit> visit;
};

}  // namespace

GameScene::GameScene() {
    auto& handed = G().engine.service<HandedVisit>().visit;
    if (handed) visit = std::move(*handed);
    handed.reset();
}

bool go_to(const std::string& scene, Visit visit, const std::string& effect, int time_ms) {
    auto& e = G().engine;
    // A scene still alive is shown again rather than made; it takes the visit as well.
    if (auto* live = dynamic_cast<GameScene*>(e.scenes().get(scene)); live && !e.scenes().changing())
        live->visit = visit;
    e.service<HandedVisit>().visit = std::move(visit);
    const bool changed = e.scenes().go_to(scene, effect, time_ms);
    e.service<HandedVisit>().visit.reset();  // a refused change makes no scene to take it
    return changed;
}

}  // namespace game
