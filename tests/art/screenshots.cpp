// Writes a PNG of every stop of the art tour (the hub's scenes, every stage at its start and in the middle of
// play, every character's expressions) into a folder, for a person to look at: scripts/screenshots DIR.
#include <cstdio>
#include <filesystem>

#include "game/framework/globals.hpp"
#include "tests/support/art_tour.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: art_screenshots DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // At the size the window opens with, so what one looks at is what the player sees.
    testsupport::Harness h({.width = 405, .height = 640, .gl = true});  // as the window draws, where the machine can
    int written = 0, failed = 0;
    testsupport::ArtTour tour(h, [&](const std::string& name) {
        if (h.screenshot(dir / (name + ".png"))) {
            ++written;
        } else {
            ++failed;
            std::fprintf(stderr, "screenshots: cannot write %s.png\n", name.c_str());
        }
    });
    const bool hub = tour.hub(), stages = hub && tour.stages(), characters = tour.characters();
    if (!hub || !stages || !characters)
        std::fprintf(stderr, "screenshots: the walk stopped early (hub %d, stages %d, characters %d)\n", hub, stages,
                     characters);
    std::printf("screenshots: %d pictures in %s\n", written, dir.c_str());
    for (const auto& p : h.engine().resources()->fallbacks()) std::printf("screenshots: placeholder %s\n", p.c_str());
    game::drop_globals();
    return hub && stages && characters && failed == 0 ? 0 : 1;
}
