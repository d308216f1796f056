/*
 * Checks what happens to an error thrown inside a handler, and the on-screen console that shows
 * it. The fixture starts Firebase and then installs the error handler, so each reported error
 * appears as one recorded log_error call. Errors come in either through a throwing timer, which
 * takes the engine's own path, or through a direct call to unhandled_error, which shows its return
 * value. The debug setting decides between quiet reporting and printing with a countdown.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/framework/analytics.hpp"
#include "game/framework/console.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/utils.hpp"
#include "game/main.hpp"
#include "plugins/analytics.hpp"
#include "plugins/registry.hpp"
#include "tests/support/harness.hpp"

using nlohmann::json;
using testsupport::Harness;

namespace {

// A device of the "play" build with Firebase running, so every report is visible as one recorded error.
struct Errors : ::testing::Test {
    Harness h{{.profile = "android"}};
    game::Globals& g = game::make_globals(h.engine());
    plugins::FirebaseAnalytics& fb =
        *h.engine().service<plugins::Registry>().get<plugins::FirebaseAnalytics>(plugins::FirebaseAnalytics::kName);
    Errors() {
        g.kestro_settings = game::settings::decode(
            {{"showAds", true}, {"google_firebase", true}, {"nativeBuild", true}, {"debug", false}});
        // The settings must be in place before this call, because they decide whether the service
        // starts.
        game::analytics::init_firebase_analytics();
        game::utils::handleErrors();
    }
    ~Errors() override { game::drop_globals(); }
    // The exception is thrown while the engine runs its timers in the next frame, not here, so it
    // reaches the installed handler as a game error would.
    void raise_in_timer(const std::string& message) {
        h.engine().timers().add(0, [message](const engine::TimerEvent&) { throw std::runtime_error(message); });
        h.frames(1);
    }
    size_t reports() const { return fb.calls("log_error").size(); }
};

TEST_F(Errors, ReleaseBuildsReportEveryErrorAndPlayOn) {
    // Twelve is more than the ten errors a debug build swallows, so this shows that release builds
    // have no such limit.
    for (int i = 1; i <= 12; ++i) raise_in_timer("boom " + std::to_string(i));
    auto errors = fb.calls("log_error");
    ASSERT_EQ(errors.size(), 12u);
    EXPECT_EQ(errors.back().args["message"], "errorMessage: boom 12 stackTrace: engine dispatch");
    EXPECT_TRUE(game::utils::unhandled_error("late", "here"));
    ASSERT_NE(g.console, nullptr);
    EXPECT_TRUE(g.console->enabled);
    EXPECT_TRUE(g.console->lines.empty());
    // The countdown is still at its starting value after 13 errors, as release builds do not use
    // it.
    EXPECT_EQ(g.debug_state.error_countdown, 9);

    bool ran = false;  // the frame loop still runs handlers
    h.engine().timers().add(0, [&](const engine::TimerEvent&) { ran = true; });
    h.frames(1);
    EXPECT_TRUE(ran);
}

TEST_F(Errors, BuildsWithoutAdsSwallowUnreported) {
    g.kestro_settings.showAds = false;
    EXPECT_TRUE(game::utils::unhandled_error("boom", "here"));
    EXPECT_EQ(reports(), 0u);
}

TEST_F(Errors, DebugBuildsSwallowTheFirstTenAndCountDownOnTheConsole) {
    g.kestro_settings.debug = true;
    for (int i = 1; i <= 12; ++i) {
        const std::string message = "boom " + std::to_string(i);
        const bool handled = game::utils::unhandled_error(message, "trace " + std::to_string(i));
        // Error 1 shows 9 and error 10 shows 0. Errors 11 and 12 both show -1 and come back
        // unhandled, but are still printed and reported.
        const int shown = i <= 10 ? 10 - i : -1;
        EXPECT_EQ(handled, i <= 10) << i;
        const auto& lines = g.console->lines;
        ASSERT_GE(lines.size(), 4u);
        // Each error prints four lines: header, message, trace and rule. Counting from the end
        // still works when older lines have scrolled away.
        const size_t first = lines.size() - 4;
        EXPECT_EQ(lines[first]->text(),
                  "> -- RUNTIME ERROR ( " + std::to_string(shown) + " ) -------------------------------------------")
            << i;
        EXPECT_EQ(lines[first + 1]->text(), "> " + message);
        EXPECT_EQ(lines[first + 2]->text(), "> trace " + std::to_string(i));
        EXPECT_EQ(lines[first + 3]->text(), "> ---------------------------------------------------------------");
        EXPECT_EQ(lines[first]->color, (engine::Color{1, 0, 0, 1}));
    }
    EXPECT_EQ(reports(), 12u);

    raise_in_timer("through the engine");  // past the ten, still no crash
    EXPECT_EQ(reports(), 13u);
}

TEST_F(Errors, StopRemovesTheHandler) {
    // Passing true removes the handler. The engine then still counts the error itself, but nothing
    // is reported until the handler is installed again.
    game::utils::handleErrors(true);
    raise_in_timer("unheard");
    EXPECT_EQ(reports(), 0u);
    EXPECT_EQ(h.engine().errors_reported(), 1);
    game::utils::handleErrors();
    raise_in_timer("heard");
    EXPECT_EQ(reports(), 1u);
}

TEST_F(Errors, StartUpInstallsTheHandler) {
    game::main::start(h.engine(), {.constants = {.targetPlatform = "play", .debug = true}, .seed = 3});
    // Read through game::G() because g was bound before start ran.
    ASSERT_NE(game::G().console, nullptr);
    raise_in_timer("after start");
    ASSERT_FALSE(game::G().console->lines.empty());
    // The message is the second of the four lines an error prints, so it stands third from the
    // end.
    EXPECT_EQ(game::G().console->lines[game::G().console->lines.size() - 3]->text(), "> after start");
}

TEST_F(Errors, ConsoleLinesScrollUpAndLeaveAtTheTop) {
    auto& c = *g.console;
    c.start({.height = 100, .font_size = 10});
    c.print(std::string(400, 'w'));
    ASSERT_EQ(c.lines.size(), 1u);
    EXPECT_GT(c.lines[0]->get_height(), 20.0);  // wrapped into several rows of one line object

    const auto& screen = h.engine().screen();
    // The visible bottom edge in content units. On a screen taller than the content the origin is
    // negative: with -45 the edge is at 480 + 45 = 525.
    const double bottom = 480 - screen.screenOriginY;
    size_t most = 0;
    for (int i = 0; i < 60; ++i) {
        c.print("line " + std::to_string(i), game::console::Rgb{0, 0, 1});
        most = std::max(most, c.lines.size());
        const auto& last = *c.lines.back();
        // The newest line always ends at the bottom edge, and the next check keeps the top of the
        // oldest within the 100 units of the console's height.
        EXPECT_DOUBLE_EQ(c.group->y + last.y + last.get_height(), bottom);
        EXPECT_GE(c.group->y + c.lines.front()->y, bottom - 100);
    }
    // Taken over the whole loop, this shows that lines leave as new ones come and do not pile up
    // towards 60.
    EXPECT_LT(most, 12u);
    EXPECT_EQ(c.lines.back()->text(), "> line 59");
    // Lines that leave the list must leave the display group too, or they would stay on the
    // screen.
    EXPECT_EQ(c.group->num_children(), c.lines.size());
    EXPECT_EQ(h.engine().stage()->children().back(), c.group);  // over everything drawn

    c.stop();
    c.print("ignored");
    // Stopping gives up the lines and the group, and printing after that adds nothing.
    EXPECT_TRUE(c.lines.empty());
    EXPECT_EQ(c.group, nullptr);
}

}  // namespace
