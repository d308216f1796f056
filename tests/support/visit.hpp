#pragma once
#include <string>

#include "game/framework/game_scene.hpp"
#include "tests/support/harness.hpp"

namespace testsupport {

// The visit a live scene of the game was handed (the reception's: the one it drew); null for no such scene.
inline game::Visit* visit_of(Harness& h, const std::string& scene) {
    auto* s = dynamic_cast<game::GameScene*>(h.engine().scenes().get(scene));
    return s ? &s->visit : nullptr;
}

}  // namespace testsupport
