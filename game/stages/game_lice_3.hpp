#pragma once
#include <memory>
#include <optional>

#include "engine/display/display_object.hpp"
#include "engine/particles/particles.hpp"
#include "game/stages/stage_shelf.hpp"

// The shampoo: a bottle pulled up from the shelf and let go flies to the patient's head, tips over, foams
// the hair in its colour with popping bubbles, squeezes, and flies back to its place on the shelf.
namespace game::game_lice_3 {

// The foam colour of each bottle, 1..5, as fractions.
engine::Color bottle_color(int id);

struct FoamOptions {
    double x = 0, y = 0;
    std::shared_ptr<engine::Group> group;  // the layer the emitter goes into
    bool stop = false;                     // stop it first when it runs
    bool play = false;                     // start it when it does not run
    std::optional<int> color;              // a bottle id
};

// Makes the foam emitters and types on first use and returns "E_SHOWER_FOAM".
std::shared_ptr<engine::ParticleEmitter> foam(const FoamOptions& options);

class Game : public stage_shelf::ShelfGame {
public:
    // The head's centre in content units and its height, where the bottle pours.
    struct Head {
        double x = 0, y = 0, height = 0;
    };
    std::optional<Head> head() const;

protected:
    void build() override;
    void deliver(const engine::DisplayPtr& copy) override;

private:
    void squeeze(const engine::DisplayPtr& c, Head h);
    void fly_back(const engine::DisplayPtr& c);
};

}  // namespace game::game_lice_3
