/*
 * Checks that captures reach disk at the right size and can be shown again as display objects, and
 * that unsuitable targets are refused. Saved files are loaded back through SDL_image, so their
 * real format and size are tested. The last test covers the activity indicator, whose view lives
 * in the engine's overlay.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/display/shapes.hpp"
#include "engine/widgets/activity_indicator.hpp"
#include "engine/widgets/screen_capture.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

TEST(ScreenCapture, WritesTheObjectsBoundsAndReturnsThemAsAnImage) {
    Harness h;
    Engine& e = h.engine();
    auto box = Rect::make(40, 20);
    box->x = 100;
    box->y = 60;
    box->setFillColor(1, 0, 0);
    e.stage()->insert(box);

    CaptureResult r = capture(e, {.filename = "box.png", .object = box, .returnImage = true});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.file, e.dirs().documents / "box.png");
    // No temporary file may remain beside the finished capture.
    EXPECT_FALSE(std::filesystem::exists(e.dirs().documents / "box.png.tmp"));
    SDL_Surface* png = IMG_Load(r.file.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 40);
    EXPECT_EQ(png->h, 20);
    SDL_FreeSurface(png);

    ASSERT_TRUE(r.image);
    EXPECT_DOUBLE_EQ(r.image->get_width(), 40);
    // The image takes the box's own centre, (100, 60), so inserted as it is it would cover the
    // original exactly.
    EXPECT_DOUBLE_EQ(r.image->x, 100);
    EXPECT_DOUBLE_EQ(r.image->y, 60);
    // The copy draws the captured pixels wherever it is put.
    box->remove_self();
    r.image->x = 200;
    e.stage()->insert(r.image);
    Color c = h.pixel(200, 60);
    EXPECT_GT(c.r, 0.9);
    EXPECT_LT(c.g, 0.1);
}

TEST(ScreenCapture, WholeScreenAndRefusedNames) {
    Harness h;
    Engine& e = h.engine();
    // Without an object the capture takes the whole 320 x 480 screen.
    CaptureResult whole = capture(e, {.filename = "shots_android_1.jpg"});
    ASSERT_TRUE(whole.ok);
    SDL_Surface* jpg = IMG_Load(whole.file.c_str());
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->w, 320);
    EXPECT_EQ(jpg->h, 480);
    SDL_FreeSurface(jpg);

    // A name must be a plain file name: one that climbs out of the folder or enters another is
    // refused.
    for (const char* bad : {"../x.png", "a/b.png"}) EXPECT_FALSE(capture(e, {.filename = bad}).ok) << bad;
    EXPECT_FALSE(capture(e, {.filename = "x.png", .baseDir = BaseDir::Resource}).ok);
}

TEST(ActivityIndicator, SpinsInTheOverlayUntilHidden) {
    Harness h;
    Engine& e = h.engine();
    auto& spinner = e.service<ActivityIndicator>();
    spinner.show(true);
    ASSERT_TRUE(spinner.shown());
    EXPECT_EQ(spinner.view()->parent(), e.overlay().get());
    double before = spinner.view()->rotation;
    h.advance(200);
    EXPECT_NE(spinner.view()->rotation, before);
    // Fetched before hiding, so that the view itself can be checked afterwards.
    auto view = spinner.view();
    spinner.show(false);
    EXPECT_FALSE(spinner.shown());
    EXPECT_TRUE(view->removed());
}
