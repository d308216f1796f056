/*
 * Checks the question that keeps children away from some actions: a dialog asks for a sum, and the
 * button pressed decides which callback runs. The fixture turns the setting on and counts both
 * callbacks, asked() reads the open alert back into numbers, and the tests answer it through the
 * harness. Button numbers start at 1, and 0 stands for an alert closed without a choice.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/framework/globals.hpp"
#include "game/framework/parental_gate.hpp"
#include "tests/support/harness.hpp"

using testsupport::Harness;

namespace {

struct Gate : ::testing::Test {
    Harness h;
    game::Globals& g = game::make_globals(h.engine());
    int successes = 0, failures = 0;
    Gate() { g.kestro_settings = game::settings::decode({{"parental_gate", true}}); }
    ~Gate() override { game::drop_globals(); }
    // The callbacks capture the fixture by pointer, so they may run only while the test object
    // exists.
    game::parental_gate::Options counting() {
        return {.success_callback = [this] { ++successes; }, .fail_callback = [this] { ++failures; }};
    }
    struct Question {
        int a = 0, b = 0;
        std::vector<std::string> buttons;
        // Gives the 1-based number of the button with the sum. For 3 + 4 that is 1 if the first
        // button reads "7" and 2 otherwise, so the buttons must have been filled in by asked().
        int right() const { return buttons[0] == std::to_string(a + b) ? 1 : 2; }
    };
    Question asked() {
        Question q;
        auto open = h.engine().alerts().open();
        EXPECT_EQ(open.size(), 1u);
        if (open.empty()) return q;
        EXPECT_EQ(open[0].title, "Adult Verification");
        EXPECT_EQ(std::sscanf(open[0].message.c_str(), "%d + %d = ?", &q.a, &q.b), 2);
        // sscanf reports 2 as soon as both numbers are read and ignores a mismatch after them, so
        // the text is rebuilt and compared whole.
        EXPECT_EQ(open[0].message, std::to_string(q.a) + " + " + std::to_string(q.b) + " = ?");
        q.buttons = open[0].buttons;
        return q;
    }
};

TEST_F(Gate, OffLetsEverythingThroughAtOnce) {
    g.kestro_settings.parental_gate = false;
    game::parental_gate::show_dialog(counting());
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(h.engine().alerts().is_open());
    game::parental_gate::show_dialog();
    // The setting is read once, at the gate's first use.
    g.kestro_settings.parental_gate = true;
    // The setting is on by now, yet the dialog is still skipped and success is called a second
    // time.
    game::parental_gate::show_dialog(counting());
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(failures, 0);
}

TEST_F(Gate, AsksASumWithALargerWrongAnswerInEitherPlace) {
    constexpr int kDialogs = 400;
    int sum_first = 0;
    for (int i = 0; i < kDialogs; ++i) {
        game::parental_gate::show_dialog(counting());
        Question q = asked();
        ASSERT_EQ(q.buttons.size(), 3u);
        EXPECT_GE(q.a, 1);
        EXPECT_LE(q.a, 10);
        EXPECT_GE(q.b, 1);
        EXPECT_LE(q.b, 10);
        const int sum = q.a + q.b;
        // Picks the other one of the first two buttons. Since it must exceed the sum by 1 to 10,
        // the smaller of the two numbers is the right answer.
        const int wrong = std::stoi(q.buttons[q.right() == 1 ? 1 : 0]);
        EXPECT_EQ(std::stoi(q.buttons[q.right() - 1]), sum);
        EXPECT_GT(wrong, sum);
        EXPECT_LE(wrong, sum + 10);
        EXPECT_EQ(q.buttons[2], "Cancel");
        sum_first += q.right() == 1;
        // Cancel closes the alert, so asked() finds exactly one open in the next round.
        h.answer_alert(3);
    }
    // The sum must come first in more than 160 and fewer than 240 of the 400 dialogs, which shows
    // that its place varies without asking for an exact half.
    EXPECT_GT(sum_first, kDialogs * 4 / 10);
    EXPECT_LT(sum_first, kDialogs * 6 / 10);
}

TEST_F(Gate, TheAnswerPicksTheCallback) {
    enum Press { Right, Wrong, Cancel, Dismiss };
    struct Case {
        const char* what;
        Press press;
        int successes, failures;
    } cases[] = {
        {"the sum", Right, 1, 0},
        {"the wrong number", Wrong, 0, 1},
        {"Cancel", Cancel, 0, 1},
        {"dismissed", Dismiss, 0, 1},
    };
    for (const Case& c : cases) {
        successes = failures = 0;
        game::parental_gate::show_dialog(counting());
        const Question q = asked();
        EXPECT_EQ(successes + failures, 0) << c.what;  // nothing before the answer
        // 3 - right() swaps 1 and 2 and so names the wrong answer. Cancel is the third button.
        const int index = c.press == Right ? q.right() : c.press == Wrong ? 3 - q.right() : c.press == Cancel ? 3 : 0;
        ASSERT_TRUE(h.answer_alert(index)) << c.what;
        EXPECT_EQ(successes, c.successes) << c.what;
        EXPECT_EQ(failures, c.failures) << c.what;
    }

    game::parental_gate::show_dialog();  // without callbacks an answer does nothing
    EXPECT_TRUE(h.answer_alert(asked().right()));
}

}  // namespace
