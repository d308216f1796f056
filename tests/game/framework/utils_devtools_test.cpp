/*
 * Checks the developer helpers of game::utils: timer and memory listings, loading texts, advert
 * placeholders, screenshots, drawing aids and small text and list functions. The fixture creates
 * globals for a chosen set of build constants, and a test may call start() again to switch to
 * another build or to discard the current globals. Results are read from the debug log, from the
 * stage and from files in the harness's documents directory. Tests that compare counts of
 * listeners or timers first take a baseline or clear what is there, since the engine can have some
 * of its own.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/util/base64.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json.hpp"
#include "engine/widgets/activity_indicator.hpp"
#include "game/framework/game_scene.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/settings.hpp"
#include "game/framework/utils.hpp"
#include "game/main.hpp"
#include "tests/support/harness.hpp"

namespace {

using nlohmann::json;

class DevTools : public ::testing::Test {
protected:
    void SetUp() override { start({}); }
    void TearDown() override { game::drop_globals(); }
    // Can be called again in the middle of a test: the new globals replace the old ones, along
    // with whatever lived in them, such as the log and the memory monitors.
    void start(game::settings::BuildConstants c) {
        auto& g = game::make_globals(h.engine());
        g.kestro_settings = game::settings::build(c, h.engine().system());
        g.debug_state.keep_log = true;
    }
    std::vector<std::string>& log() { return game::G().debug_state.log; }
    bool exists(const std::string& name) { return std::filesystem::exists(h.engine().dirs().documents / name); }
    testsupport::Harness h;
};

// A scene that claims the back key and counts the presses it is told of. The count is kept in the
// test's own variable because the scene manager owns the scene.
class Probe : public game::GameScene {
public:
    explicit Probe(int& told) : told_(told) {}
    bool has_back_handler() const override { return true; }
    void onBackButtonPressed() override { ++told_; }

private:
    int& told_;
};

}  // namespace

TEST_F(DevTools, ListTimersShowsEveryRunningTimerInEveryBuild) {
    auto& timers = h.engine().timers();
    // Clears timers set up by the engine or the globals, so the listing holds just the two added
    // next.
    timers.cancel_all();
    timers.add(500, [](const engine::TimerEvent&) {}, 1, "one");
    timers.add(1000, [](const engine::TimerEvent&) {}, 0, "two");
    game::utils::list_timers();
    const std::string rule(41, '-');
    const std::vector<std::string> fields = {"tag", "delay", "iterations", "count", "paused", "remaining"};
    auto& l = log();
    // Three heading lines, then a title, six fields and a rule for each timer, then a closing
    // rule: 3 + 2 * 8 + 1 = 20.
    ASSERT_EQ(l.size(), 3 + 2 * (2 + fields.size()) + 1);
    EXPECT_EQ(l[0], rule);
    EXPECT_EQ(l[1], "-- TIMER LIST ---------------------------");
    EXPECT_EQ(l[2], rule);
    EXPECT_EQ(l.back(), rule);
    const std::vector<std::string> tags = {"one", "two"};
    for (size_t t = 0; t < 2; ++t) {
        // The timer blocks start at entries 3 and 11.
        const size_t at = 3 + t * (2 + fields.size());
        EXPECT_TRUE(std::regex_match(l[at], std::regex(std::to_string(t + 1) + "\ttimer: [0-9]+"))) << l[at];
        // Only the field name and its place are checked here, because values such as the remaining
        // time depend on the clock.
        for (size_t f = 0; f < fields.size(); ++f)
            EXPECT_EQ(l[at + 1 + f].rfind("\t" + fields[f] + "\t", 0), 0u) << l[at + 1 + f];
        EXPECT_EQ(l[at + 1], "\ttag\t" + tags[t]);
        EXPECT_EQ(l[at + 1 + fields.size()], rule);
    }
    // Iterations is the third field, so it stands three entries below its timer's title: entry 6
    // for the first timer, 14 for the second.
    EXPECT_EQ(l[3 + 3], "\titerations\t1");
    EXPECT_EQ(l[3 + 8 + 3], "\titerations\t0");

    log().clear();
    game::utils::print_timers();  // debug builds only
    EXPECT_TRUE(log().empty());
}

// The returned string and the logged entry must be the same, and the prefix is used as given,
// including its trailing blank.
TEST_F(DevTools, MemUsagePrintsItsLineInEveryBuild) {
    const std::string line = game::utils::memUsage("boot ");
    ASSERT_EQ(log(), std::vector<std::string>{line});
    // Memory figures carry eight decimals and texture figures six.
    const std::regex shape(R"(boot \| MEM: \d+\.\d{8} - high: \d+\.\d{8} \| TEX: \d+\.\d{6} - high: \d+\.\d{6} \|)");
    EXPECT_TRUE(std::regex_match(line, shape)) << line;
}

TEST_F(DevTools, LoadingTextKeepsTheBackKeyFromTheScene) {
    int told = 0;
    h.engine().scenes().register_scene("probe", [&] { return std::make_unique<Probe>(told); });
    h.engine().scenes().go_to("probe");
    // Gives the scene change time to complete, so that the probe is the current scene when the key
    // arrives.
    h.frames(3);
    struct Row {
        bool loading;
        int told;
    } rows[] = {{true, 0}, {false, 1}, {true, 0}};
    // Showing, hiding and showing again proves that the key goes back to the scene once the text
    // is gone and is taken from it again afterwards.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.loading);
        told = 0;
        game::utils::show_loading(r.loading);
        // The cast of an empty pointer is empty too, so this one variable covers both the shown
        // and the hidden state.
        auto text = std::dynamic_pointer_cast<engine::Text>(game::G().debug_state.loading_img);
        EXPECT_EQ(text != nullptr, r.loading);
        if (text) {
            EXPECT_EQ(text->text(), "Loading...");
            EXPECT_EQ(text->style().font, "FredokaOne-Regular");
            EXPECT_TRUE(text->on_stage());
        }
        // The key counts as handled in both states; what differs is whether the scene hears of it.
        EXPECT_TRUE(game::main::onKeyEvent("q", "down"));
        EXPECT_EQ(told, r.told);
    }
}

// The placeholder needs both the "play" platform and a debug build. The plain flag only changes
// what is drawn, a rectangle instead of an image.
TEST_F(DevTools, PlaceholderBannerOnlyWhereBothSettingsAllowIt) {
    struct Row {
        game::settings::BuildConstants build;
        bool plain;
        const char* kind;  // none when empty
    };
    const std::vector<Row> rows = {
        {{.targetPlatform = "play", .debug = true}, false, "image"},
        {{.targetPlatform = "play", .debug = true}, true, "rect"},
        {{.targetPlatform = "play", .debug = false}, false, ""},
        {{.targetPlatform = "itunes", .debug = true}, false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.build.targetPlatform) + (r.build.debug ? " debug" : "") + (r.plain ? " plain" : ""));
        start(r.build);
        auto& d = game::utils::dev_tools();
        // The old placeholder has to leave the stage even in the rows where no new one may take
        // its place.
        auto earlier = engine::Rect::make(10, 10);  // a placeholder shown before
        h.engine().stage()->insert(earlier);
        d.ad = earlier;
        game::utils::simulateAds({}, r.plain);
        EXPECT_FALSE(earlier->on_stage());
        if (!*r.kind) {
            EXPECT_EQ(d.ad, nullptr);
            continue;
        }
        ASSERT_NE(d.ad, nullptr);
        EXPECT_STREQ(d.ad->kind(), r.kind);
        EXPECT_TRUE(d.ad->on_stage());
        const auto b = d.ad->content_bounds();
        // Measured from the screen origin and not from 0, because the visible area can begin above
        // the content area.
        EXPECT_DOUBLE_EQ(b.yMin, h.engine().screen().screenOriginY);
        EXPECT_DOUBLE_EQ((b.xMin + b.xMax) / 2, 160);
        EXPECT_DOUBLE_EQ(b.yMax - b.yMin, 50);
    }
}

// Shot numbers run on from one strip to the next. Mode 2 still takes a number and logs its name,
// shots_android_3.jpg, but leaves no file.
TEST_F(DevTools, ScreenshotStripSavesNumberedShots) {
    struct Row {
        int mode;
        bool file;
    } rows[] = {{1, true}, {3, true}, {2, false}};
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        auto strip = game::utils::screenshotButton(r.mode);
        // Cleared after the strip is made, so the exact comparison sees nothing but what the touch
        // logged.
        log().clear();
        h.touch("began", 160, 10);
        h.touch("ended", 160, 10);
        const std::string name = "shots_android_" + std::to_string(++n) + ".jpg";
        EXPECT_EQ(log(), std::vector<std::string>{"taking screenshot: " + name});
        EXPECT_EQ(exists(name), r.file);
        // A strip left on the stage could answer the next row's touch as well.
        strip->remove_self();
    }
}

TEST_F(DevTools, TextAndListHelpers) {
    // Hours are not padded while minutes and seconds have two digits: 36061 seconds is 10 hours, 1
    // minute and 1 second, "10:01:01".
    const struct {
        double seconds;
        const char* text;
    } times[] = {{59, "0:00:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {36000 + 61, "10:01:01"}};
    for (const auto& t : times) EXPECT_EQ(game::utils::formatTime(t.seconds), t.text);

    std::string big;
    // As 7 shares no factor with 256, a thousand steps pass through every byte value, zero
    // included, so text that is not printable is covered too.
    for (int i = 0; i < 1000; ++i) big += static_cast<char>(i * 7);
    const struct {
        std::string plain, coded;
    } codes[] = {{"abc", "YWJj"}, {"", ""}, {"ab", "YWI="}, {big, engine::base64_encode(big)}};
    for (const auto& c : codes) {
        EXPECT_EQ(game::utils::base64_encode(c.plain), c.coded);
        EXPECT_EQ(game::utils::base64_decode(c.coded), c.plain);
    }
    // Input outside the alphabet gives an empty string, not a partly decoded one.
    EXPECT_EQ(game::utils::base64_decode("not base64!"), "");

    // A null in place of the list and an object in place of the list both answer false; the values
    // of an object are not searched.
    const struct {
        json value, list;
        bool found;
    } lists[] = {
        {2, {1, 2, 3}, true},  {"b", {"a", "b"}, true}, {4, {1, 2, 3}, false},
        {3, {1, nullptr, 3}, false},  // the gap ends the list
        {nullptr, {1}, false}, {1, nullptr, false},     {1, {{"a", 1}}, false},
    };
    for (const auto& l : lists) EXPECT_EQ(game::utils::in_array(l.value, l.list), l.found) << l.value << l.list;

    EXPECT_TRUE(game::utils::testNetworkConnection());
}

TEST_F(DevTools, TrimKeepsTheAlignedEdge) {
    struct Row {
        const char* align;
        double width;
        const char* suffix;
    } rows[] = {{"left", 60, "..."}, {"center", 60, ""}, {"right", 60, ".."}, {"left", 1000, "..."}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.align) + " " + std::to_string(r.width));
        // Several letters here take two bytes in UTF-8, so a position counted in bytes differs
        // from one counted in letters.
        const std::string original = "Grüße aus dem Krankenhaus";
        auto t = engine::Text::make(h.engine().resources(), original, {.size = 12});
        // A quarter anchor lies on none of the three edges, so x has to move whenever the width
        // shrinks. Cutting a 160 wide text to 60 with its left edge fixed at 100 - 40 = 60 would
        // put x at 60 + 15 = 75.
        t->anchorX = 0.25;
        t->x = 100;
        auto edges = [&] {
            const double w = t->get_width(), left = t->x - t->anchorX * w;
            return std::array<double, 3>{left, left + w / 2, left + w};
        };
        const auto before = edges();
        // The narrow rows mean something only if the full text is wider than 60 in this font.
        ASSERT_GT(before[2] - before[0], 60);
        game::utils::trim_new_text(*t, {.width = r.width, .align = r.align, .suffix = r.suffix});
        // Text that already fits keeps its wording, its position and gets no suffix.
        if (r.width >= before[2] - before[0]) {
            EXPECT_EQ(t->text(), original);
            EXPECT_EQ(t->x, 100);
            continue;
        }
        const std::string shown = t->text(), suffix = r.suffix;
        ASSERT_GE(shown.size(), suffix.size());
        EXPECT_EQ(shown.substr(shown.size() - suffix.size()), suffix);
        const std::string kept = shown.substr(0, shown.size() - suffix.size());
        // What remains must be an unbroken start of the original, byte for byte.
        EXPECT_EQ(original.rfind(kept, 0), 0u);
        auto probe = engine::Text::make(h.engine().resources(), kept, {.size = 12});
        // The limit is tested on the kept part alone; the suffix is not counted here.
        EXPECT_LE(probe->get_width(), r.width);
        const int edge = std::string(r.align) == "left" ? 0 : std::string(r.align) == "center" ? 1 : 2;
        EXPECT_NEAR(edges()[edge], before[edge], 1e-9);
    }
}

TEST_F(DevTools, PolygonRecorderAddsAPointPerUnclaimedTouch) {
    // The name is given without an extension and the file is read back below as shape.json.
    auto id = game::utils::create_polygon({.filename = "shape"});
    const double pts[][2] = {{10, 20}, {100, 40}, {50, 200}};
    for (const auto& p : pts) h.tap(p[0], p[1]);
    // The returned id is the touch listener's. Once it is removed, the tap at (5, 5) must not
    // reach the recorded list.
    h.engine().events().remove(id);
    h.tap(5, 5);
    auto saved = game::utils::loadTable("shape.json");
    ASSERT_TRUE(saved);
    // Points are stored as one flat run of x and y; the JSON comparison treats 10 and 10.0 as
    // equal.
    EXPECT_EQ(*saved, json({10, 20, 100, 40, 50, 200}));
}

// Fine steps stop at a hundred lines each way; coarse ones cover the visible area edge to edge.
TEST_F(DevTools, GridDrawsAtMostAHundredLinesEachWay) {
    auto lines = [](const engine::Group& g, bool vertical) {
        int n = 0;
        for (const auto& c : g.children())
            if (dynamic_cast<const engine::Line*>(c.get())) {
                const engine::Bounds b = c->local_bounds();
                // A vertical line has no width and a horizontal one no height, which is how the
                // two directions are told apart.
                n += (vertical ? b.width() : b.height()) == 0 ? 1 : 0;
            }
        return n;
    };
    auto fine = game::utils::grid(1, 1);
    EXPECT_EQ(lines(*fine, true), 100);
    EXPECT_EQ(lines(*fine, false), 100);
    fine->remove_self();
    const auto& f = h.engine().screen();
    auto coarse = game::utils::grid(40, 100);
    // The extra line closes the far edge: a width of 320 in steps of 40 would need 320 / 40 + 1 =
    // 9 lines.
    EXPECT_EQ(lines(*coarse, true), static_cast<int>(f.actualContentWidth / 40) + 1);
    EXPECT_EQ(lines(*coarse, false), static_cast<int>(f.actualContentHeight / 100) + 1);
}

TEST_F(DevTools, MemoryMonitorsEndWithTheirRecord) {
    auto& bus = h.engine().events();
    const size_t before = bus.count("enterFrame");
    game::utils::monitorMem();
    game::utils::displayMemUsage();
    // One listener for each monitor.
    EXPECT_EQ(bus.count("enterFrame"), before + 2);
    // Passing true takes the display away, so the call after it adds a listener again and the
    // total is unchanged.
    game::utils::displayMemUsage(true);
    game::utils::displayMemUsage();
    EXPECT_EQ(bus.count("enterFrame"), before + 2);  // shown again, not twice
    h.frames(2);
    start({});  // the next run's record: the old one's monitors go with it
    EXPECT_EQ(bus.count("enterFrame"), before);
    log().clear();
    h.frames(2);
    // An empty log after two more frames shows that the old monitors write nothing into the new
    // globals.
    EXPECT_TRUE(log().empty());
}

// A flat list reads back as points, an odd last coordinate dropped; the outline drawn from it is on the stage.
TEST_F(DevTools, OutlinesAndPolygonsConvertBothWays) {
    struct Case {
        std::vector<double> flat;
        std::vector<engine::Vec2> points;
    };
    const Case cases[] = {
        {{}, {}},
        {{1, 2, 3, 4}, {{1, 2}, {3, 4}}},
        {{1, 2, 3}, {{1, 2}}},
        {{-5, 0.5, 10, 20, 30, 40}, {{-5, 0.5}, {10, 20}, {30, 40}}},
    };
    for (const Case& c : cases) {
        const auto points = game::utils::outline2polygon(c.flat);
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].x, c.points[i].x);
            EXPECT_EQ(points[i].y, c.points[i].y);
        }
        // Only lists of even length survive the round trip: {1, 2, 3} becomes the single point (1,
        // 2), which reads back as {1, 2}.
        if (c.flat.size() % 2 == 0) {
            EXPECT_EQ(game::utils::polygon2outline(points), c.flat);
        }
    }
    auto line = game::utils::draw_outline({0, 0, 100, 0, 100, 50});
    EXPECT_EQ(line->parent(), h.engine().stage().get());
    EXPECT_EQ(line->local_bounds().width(), 100);
    EXPECT_EQ(line->local_bounds().height(), 50);
}

TEST_F(DevTools, SafeFrameOutlinesTheLandscapeAreaAtTheCentre) {
    auto r = game::utils::safe_frame();
    EXPECT_EQ(r->parent(), h.engine().stage().get());
    EXPECT_EQ(r->x, engine::kContentWidth / 2);
    EXPECT_EQ(r->y, engine::kContentHeight / 2);
    EXPECT_EQ(r->strokeWidth, 1);
    const engine::Bounds b = r->local_bounds();
    // The tolerance of 1 allows for the stroke being part of the bounds.
    EXPECT_NEAR(b.width(), 480, 1);
    EXPECT_NEAR(b.height(), 320, 1);
}

TEST_F(DevTools, LoadingScreenIsThePlatformIndicator) {
    auto& indicator = h.engine().service<engine::ActivityIndicator>();
    // Repeating a state must change nothing: requests are not counted, so a single false hides the
    // indicator after two trues.
    for (bool on : {true, true, false, false, true}) {
        game::utils::loading_screen(on);
        EXPECT_EQ(indicator.shown(), on);
    }
    game::utils::loading_screen(false);
}

// Nothing to read writes nothing.
TEST_F(DevTools, AnimationExportNeedsADocument) {
    for (const char* path : {"", "no_such_document.json"}) {
        EXPECT_FALSE(game::utils::spine_export_animations(path, "rest.json")) << path;
        for (const char* file : {"_anim_animation_list.json", "_anim_animation_events.json", "rest.json"})
            EXPECT_FALSE(exists(file)) << path << " " << file;
    }
}

// Zones without daylight-saving rules, so the offset is the same on any date the clock reads.
TEST_F(DevTools, TimezoneIsLocalMinusUniversalSeconds) {
    const char* old = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the pointer that getenv returned. Afterwards
    // old only tells whether the variable was set.
    const std::string saved = old ? old : "";
    struct Case {
        const char* tz;
        long seconds;
    };
    // POSIX zone strings count westward, so their sign is the reverse of the offset: EST5 is
    // -18000 seconds and IST-5:30 is +19800.
    for (const Case& c : {Case{"UTC0", 0}, Case{"EST5", -5 * 3600}, Case{"IST-5:30", 5 * 3600 + 1800}}) {
        setenv("TZ", c.tz, 1);
        tzset();
        EXPECT_EQ(game::utils::get_timezone(), c.seconds) << c.tz;
    }
    // The zone belongs to the whole process, so later tests would inherit it. An unset variable is
    // unset again, since an empty one is not the same thing.
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}
