#pragma once
#include <functional>
#include <string>

#include "tests/support/harness.hpp"

namespace testsupport {

// A walk through what a child sees, for the checks and pictures of the game's art. `at` is called at every
// stop, when the stop has settled (its name, e.g. "reception_lice"); `frame` after every frame the tour draws,
// with whether a stage is on screen.
class ArtTour {
public:
    using Stop = std::function<void(const std::string& name)>;
    using Frame = std::function<void(bool stage_on_screen)>;
    ArtTour(Harness& h, Stop at, Frame frame = {});

    // Starts the game: the menu, the reception with a patient lying, then with each department asked (and one
    // refusal), the lift up and down between them, the reception with the laptop ringing. False when a scene
    // was not reached.
    bool hub();
    // Each character (1 to 10) in each expression, alone on a plain background, over the current scene.
    bool characters();
    // Each department's three stages and then the boat rescue's, from the ringing laptop, each played through
    // its main path to the win and left by its next button; the stops are each stage at its start (e.g.
    // "game_lice_1") and in the middle of play ("game_lice_1_play"). Needs hub() first.
    bool stages();

    struct Play;  // one stage's play (art_tour_stages.cpp)

private:
    bool play_stages(const std::string& first);
    void settle(int ms);
    bool tap(const std::string& name);
    bool reach(const std::string& scene, int limit_ms = 15000);
    bool stage_on_screen() const;
    Harness& h_;
    Stop at_;
    Frame frame_;
    int64_t frames_ = 0;
};

}  // namespace testsupport
