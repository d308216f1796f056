#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/render/render_context.hpp"
#include "tests/engine/effects/effects_fixture.hpp"
#include "tests/support/harness.hpp"

using namespace engine;

namespace {
struct Pictures : Scene {
    std::shared_ptr<Resources> res;
    explicit Pictures(std::shared_ptr<Resources> r) : res(std::move(r)) {}
    void create() override {
        auto add = [&](const char* file, double alpha, bool visible) {
            auto img = Image::make(res, file, 0, 0);
            img->alpha = alpha;
            img->isVisible = visible;
            view->insert(img);
        };
        add("shown.png", 1, true);
        add("fading_in.png", 0, true);
        add("hidden.png", 1, false);
    }
};
}  // namespace

// The frames a scene shows on during its change, and after, upload nothing: its pictures are made on the
// frame after its creation, while it is still transparent. Hidden pictures wait until they are shown.
TEST_F(EffectsTest, IncomingSceneIsPreparedBeforeItShows) {
    auto grey = [](int, int) { return SDL_Color{128, 128, 128, 255}; };
    picture("shown.png", 40, 20, grey);
    picture("fading_in.png", 20, 10, grey);
    picture("hidden.png", 64, 64, grey);
    e().scenes().register_scene("pictures", [&] { return std::make_unique<Pictures>(e().resources()); });
    auto uploaded = [&] {
        e().advance(Engine::kFrameMs);
        e().render();
        return e().render_context()->texture_bytes();
    };
    e().render();
    const size_t before = e().render_context()->texture_bytes();
    ASSERT_TRUE(e().scenes().go_to("pictures", "crossFade", 100));
    e().render();  // the frame of its creation
    EXPECT_EQ(e().render_context()->texture_bytes(), before);
    const size_t prepared = before + (40 * 20 + 20 * 10) * 4;
    EXPECT_EQ(uploaded(), prepared);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(uploaded(), prepared) << "frame " << i << " of the change and after";
    EXPECT_EQ(e().scenes().current_name(), "pictures");
}

// Where this process cannot have SDL's offscreen OpenGL (here another video driver holds the process),
// frames asked for through it are drawn on the software surface all the same.
TEST(HeadlessFrames, WithoutOffscreenOpenGlTheSoftwareSurfaceDraws) {
    // SDL offers its dummy driver only to a process that names it in the hint, whoever runs the test.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_VideoInit("dummy"), 0);
    {
        testsupport::Harness h({.gl = true});
        auto box = Rect::make(40, 40);
        box->x = 160;
        box->y = 240;
        box->fill = Paint::solid({1, 0, 0, 1});
        h.engine().stage()->insert(box);
        EXPECT_TRUE(colour_near(h.pixel(160, 240), kRed));
        EXPECT_NE(h.engine().headless_surface(), nullptr);
        EXPECT_EQ(h.engine().renderer_name(), "software");
    }
    SDL_VideoQuit();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}
