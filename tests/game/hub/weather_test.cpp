/*
 * Builds a back layer of seven named rectangles on a harness engine and drives weather objects
 * over it through change, set and record. gtest constructs the fixture anew for each test, so a
 * shade that one test adds to the layer is gone in the next. The random draws are judged by
 * counting nights over many fresh objects, the rest by exact state.
 */
#include "game/hub/weather.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "game/framework/globals.hpp"
#include "tests/support/harness.hpp"

namespace {

class WeatherTest : public ::testing::Test {
protected:
    WeatherTest() {
        // The members are built before this body runs, so the harness already has an engine to
        // give the globals.
        game::make_globals(h.engine());
        scene = game::lib_object::new_object();
        back = scene->add_layer("back");
        // The reception's back layer: three clouds, background_1, weather_group, the wave, the wall background_2.
        for (const char* name : {"cloud_1", "cloud_2", "cloud_3", "background_1", "weather_group", "wave1",
                                 "background_2"}) {
            auto r = engine::Rect::make(10, 10);
            r->name = name;
            back->insert(r);
            // Each rectangle is reachable both by its place in the layer and by its name; the
            // shade test reads both.
            scene->items[name] = r;
        }
        // A position other than zero lets the shade test tell a shade placed on background_1 from
        // one left at a default.
        scene->items["background_1"]->x = 160;
        scene->items["background_1"]->y = 155;
        h.engine().stage()->insert(scene);
    }
    // This body runs before the members are destroyed, so the globals go while the harness engine
    // still exists.
    ~WeatherTest() override { game::drop_globals(); }

    game::weather::WeatherPtr make() { return game::weather::new_weather({.scene = scene}); }

    testsupport::Harness h;
    game::lib_object::BaseObjectPtr scene;
    std::shared_ptr<engine::Group> back;
};

TEST_F(WeatherTest, ANewDrawIsNightAbout29TimesIn100) {
    int nights = 0;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) {
        // A fresh object for each draw, because change on a night turns to day and would skew the
        // count.
        auto w = make();
        w->change();
        EXPECT_FALSE(w->is_raining);
        EXPECT_FALSE(w->is_windy);
        nights += w->is_night;
        EXPECT_EQ(w->record(), (nlohmann::json{{"night", w->is_night}, {"rain", false}, {"wind", false}}));
    }
    // The bounds are 480 and 680 around the 580 nights expected from 2000 draws; one standard
    // deviation is about 20, so chance alone rarely fails this.
    EXPECT_GT(nights, draws * 24 / 100);
    EXPECT_LT(nights, draws * 34 / 100);
}

TEST_F(WeatherTest, ANightWeatherChangesToDay) {
    auto w = make();
    w->set({{"night", true}});
    for (int i = 0; i < 50; ++i) {
        // Night is set again on each pass since the change below leaves day. If change drew freely
        // at 29 in 100, fifty days in a row would come up less than once in ten million runs.
        w->set({{"night", true}});
        w->change();
        EXPECT_FALSE(w->is_night);
    }
}

TEST_F(WeatherTest, SetTakesTheRecordsNightAndNeverRainOrWind) {
    struct Case {
        nlohmann::json record;
        bool night;
    };
    // A record without night, an empty one and a null one all give day. A stated night value is
    // expected to hold even beside random.
    const std::vector<Case> cases = {
        {{{"night", true}, {"rain", true}, {"wind", true}}, true},
        {{{"night", false}, {"random", true}}, false},
        {{{"rain", true}}, false},
        {nlohmann::json::object(), false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        auto w = make();
        w->set(c.record);
        EXPECT_EQ(w->is_night, c.night) << c.record.dump();
        EXPECT_FALSE(w->is_raining);
        EXPECT_FALSE(w->is_windy);
    }
    // With random alone the night is drawn: about 290 of 1000 are expected, and the bounds leave
    // 50 on either side.
    int nights = 0;
    for (int i = 0; i < 1000; ++i) {
        auto w = make();
        w->set({{"random", true}});
        nights += w->is_night;
    }
    EXPECT_GT(nights, 240);
    EXPECT_LT(nights, 340);
}

TEST_F(WeatherTest, TheNightShadeLiesBetweenTheSeaAndTheWall) {
    auto w = make();
    w->set({{"night", false}});
    EXPECT_FALSE(scene->items.count("night_darkness"));
    w->set({{"night", true}});
    auto shade = scene->items.at("night_darkness");
    // Places count from 0: wave1 is at 5 and background_2 was at 6, so a shade put in front of the
    // wall takes 6 and pushes the wall to 7.
    ASSERT_EQ(back->index_of(shade.get()), 6);
    EXPECT_EQ(back->child(7)->name, "background_2");
    EXPECT_DOUBLE_EQ(shade->x, 160);
    EXPECT_DOUBLE_EQ(shade->y, 155);
    EXPECT_DOUBLE_EQ(shade->alpha, 0.5);
    EXPECT_TRUE(shade->isVisible);
    w->set({{"night", false}});
    EXPECT_FALSE(shade->isVisible);
    w->set({{"night", true}});
    // Day only hides the shade; the next night must show the same object, not add a second one to
    // the layer.
    EXPECT_EQ(scene->items.at("night_darkness"), shade);
    EXPECT_TRUE(shade->isVisible);
}

}  // namespace
