#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/media/sprite.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

TEST(ImageSheet, FrameRegionGoesThroughTheContentSizeAndClipsToTheSheet) {
    struct Row {
        SheetFrame f;
        double cw, ch;
        Bounds box;
        double u0, v0, u1, v1;
    };
    const Row rows[] = {
        // inside: uv is the rectangle over the content size, whatever the image's pixels
        {{2, 54, 58, 52}, 62, 318, {0, 0, 58, 52, false}, 2 / 62.0, 54 / 318.0, 60 / 62.0, 106 / 318.0},
        // one unit past the right edge: the last column is not drawn
        {{2, 2, 58, 52}, 59, 389, {0, 0, 57, 52, false}, 2 / 59.0, 2 / 389.0, 1, 54 / 389.0},
        // past the bottom and left
        {{-1, 380, 10, 10}, 59, 389, {1, 0, 10, 9, false}, 0, 380 / 389.0, 9 / 59.0, 1},
    };
    for (const Row& r : rows) {
        FrameRegion g = frame_region(r.f, r.cw, r.ch);
        ASSERT_FALSE(g.box.empty);
        EXPECT_DOUBLE_EQ(g.box.xMin, r.box.xMin);
        EXPECT_DOUBLE_EQ(g.box.yMin, r.box.yMin);
        EXPECT_DOUBLE_EQ(g.box.xMax, r.box.xMax);
        EXPECT_DOUBLE_EQ(g.box.yMax, r.box.yMax);
        EXPECT_DOUBLE_EQ(g.u0, r.u0);
        EXPECT_DOUBLE_EQ(g.v0, r.v0);
        EXPECT_DOUBLE_EQ(g.u1, r.u1);
        EXPECT_DOUBLE_EQ(g.v1, r.v1);
    }
    EXPECT_TRUE(frame_region({70, 0, 10, 10}, 59, 389).box.empty);  // wholly outside
}

TEST(ImageSheet, HdImageShowsTheSameFramesThroughTheContentSize) {
    testsupport::HarnessOptions o;
    o.width = 640;  // two pixels a unit: "-hd" images
    o.height = 960;
    Harness h(o);
    ASSERT_TRUE(h.engine().screen().hd);
    // Content 20 x 10 with two 10 x 10 frames; the "-hd" file is 40 x 20 pixels, red left, blue right.
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 20, 20}, right{20, 0, 20, 20};
    SDL_FillRect(img, &left, SDL_MapRGBA(img->format, 255, 0, 0, 255));
    SDL_FillRect(img, &right, SDL_MapRGBA(img->format, 0, 0, 255, 255));
    auto file = h.engine().dirs().documents / "pair-hd.png";
    ASSERT_EQ(IMG_SavePNG(img, file.c_str()), 0);
    SDL_FreeSurface(img);

    auto sheet = ImageSheet::make(h.engine().resources(), "pair.png", {{{0, 0, 10, 10}, {10, 0, 10, 10}}, 20, 10},
                                  BaseDir::Documents);
    ASSERT_FALSE(sheet->is_placeholder());
    auto s = Sprite::make(h.engine(), sheet, {{.name = "blue", .frames = {2}}});
    s->x = 100;
    s->y = 100;
    s->xScale = s->yScale = 4;
    h.engine().stage()->insert(s);
    Color c = h.pixel(100, 100);
    EXPECT_LT(c.r, 0.1);
    EXPECT_GT(c.b, 0.9);
    EXPECT_DOUBLE_EQ(s->get_width(), 10);  // units, not the image's pixels
}
