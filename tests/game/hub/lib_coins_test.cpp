/*
 * Checks the coin count, the file that keeps it and the counter that shows it. Tests compare three
 * views of the same number: the count in memory, the one saved in the file and the text on the
 * counter. An animated gain reaches all three when its star lands, or earlier if the flight is cut
 * short. The fixture supplies a layer on the stage that holds both the counters and the flying
 * stars.
 */
#include "game/hub/lib_coins.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/fake_mixer_backend.hpp"
#include "engine/util/files.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"
#include "tests/support/harness.hpp"

namespace {

using game::lib_coins::CoinsDisplayPtr;

class CoinsTest : public ::testing::Test {
protected:
    CoinsTest() {
        auto& g = game::make_globals(h.engine());
        g.session = {.music = true, .sound = true};
        game::sounds::start();
        layer = engine::Group::make();
        h.engine().stage()->insert(layer);
    }
    ~CoinsTest() override { game::drop_globals(); }

    // The assertion returns from this helper alone, so a failed write marks the test as failed
    // while its body runs on.
    void write_coins_file(const std::string& text) {
        ASSERT_TRUE(engine::write_file_atomic(h.engine().dirs().documents / game::lib_coins::kFilename, text));
    }
    // The count in "coins.dat", or -1 when the file holds none.
    int saved() {
        // A missing file, a value that is no object and an object without the key all give -1,
        // which keeps them apart from a saved 0.
        auto t = game::utils::loadTable(game::lib_coins::kFilename);
        if (!t || !t->is_object() || !t->contains("coins")) return -1;
        return (*t)["coins"].get<int>();
    }
    std::string shown(const CoinsDisplayPtr& d) {
        return std::static_pointer_cast<engine::Text>(d->items.at("coin_ammount"))->text();
    }
    // Left edge 0 and top 20 are the base for the positions checked in the layout test.
    CoinsDisplayPtr counter() {
        auto d = game::lib_coins::new_coins_display({.x = 0, .y = 20});
        layer->insert(d);
        return d;
    }
    int plays(const std::string& sound) {
        const auto& calls = static_cast<engine::FakeMixerBackend&>(h.engine().audio().backend()).calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const engine::MixerCall& c) {
            return c.op == "play" && c.path.find(sound) != std::string::npos;
        }));
    }
    game::lib_coins::AddCoinsOptions flight() { return {.animation = true, .x = 160, .y = 240, .group = layer}; }

    testsupport::Harness h;
    std::shared_ptr<engine::Group> layer;
};

TEST_F(CoinsTest, FirstStartShowsTenAndWritesTheFile) {
    // The starting count of 10 belongs to a missing file; a file that exists but holds no usable
    // number gives 0, as the next test shows.
    ASSERT_FALSE(game::utils::fileExists(game::lib_coins::kFilename));
    auto d = counter();
    EXPECT_EQ(shown(d), "10");
    EXPECT_EQ(saved(), 10);
}

TEST_F(CoinsTest, CountsFromTheFileAreWholeNumbersWithinRange) {
    struct Case {
        std::string file;
        int coins;
    };
    // Fractions are cut off, not rounded, and numbers are held between 0 and 999999. Text such as
    // "70" is not converted but counts as 0.
    const std::vector<Case> cases = {
        {R"({"coins": 57})", 57},        {R"({"coins": 12.7})", 12},   {R"({"coins": -3})", 0},
        {R"({"coins": 5000000})", 999999}, {R"({"coins": "70"})", 0}, {R"({"coins": null})", 0},
        {R"({})", 0},                    {R"([1, 2])", 0},             {"not json", 0},
    };
    for (const auto& c : cases) {
        write_coins_file(c.file);
        auto d = counter();
        EXPECT_EQ(game::lib_coins::get_coins(), c.coins) << c.file;
        EXPECT_EQ(shown(d), std::to_string(c.coins)) << c.file;
        d->destroy();
    }
}

// On a device the amount text sits lower, by 2 units on Android and 4 elsewhere; the simulator keeps it.
TEST_F(CoinsTest, InitLoadsTheCountAndNudgesTheTextOnADevice) {
    // Measured before init has run in this test, so it is the height without any nudge.
    const double rest = std::static_pointer_cast<engine::Text>(counter()->items.at("coin_ammount"))->y;
    struct Case {
        const char* device;
        double nudge;
    };
    // Each height is compared with the same rest value: iOS ends at 4, not at 6, so a nudge
    // replaces the one before it instead of adding to it.
    for (const Case& c : {Case{"desktop", 0}, Case{"android", 2}, Case{"ios", 4}}) {
        SCOPED_TRACE(c.device);
        h.engine().system() = *engine::device_profile(c.device);
        game::lib_coins::set_coins(42);
        game::lib_coins::init();
        EXPECT_EQ(game::lib_coins::get_coins(), 42);
        auto d = counter();
        EXPECT_EQ(shown(d), "42");
        EXPECT_DOUBLE_EQ(std::static_pointer_cast<engine::Text>(d->items.at("coin_ammount"))->y, rest + c.nudge);
    }
}

TEST_F(CoinsTest, GivingStopsAtTheHighestCount) {
    game::lib_coins::set_coins(999998);
    EXPECT_EQ(game::lib_coins::give_coins(), 999999);
    // 999999 + 5 stays at the limit, and the returned value is the resulting count, not the number
    // given.
    EXPECT_EQ(game::lib_coins::give_coins(5), 999999);
    EXPECT_EQ(saved(), 999999);
}

TEST_F(CoinsTest, WithoutAnimationTheCoinCountsAtOnce) {
    auto d = counter();
    // The return value is the time until the coin counts, in milliseconds: 0 here, 1300 with a
    // flying star.
    EXPECT_EQ(d->add_coins(1), 0);
    EXPECT_EQ(shown(d), "11");
    EXPECT_EQ(saved(), 11);
}

TEST_F(CoinsTest, TheTabShowsFromFifteenUnitsLeftOfTheStar) {
    // One digit and six digits: the star's left edge must not move with the width of the number,
    // while the frame's right edge must.
    for (const char* file : {R"({"coins": 7})", R"({"coins": 123456})"}) {
        write_coins_file(file);
        auto d = counter();
        const auto icon = d->items.at("coin_icon")->content_bounds();
        EXPECT_NEAR(icon.xMin, 15, 1e-6) << file;
        EXPECT_NEAR(d->collect_x, icon.xMin + 12, 1e-6);
        EXPECT_NEAR(d->collect_y, 20 + 43.0 / 2, 1e-6);
        const double text_width = d->items.at("coin_ammount")->get_width();
        // The fixed parts add up to 67, so a number 30 units wide would put the frame's right edge
        // at 97.
        EXPECT_NEAR(d->items.at("frame")->content_bounds().xMax, 15 + 24 + 10 + text_width + 18, 1e-6);
        d->destroy();
    }
}

TEST_F(CoinsTest, TheFlyingStarCountsWhenItLands) {
    auto d = counter();
    EXPECT_EQ(d->add_coins(1, flight()), 1300);
    EXPECT_EQ(plays("star_receive"), 1);
    // The sound comes at the start of the flight, but at 500 of 1300 ms neither the count nor the
    // file has changed.
    h.advance(500);
    EXPECT_EQ(game::lib_coins::get_coins(), 10);
    EXPECT_EQ(saved(), 10);
    EXPECT_TRUE(d->items.count("star"));
    h.advance(800);
    EXPECT_EQ(game::lib_coins::get_coins(), 11);
    EXPECT_EQ(saved(), 11);
    EXPECT_EQ(shown(d), "11");
    EXPECT_FALSE(d->items.count("star"));
    EXPECT_FALSE(d->flying());
}

TEST_F(CoinsTest, ACoinInFlightIsNeverLost) {
    // The counter goes with its scene during the flight, or a second coin cuts the first one's flight short.
    for (int ms : {50, 400}) {
        game::lib_coins::set_coins(10);
        auto d = counter();
        d->add_coins(1, flight());
        h.advance(ms);
        // Destroying the counter books the coin at once: the file says 11 before any more time
        // passes. The wait afterwards shows that the landing does not book it again.
        d->destroy();
        EXPECT_EQ(saved(), 11) << ms;
        h.advance(2000);
        EXPECT_EQ(game::lib_coins::get_coins(), 11) << ms;
    }
    game::lib_coins::set_coins(10);
    auto d = counter();
    d->add_coins(1, flight());
    h.advance(400);
    // The second gain books the first coin right away, 10 + 1 = 11, and its own two follow on
    // landing, giving 13.
    d->add_coins(2, flight());
    EXPECT_EQ(saved(), 11);
    EXPECT_EQ(shown(d), "11");
    h.advance(2000);
    EXPECT_EQ(saved(), 13);
    EXPECT_EQ(shown(d), "13");
}

TEST_F(CoinsTest, ShowSlidesOutByItsWidthFromItsStart) {
    auto d = counter();
    const double width = d->get_width();
    d->show(false);
    h.advance(600);
    EXPECT_NEAR(d->x, -width, 1e-6);
    // Hiding a hidden counter must not move it by a second width.
    d->show(false);
    h.advance(600);
    EXPECT_NEAR(d->x, -width, 1e-6);
    d->show(true);
    h.advance(200);
    // The way out is measured from the starting place. Measured from the current x, a hide during
    // the slide back would end too far left.
    d->show(false);  // wherever the slide back has got to
    h.advance(600);
    EXPECT_NEAR(d->x, -width, 1e-6);
    d->show(true);
    h.advance(600);
    EXPECT_NEAR(d->x, 0, 1e-6);
    EXPECT_FALSE(d->is_hidden);
}

}  // namespace
