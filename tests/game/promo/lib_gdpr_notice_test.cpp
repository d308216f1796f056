/*
 * Follows the notice strip through its life: whether the server is asked, which answers put a
 * strip up, how it is laid out and how it goes away. NoticeScene calls load() as the menu comes
 * into view, so a test serves its answer first and then goes to the menu. A marker document stops
 * later runs from asking, and the tests check when it is written. The counters hides and shows
 * stand in for the ad banner, which has to come back once for a strip that hid it.
 */
#include "game/promo/lib_gdpr_notice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/util/json.hpp"
#include "tests/game/promo/promo_fixture.hpp"

namespace {

using nlohmann::json;
using Behaviour = testsupport::FixtureServer::Behaviour;

// The question for the notice and the open and close notifications go to the same address. They
// differ by the "action" parameter, so a plain count of requests mixes them.
constexpr const char* kConfig = "/get_gdpr_config.php";

// A scene that loads the notice as it comes into view, as the menu does.
struct NoticeScene : engine::Scene {
    void show(engine::Phase phase) override {
        // Acts on one phase alone, so that the other phase of the same visit does not load a
        // second time.
        if (phase == engine::Phase::Will) game::lib_gdpr_notice::load();
    }
};

struct NoticeWorld : promo_test::World {
    NoticeWorld() {
        // The calls hold a pointer to this world and count into it, so they may only run while it
        // exists.
        game::lib_gdpr_notice::set_banner_calls(
            {.hide_banner = [this] { ++hides; }, .show_banner = [this] { ++shows; }});
        auto& scenes = h.engine().scenes();
        scenes.register_scene("menu", [] { return std::make_unique<NoticeScene>(); });
        scenes.register_scene("other", [] { return std::make_unique<engine::Scene>(); });
    }
    void answer(const json& config) { server.serve(kConfig, engine::dump_json(config)); }
    // Waits until the answer has been dealt with, so a strip can be looked for right after the
    // call. A test that needs the request still open calls go_to() itself.
    void to(const std::string& scene) {
        h.engine().scenes().go_to(scene);
        settle();
        h.frames(1);
    }
    std::shared_ptr<engine::DisplayObject> strip() { return h.find("gdpr_notice"); }
    // Without an action it counts the requests that have no "action" parameter, which are the
    // questions for the notice. With one it counts those whose action is equal to it.
    size_t asked(const std::optional<std::string>& action = std::nullopt) {
        size_t n = 0;
        for (auto& r : requests_to(kConfig)) {
            auto it = r.query.find("action");
            n += action ? it != r.query.end() && it->second == *action : it == r.query.end();
        }
        return n;
    }
    int hides = 0, shows = 0;
};

TEST(GdprNotice, MarkerFileMeansNoRequest) {
    NoticeWorld w;
    // The answer served below would put a strip up, so its absence is due to this marker.
    w.put_doc(game::lib_gdpr_notice::kMarkerFile, R"({"seen":true})");
    w.answer({{"t", "Hello"}});
    w.to("menu");
    w.run(200);
    EXPECT_EQ(w.asked(), 0u);
    EXPECT_FALSE(w.strip());
}

TEST(GdprNotice, AnswersDecideStripAndMarker) {
    struct Row {
        const char* what;
        std::string body;
        std::optional<Behaviour> behaviour;
        bool strip, marker;
    };
    // Joins n lines with a backslash and an n, the two characters the notice splits at: lines(2,
    // 3) gives xxx\nxxx.
    auto lines = [](size_t n, size_t width) {
        std::string t;
        for (size_t i = 0; i < n; ++i) t += (i ? "\\n" : "") + std::string(width, 'x');
        return engine::dump_json(json{{"t", t}});
    };
    // Ten lines pass and eleven are refused although their text is far shorter, so the count
    // decides there and not the length. The text "e" means that no notice is due: no strip, but
    // the marker is written, so the question is settled. Refused and failed answers leave no
    // marker, and a later run can ask again.
    for (const Row& r : {Row{"a notice", R"({"t":"Hello"})", std::nullopt, true, true},
                         Row{"ten lines", lines(10, 20), std::nullopt, true, true},
                         Row{"eleven lines", lines(11, 2), std::nullopt, false, false},
                         Row{"a line of 1001 characters", lines(1, 1001), std::nullopt, false, false},
                         Row{"a million lines", lines(1000000, 1), std::nullopt, false, false},
                         Row{"outside the EU", R"({"t":"e"})", std::nullopt, false, true},
                         Row{"no text", R"({"ttc":5})", std::nullopt, false, false},
                         Row{"not an object", "[1]", std::nullopt, false, false},
                         Row{"500 page", "{}", Behaviour::Error500Html, false, false},
                         Row{"garbage", "{}", Behaviour::Garbage, false, false}}) {
        SCOPED_TRACE(r.what);
        NoticeWorld w;
        w.server.serve(kConfig, r.body);
        if (r.behaviour) w.server.set_behaviour(kConfig, *r.behaviour);
        w.to("menu");
        w.run(100);

        auto asked = w.requests_to(kConfig);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].query, (std::map<std::string, std::string>{
                                      {"store", "play"}, {"app", "medlings3"}, {"bid", "com.kestro.medlings3"}, {"fv", "0"}}));
        EXPECT_EQ(static_cast<bool>(w.strip()), r.strip);
        // The ad banner may be hidden only if a strip really comes up, since nothing would bring
        // it back otherwise.
        EXPECT_EQ(w.hides, r.strip ? 1 : 0);
        EXPECT_EQ(w.shows, 0);
        EXPECT_EQ(w.has_doc(game::lib_gdpr_notice::kMarkerFile), r.marker);
        if (r.marker) {
            EXPECT_EQ(engine::parse_json(w.read_doc(game::lib_gdpr_notice::kMarkerFile)), json({{"seen", true}}));
        }
    }
}

TEST(GdprNotice, StripLayout) {
    struct Row {
        std::string text;
        double y_offset;
        double height;
        std::vector<double> line_y;
        bool shrunk;
    };
    const std::string wide(200, 'W');
    // The strip is 10 high plus 13 a line: 23 for one line and 36 for two, whose lines stand 13
    // apart, at -8 and 5.
    for (const Row& r : {Row{"One line", 0, 23, {0}, false}, Row{"First\\nSecond", 12, 36, {-8, 5}, false},
                         Row{"a\\n" + wide, 0, 36, {-8, 5}, true}}) {
        SCOPED_TRACE(r.text);
        NoticeWorld w;
        w.answer({{"t", r.text}, {"y", r.y_offset}});
        w.to("menu");
        auto strip = std::dynamic_pointer_cast<engine::Group>(w.strip());
        ASSERT_TRUE(strip);
        const auto& fit = w.h.engine().screen();
        auto bg = std::dynamic_pointer_cast<engine::Rect>(engine::find_by_name(*strip, "bg"));
        ASSERT_TRUE(bg);
        EXPECT_EQ(bg->get_height(), r.height);
        EXPECT_EQ(bg->get_width(), fit.actualContentWidth);
        // The strip is placed by its centre, so half its height is taken off to get the top edge.
        // With an offset of 12 and a height of 36 the centre lies 30 below the top of the screen.
        EXPECT_DOUBLE_EQ(strip->y - r.height / 2, fit.screenOriginY + r.y_offset);
        EXPECT_EQ(strip->x, 160);
        double widest = 0;
        std::vector<std::shared_ptr<engine::DisplayObject>> lines;
        for (size_t i = 0; i < r.line_y.size(); ++i) {
            auto line = engine::find_by_name(*strip, "text_" + std::to_string(i + 1));
            ASSERT_TRUE(line);
            EXPECT_DOUBLE_EQ(line->y, r.line_y[i]);
            // This is the width before scaling. A shrunk line still reports more than the limit,
            // which the check on widest relies on.
            widest = std::max(widest, line->get_width());
            lines.push_back(line);
        }
        const double limit = fit.actualContentWidth - 30;
        // The widest line sets the scale for its neighbours too: at a limit of 300 and a width of
        // 600 even the short "a" is drawn at 0.5.
        const double scale = r.shrunk ? limit / widest : 1;
        EXPECT_EQ(widest > limit, r.shrunk);
        for (auto& line : lines) EXPECT_DOUBLE_EQ(line->xScale, scale) << "every line shares one scale";
        auto close = engine::find_by_name(*strip, "close_button");
        ASSERT_TRUE(close);
        // The button's centre is 13 in from the right edge and 13 down from the top edge, whatever
        // the height: at 36 that is -18 + 13 = -5.
        EXPECT_EQ(close->x, fit.actualContentWidth / 2 - 13);
        EXPECT_EQ(close->y, -r.height / 2 + 13);
    }
}

TEST(GdprNotice, CloseButtonFadesTheStripOutAndTheBannerBack) {
    NoticeWorld w;
    w.answer({{"t", "Hello"}, {"pp", "https://privacy.kestro.example/page"}});
    w.to("menu");
    auto strip = w.strip();
    ASSERT_TRUE(strip);
    w.run(100);
    EXPECT_EQ(strip->alpha, 1);
    EXPECT_TRUE(w.has_doc(game::lib_gdpr_notice::kMarkerFile));

    // A tap on the strip asks an adult, then whether to open the page.
    const engine::Vec2 centre = w.h.centre_of(*strip);
    // 100 to the left of the centre, well away from the close button at the right end.
    w.h.tap(centre.x - 100, centre.y);
    ASSERT_EQ(w.h.engine().alerts().open().size(), 1u);
    EXPECT_EQ(w.h.engine().alerts().open()[0].title, "Confirm");
    w.h.answer_alert(2);
    EXPECT_EQ(w.h.engine().urls().opened(), std::vector<std::string>{"https://privacy.kestro.example/page"});

    auto group = std::dynamic_pointer_cast<engine::Group>(strip);
    const engine::Vec2 close = w.h.centre_of(*engine::find_by_name(*group, "close_button"));
    // Closing starts as the touch begins. The strip is still there while it fades, so it could
    // still receive touches.
    w.h.touch("began", close.x, close.y);
    ASSERT_TRUE(w.strip()) << "fading out";
    engine::TouchEvent lift;
    lift.phase = "ended";
    // Sent straight to the background, as if the finger had slid off the button before lifting.
    // Without the guard this would count as a tap on the strip and open the alert.
    w.h.engine().input().dispatch_to(engine::find_by_name(*group, "bg"), lift);
    EXPECT_FALSE(w.h.engine().alerts().is_open()) << "once close is pressed the strip no longer answers";
    w.h.touch("ended", close.x, close.y);
    w.run(100);
    EXPECT_FALSE(w.strip());
    EXPECT_FALSE(game::lib_gdpr_notice::notice());
    EXPECT_EQ(w.hides, 1);
    EXPECT_EQ(w.shows, 1);
}

TEST(GdprNotice, StripStaysOnTopOfLaterObjects) {
    NoticeWorld w;
    w.answer({{"t", "Hello"}});
    w.to("menu");
    ASSERT_TRUE(w.strip());
    auto later = engine::Rect::make(10, 10);
    // The last child of the stage is drawn on top, so this covers the strip until the next frame
    // moves it back to the end.
    w.h.engine().stage()->insert(later);
    w.h.frames(1);
    EXPECT_EQ(w.h.engine().stage()->children().back(), w.strip());
}

TEST(GdprNotice, LeavingTheMenuRemovesTheNotice) {
    struct Row {
        const char* what;
        json config;
        bool slow;           // the menu goes before the answer
        size_t open, close;  // notifications sent
        bool marker;
    };
    for (const Row& r : {Row{"strip up", {{"t", "Hi"}}, false, 0, 0, true},
                         Row{"strip up, notify", {{"t", "Hi"}, {"n", 1}}, false, 1, 1, true},
                         Row{"before the answer", {{"t", "Hi"}}, true, 0, 0, false}}) {
        SCOPED_TRACE(r.what);
        NoticeWorld w;
        w.answer(r.config);
        // Gives the notifications an answer of their own, so that they do not receive the notice's
        // text.
        w.server.serve_query(kConfig, "action", "open", "{}");
        w.server.serve_query(kConfig, "action", "close", "{}");
        if (r.slow) w.server.set_behaviour(kConfig, Behaviour::Slow, 500);
        // Not to(), which would wait for the answer; the slow row has to leave the menu while the
        // request is open.
        w.h.engine().scenes().go_to("menu");
        if (r.slow) {
            ASSERT_EQ(w.h.engine().http().active(), 1u);
        } else {
            w.run(100);
            ASSERT_TRUE(w.strip());
        }
        w.h.engine().scenes().go_to("other", "crossFade", 200);
        // One frame into a fade of 200 ms: the menu is still partly visible, yet the strip has to
        // be gone.
        w.h.frames(1);
        EXPECT_FALSE(w.strip()) << "gone as the menu starts to hide";
        // In the slow row both counts are 0, so this also demands that the open question was
        // cancelled. In the notify row the requests must outlive the menu to reach the server.
        EXPECT_EQ(w.h.engine().http().active() > 0, r.open + r.close > 0) << "only notifications remain";
        w.run(300);
        EXPECT_EQ(w.asked("open"), r.open);
        EXPECT_EQ(w.asked("close"), r.close);
        EXPECT_EQ(w.has_doc(game::lib_gdpr_notice::kMarkerFile), r.marker);
        // In the slow row no strip came up and nothing was hidden, so there is no banner to bring
        // back.
        EXPECT_EQ(w.shows, r.slow ? 0 : 1);

        const size_t asked = w.requests_to(kConfig).size();
        w.to("menu");  // later visits in the run ask nothing
        w.run(100);
        // Holds in the slow row too, where no marker was written: having asked once in this run is
        // enough to stop a second question.
        EXPECT_EQ(w.requests_to(kConfig).size(), asked);
        EXPECT_FALSE(w.strip());
    }
}

TEST(GdprNotice, CloseTimeClosesByItself) {
    NoticeWorld w;
    w.answer({{"t", "Hi"}, {"ttc", 1000}});
    w.to("menu");
    // The close time is in milliseconds. At 900 the strip has to be up still, and the further 300
    // leave time for the 1000 to pass and the strip to fade.
    w.run(900);
    EXPECT_TRUE(w.strip());
    w.run(300);
    EXPECT_FALSE(w.strip());
    EXPECT_EQ(w.shows, 1);
}

TEST(GdprNotice, DestroyIsSafeBeforeInit) {
    NoticeWorld w;
    // No notice has been loaded, so there is no strip or request to take down, and the call must
    // leave notice() empty.
    game::lib_gdpr_notice::destroy();
    EXPECT_FALSE(game::lib_gdpr_notice::notice());
}

}  // namespace
