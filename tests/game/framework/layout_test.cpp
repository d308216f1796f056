/*
 * Checks the layout helpers on screens of different shapes: vertical positions, the image suffix,
 * and the bars that cover what lies outside the design area. Each row gives a window size in
 * pixels, and a new harness and globals work out the scale from it. The later tests cover single
 * rules: rounding at the suffix limit, the space kept for the banner, and sound and colour
 * conversion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/lib_overlay.hpp"
#include "game/framework/settings.hpp"
#include "game/framework/utils.hpp"
#include "tests/support/harness.hpp"

namespace {

// Lengths are in content units, of which 320 by 480 always fit on the screen; only px_w and px_h
// are pixels.
struct ScreenRow {
    const char* what;
    int px_w, px_h;
    double calcY10, calcYBottom480;
    std::vector<engine::Bounds> bars;  // in the order lib_overlay makes them
    std::string suffix;
    double scale;
};

TEST(Layout, ScreensFitTheDesignArea) {
    // 1080 pixels over 320 units give the scale 3.375, so 2340 pixels are about 693.33 units. The
    // design covers 570 of them, and the rest is shared between top and bottom.
    const double cap = (2340 / 3.375 - 570) / 2;  // about 61.67 units
    const std::vector<ScreenRow> rows = {
        {"tall phone", 1080, 2340, -35, 525,
         {{0, 525, 320, 525 + cap, false}, {0, -45 - cap, 320, -45, false}}, "-hd", 3.375},
        {"tablet", 1536, 2048, 10, 480, {}, "-hd", 4.2666666667},
        {"content size", 320, 480, 10, 480, {}, "", 1},
        {"wide window", 1280, 800, 10, 480,
         {{-224, 0, -20, 480, false}, {340, 0, 544, 480, false}}, "", 1.6666666667},
        {"hd threshold", 560, 840, 10, 480, {}, "-hd", 1.75},
        {"just below", 558, 837, 10, 480, {}, "", 1.74375},
    };
    // The wide window scales by 800 / 480, so its 1280 pixels are 768 units, from -224 to 544. The
    // design is 360 wide, from -20 to 340, which leaves a bar on each side. The tablet is exactly
    // 360 units wide and needs none.
    for (const ScreenRow& r : rows) {
        SCOPED_TRACE(r.what);
        testsupport::Harness h({.width = r.px_w, .height = r.px_h});
        auto& g = game::make_globals(h.engine());
        g.kestro_settings = game::settings::build({.targetPlatform = "play"}, h.engine().system());
        // On the tall phone the visible top is 45 units above the content, so 10 becomes -35 and,
        // at the bottom, 480 becomes 525.
        EXPECT_NEAR(game::utils::calcY(10), r.calcY10, 1e-9);
        EXPECT_NEAR(game::utils::calcYBottom(480), r.calcYBottom480, 1e-9);
        const auto s = game::utils::getSuffix();
        EXPECT_EQ(s.suffix, r.suffix);
        // The larger images are drawn at half size, so that both sets cover the same area.
        EXPECT_EQ(s.multiplier, r.suffix.empty() ? 1 : 0.5);
        EXPECT_NEAR(s.scale, r.scale, 1e-12);

        const auto bars = game::lib_overlay::bars(h.engine().screen(), 360, 570);
        ASSERT_EQ(bars.size(), r.bars.size());
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_NEAR(bars[i].xMin, r.bars[i].xMin, 1e-9) << i;
            EXPECT_NEAR(bars[i].yMin, r.bars[i].yMin, 1e-9) << i;
            EXPECT_NEAR(bars[i].xMax, r.bars[i].xMax, 1e-9) << i;
            EXPECT_NEAR(bars[i].yMax, r.bars[i].yMax, 1e-9) << i;
        }
        game::lib_overlay::load();
        size_t made = 0;
        // The comparison adds 1 for each match. It checks that load() draws as many bars as bars()
        // computes, and on screens without bars that it draws none.
        for (const auto& c : h.engine().overlay()->children()) made += c->name == "lib_overlay_bar";
        EXPECT_EQ(made, r.bars.size());
        // Has to come before the next row replaces the engine these globals were made from.
        game::drop_globals();
    }
}

TEST(Layout, SuffixRoundsToTenDecimals) {
    struct Row { double scale; const char* suffix; };
    // At ten decimals 1.74999999996 becomes 1.75 and gets the suffix, while 1.7499999999 already
    // has ten decimals and stays below the limit.
    for (const Row& r : std::vector<Row>{{1.75, "-hd"}, {1.74999999996, "-hd"}, {1.7499999999, ""}, {1.0, ""}, {2, "-hd"}})
        EXPECT_EQ(game::utils::getSuffix(r.scale).suffix, r.suffix) << r.scale;
}

TEST(Layout, CalcYReservesTheBannerOnlyWhenAdsShow) {
    testsupport::Harness h;
    auto& g = game::make_globals(h.engine());
    struct Row { const char* store; bool drop_offset; double expect; };
    for (const Row& r : std::vector<Row>{{"play", false, 10}, {"play", true, 60}, {"itunes", true, 10}, {"windows", true, 10}}) {
        g.kestro_settings = game::settings::build({.targetPlatform = r.store}, h.engine().system());
        // With the offset missing, the play build moves content down by 50 units, from 10 to 60;
        // the other two stores stay at 10.
        if (r.drop_offset) g.kestro_settings.ads_offset.reset();
        EXPECT_EQ(game::utils::calcY(10), r.expect) << r.store << " " << r.drop_offset;
    }
    game::drop_globals();
}

TEST(Layout, SoundSuffixAndColours) {
    testsupport::Harness h;
    auto& g = game::make_globals(h.engine());
    for (const char* store : {"play", "itunes", "amazon", "windows"}) {
        g.kestro_settings = game::settings::build({.targetPlatform = store}, h.engine().system());
        EXPECT_EQ(game::utils::get_sfx_suffix(), std::string(store) == "itunes" ? ".caf" : ".ogg") << store;
    }
    struct Row { nlohmann::json colour; std::array<double, 4> expect; };
    // Channels are divided by 255, so 51 gives 0.2, and a missing alpha counts as 1. A value that
    // is not a list, such as null or "red", gives opaque white.
    for (const Row& r : std::vector<Row>{{{255, 0, 128}, {1, 0, 128 / 255.0, 1}},
                                         {nullptr, {1, 1, 1, 1}},
                                         {"red", {1, 1, 1, 1}},
                                         {{51, 102, 153, 0}, {0.2, 0.4, 0.6, 0}}}) {
        const auto got = game::utils::rgb2unit(r.colour);
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], r.expect[i], 1e-12) << r.colour.dump() << " " << i;
    }
    game::drop_globals();
}

}  // namespace
