#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/effects/fill_effects.hpp"
#include "tests/engine/effects/effects_fixture.hpp"

using namespace engine;

namespace {
struct TileCase {
    double scale, offset_x;
    bool wrap;
    double probe_x;  // content x; the rect spans 110..210
    Color want;
};

// A 20 x 20 picture, red then blue, filling a 100 x 100 rect.
const TileCase kTileCases[] = {
    {0.5, 0, true, 115, kRed},  {0.5, 0, true, 140, kBlue},  {0.5, 0, true, 165, kRed},
    {0.5, 0, true, 190, kBlue}, {0.5, 0.25, true, 115, kBlue}, {0.5, 0.25, true, 140, kRed},
    {1, 0, false, 140, kRed},   {1, 0, false, 190, kBlue},
};
}  // namespace

TEST_F(EffectsTest, TiledFillRepeatsAtItsScale) {
    halves("tile.png", 20, 20);
    auto r = Rect::make(100, 100);
    r->x = 160;
    r->y = 240;
    e().stage()->insert(r);
    for (const auto& c : kTileCases) {
        r->fill = Paint::with_image("tile.png");
        r->fill.wrap = c.wrap;
        r->fill.scaleX = r->fill.scaleY = c.scale;
        r->fill.x = c.offset_x;
        EXPECT_TRUE(colour_near(pixel(c.probe_x, 240), c.want)) << "scale " << c.scale << " offset " << c.offset_x
                                                                << " at " << c.probe_x;
    }
}

TEST_F(EffectsTest, CornerOffsetsMoveThePicture) {
    halves("halves.png", 20, 20);
    auto img = Image::make(e().resources(), "halves.png", 100, 100);  // spans 110..210 x 190..290
    img->x = 160;
    img->y = 240;
    e().stage()->insert(img);
    EXPECT_TRUE(colour_near(pixel(170, 240), kBlue));
    EXPECT_TRUE(colour_near(pixel(114, 194), kRed));

    img->path = {.x1 = 20, .x2 = 20, .x3 = 20, .x4 = 20};  // the whole picture 20 to the right
    EXPECT_TRUE(colour_near(pixel(170, 240), kRed));
    img->path = {.x1 = 40, .y1 = 40};  // only the top-left corner pulled in
    EXPECT_TRUE(colour_near(pixel(114, 194), kBlack));
    EXPECT_TRUE(colour_near(pixel(205, 285), kBlue));
}

TEST_F(EffectsTest, GaussianBlurSoftensAnEdge) {
    picture("edge.png", 40, 40, [](int x, int) { return x < 20 ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255}; });
    auto img = Image::make(e().resources(), "edge.png", 40, 40);  // one pixel a unit: x 140..180
    img->x = 160;
    img->y = 240;
    e().stage()->insert(img);
    EXPECT_LT(pixel(158.5, 240).r, 0.05);

    img->fill.effect = FillEffects::kBlur;
    img->fill.params.records["horizontal"]["blurSize"] = 12;
    img->fill.params.records["vertical"]["blurSize"] = 12;
    double near_edge = pixel(158.5, 240).r;
    EXPECT_GT(near_edge, 0.2);
    EXPECT_LT(near_edge, 0.5);
    EXPECT_LT(pixel(141.5, 240).r, 0.05);
    EXPECT_GT(pixel(178.5, 240).r, 0.95);
}

TEST_F(EffectsTest, CustomEffectWarpsThePictureOverTime) {
    halves("halves.png", 20, 20);
    // Reads the picture further right by `amount` of its width, from one second on.
    e().fill_effects().define(
        "filter.custom.shift",
        [](const EffectParams& p) -> MeshKernel {
            return [amount = p.numbers.at("amount")](Vec2, double t) { return Vec2{t >= 1 ? amount : 0, 0}; };
        },
        {{{"amount", 0.4}}, {}});
    e().fill_effects().define("filter.custom.broken", [](const EffectParams&) -> MeshKernel {
        return [](Vec2, double) -> Vec2 { throw std::runtime_error("broken effect"); };
    });
    auto img = Image::make(e().resources(), "halves.png", 100, 100);
    img->x = 160;
    img->y = 240;
    e().stage()->insert(img);
    const Vec2 probe{140, 240};  // 0.3 across: red unless moved

    struct Case {
        const char* effect;
        std::optional<double> amount;
        Color before, after;
    } cases[] = {
        {"filter.custom.shift", std::nullopt, kRed, kBlue},
        {"filter.custom.shift", 0.0, kRed, kRed},
        {"filter.custom.unknown", std::nullopt, kRed, kRed},
        {"filter.custom.broken", std::nullopt, kRed, kRed},
    };
    auto shown = [&](const Case& c) {
        img->fill.effect = c.effect;
        img->fill.params = {};
        if (c.amount) img->fill.params.numbers["amount"] = *c.amount;
        return pixel(probe.x, probe.y);
    };
    for (const auto& c : cases) EXPECT_TRUE(colour_near(shown(c), c.before)) << c.effect << " before";
    e().advance(1000);
    for (const auto& c : cases) EXPECT_TRUE(colour_near(shown(c), c.after)) << c.effect << " after";
    EXPECT_EQ(e().errors_reported(), 1);  // reported once, then drawn plain
}

TEST_F(EffectsTest, CompositeReflectAndSingleColourFilter) {
    auto grey = [](uint8_t v) { return [v](int, int) { return SDL_Color{v, v, v, 255}; }; };
    picture("base.png", 8, 8, grey(153));   // 0.6
    picture("glow.png", 4, 4, grey(128));   // 0.5
    picture("white.png", 8, 8, grey(255));
    auto img = Image::make(e().resources(), "glow.png", 40, 40);  // the composite replaces its own picture
    img->x = 160;
    img->y = 240;
    e().stage()->insert(img);

    img->fill.kind = Paint::Kind::Composite;
    img->fill.image = "base.png";
    img->fill.image2 = "glow.png";
    double reflect = 0.6 * 0.6 / (1 - 128 / 255.0);
    EXPECT_TRUE(colour_near(pixel(160, 240), {reflect, reflect, reflect, 1}, 0.02));
    img->fill.image2 = "white.png";
    EXPECT_TRUE(colour_near(pixel(160, 240), {1, 1, 1, 1}, 0.02));

    img->fill = Paint::with_image("glow.png");
    img->fill.effect = FillEffects::kMonotone;
    img->fill.params.numbers["r"] = 1;
    EXPECT_TRUE(colour_near(pixel(160, 240), {0.5, 0, 0, 1}, 0.02));
}

TEST_F(EffectsTest, MeshesLeaveNoSeams) {
    picture("red.png", 8, 8, [](int, int) { return SDL_Color{255, 0, 0, 255}; });
    e().fill_effects().define("filter.custom.still", [](const EffectParams&) -> MeshKernel {
        return [](Vec2, double) { return Vec2{}; };
    });
    auto img = Image::make(e().resources(), "red.png", 201, 201);  // cells and tiles fall between pixels
    img->x = 160.3;
    img->y = 240.3;
    e().stage()->insert(img);
    for (int variant = 0; variant < 2; ++variant) {
        img->fill = Paint::with_image("red.png");
        if (variant == 0) img->fill.effect = "filter.custom.still";
        else img->fill.wrap = true, img->fill.scaleX = img->fill.scaleY = 1 / 7.0;
        e().render();
        int gaps = 0;
        for (int i = 70; i < 250; ++i) gaps += drawn(i, 240.5).r < 0.9 || drawn(160.5, i + 80).r < 0.9;
        EXPECT_EQ(gaps, 0) << (variant == 0 ? "warped" : "tiled");
    }
}

// A mesh coarser than its warp needs shows the picture from the wrong place: the drawn picture must match
// the warp itself wherever it is sampled, for waves too short to merge cells and for gentle ones.
TEST_F(EffectsTest, WarpedMeshesFollowTheWarp) {
    // One level of red per pixel across, of green per pixel down.
    picture("ramp.png", 256, 256, [](int x, int y) {
        return SDL_Color{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255};
    });
    auto img = Image::make(e().resources(), "ramp.png", 256, 256);  // spans 32..288 x 112..368
    img->x = 160;
    img->y = 240;
    e().stage()->insert(img);
    struct Case {
        const char* name;
        double amount, waves;  // sideways by amount * sin(waves turns down the picture), up and down likewise
        double cell_px = FillEffect::kCellPx;
    } cases[] = {{"short", 0.05, 2}, {"gentle", 0.003, 1}, {"still", 0, 1}, {"long, on larger cells", 0.01, 1, 16}};
    for (const auto& c : cases) {
        auto wave = [c](double at) { return c.amount * std::sin(2 * M_PI * c.waves * at); };
        e().fill_effects().define("filter.custom.wave", [wave](const EffectParams&) -> MeshKernel {
            return [wave](Vec2 uv, double) { return Vec2{wave(uv.y), wave(uv.x)}; };
        }, {}, c.cell_px);
        img->fill.effect = "filter.custom.wave";
        e().render();
        double worst = 0;
        for (int x = 58; x < 262; x += 7)
            for (int y = 138; y < 342; y += 7) {
                // The texel the warp reads for this pixel's centre.
                const double u = (x + 0.5 - 32) / 256, v = (y + 0.5 - 112) / 256;
                const Color got = drawn(x, y);
                worst = std::max({worst, std::abs(got.r * 255 - std::floor((u + wave(v)) * 256)),
                                  std::abs(got.g * 255 - std::floor((v + wave(u)) * 256))});
            }
        // A level for the pixel grid, one more for the mesh's straight lines through the wave.
        EXPECT_LE(worst, 2) << c.name << ": pixels off the warp";
    }
}
