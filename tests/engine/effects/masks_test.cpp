/*
 * Draws a red picture under a mask image and reads single pixels back to learn what the mask lets
 * through. Each row of the case table gives the mask's placement and two points, one expected to
 * show and one to stay black, and the parameterized test builds the same scene for each row. The
 * second test nests two masks between an object below and one above, to check draw order as well
 * as clipping.
 */
#include <gtest/gtest.h>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "tests/engine/effects/effects_fixture.hpp"

using namespace engine;

namespace {
// The mask covers content x 140..180, y 220..260, with white up to x 160. The picture covers
// 100..220 by 180..300, so (150, 265) is on the picture but below the mask. With mask_x 30 the
// white part moves to 170..190, which shows 180 and hides 150.
struct MaskCase {
    const char* name;
    const char* mask_file;
    bool on_image;  // the mask sits on the picture itself rather than on a group holding it
    double mask_x, mask_x_scale, rotation;
    Vec2 shown, hidden;  // content points
};

// googletest finds this by argument lookup, so it must stay in the same namespace as MaskCase.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

// A 40 x 40 mask, white on its left half, centred on an object at (160, 240) that is 120 units wide.
const MaskCase kMaskCases[] = {
    {"white half shows, black half hides", "mask.png", false, 0, 1, 0, {150, 240}, {170, 240}},
    {"outside the mask image hides", "mask.png", false, 0, 1, 0, {150, 240}, {150, 265}},
    {"mask offset", "mask.png", false, 30, 1, 0, {180, 240}, {150, 240}},
    {"mask scale", "mask.png", false, 0, 2, 0, {125, 240}, {170, 240}},
    {"turns with the group", "mask.png", false, 0, 1, 90, {160, 230}, {160, 250}},
    {"on an image", "mask.png", true, 0, 1, 0, {150, 240}, {170, 240}},
    {"missing mask draws unmasked", "absent.png", false, 0, 1, 0, {170, 240}, {20, 20}},
};
}  // namespace

class MaskTest : public EffectsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, ClipsToTheMaskImage) {
    const MaskCase& c = GetParam();
    picture("mask.png", 40, 40, [](int x, int) { return x < 20 ? SDL_Color{255, 255, 255, 255} : SDL_Color{0, 0, 0, 255}; });
    picture("red.png", 8, 8, [](int, int) { return SDL_Color{255, 0, 0, 255}; });
    auto g = Group::make();
    g->x = 160;
    g->y = 240;
    g->rotation = c.rotation;
    e().stage()->insert(g);
    // Half transparent, so the layer must keep colour and coverage apart: 0.5 red over black.
    auto pic = Image::make(e().resources(), "red.png", 120, 120);
    pic->alpha = 0.5;
    g->insert(pic);
    Mask m{c.mask_file, c.mask_x, 0, c.mask_x_scale, 1};
    if (c.on_image) pic->mask = m;
    else g->mask = m;

    EXPECT_TRUE(colour_near(pixel(c.shown.x, c.shown.y), {0.5, 0, 0, 1}));
    EXPECT_TRUE(colour_near(pixel(c.hidden.x, c.hidden.y), kBlack));
}

INSTANTIATE_TEST_SUITE_P(Masks, MaskTest, ::testing::ValuesIn(kMaskCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // googletest accepts only letters, digits and underscores here, and
                             // two case names must not become equal after the replacement.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(EffectsTest, NestedMasksAndObjectsAroundThemDrawInOrder) {
    picture("mask.png", 40, 40, [](int x, int) { return x < 20 ? SDL_Color{255, 255, 255, 255} : SDL_Color{0, 0, 0, 255}; });
    auto below = Rect::make(320, 480);
    below->x = 160;
    below->y = 240;
    below->setFillColor(0, 0, 1);
    e().stage()->insert(below);
    auto outer = Group::make();
    outer->x = 160;
    outer->y = 240;
    outer->mask = Mask{"mask.png", 0, 0, 2, 2};  // white over content x 120..160
    e().stage()->insert(outer);
    auto inner = Group::make();
    inner->x = -20;
    inner->mask = Mask{"mask.png"};  // white over content x 120..140
    outer->insert(inner);
    auto red = Rect::make(200, 200);
    red->setFillColor(1, 0, 0);
    // Red spans x 40..240 and y 140..340, so the masks alone decide where it stops.
    inner->insert(red);
    auto above = Rect::make(10, 10);
    above->x = 130;
    above->y = 300;
    above->setFillColor(0, 1, 0);
    e().stage()->insert(above);

    EXPECT_TRUE(colour_near(pixel(130, 240), kRed));
    EXPECT_TRUE(colour_near(pixel(150, 240), kBlue));  // shown by the outer mask, hidden by the inner
    // Red's rectangle reaches this point but both masks end above it; green shows that drawing
    // after the group is no longer clipped.
    EXPECT_TRUE(colour_near(pixel(130, 300), {0, 1, 0, 1}));
}
