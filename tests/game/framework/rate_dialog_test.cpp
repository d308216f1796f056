/*
 * Checks when the request to rate the game appears and what each answer leaves behind. Two
 * triggers can make it due: enough days since the stored date, or a one-time delay after the first
 * run. Both are measured against the harness clock, so each test places its dates relative to that
 * clock and then calls rateDialog(). Answers go through the alert, and in the itunes build also
 * through the adult check, before the options record and the opened pages are examined.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "game/framework/database.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/settings.hpp"
#include "game/framework/utils.hpp"
#include "tests/support/harness.hpp"

using nlohmann::json;
using testsupport::Harness;

namespace {

constexpr int64_t kDay = 86400;

// One fresh run of a store's build whose reception allows the dialog; t is the clock's whole seconds, which stand
// still until the test advances them.
struct StoreRun {
    // Members are initialised before this body runs, in the order h, g, t, so the engine is there
    // for the globals, the clock and the settings. The settings are built for the named store,
    // because the delay and the adult check differ between stores.
    explicit StoreRun(const std::string& store = "play") {
        g.kestro_settings = game::settings::build({.targetPlatform = store}, h.engine().system());
        g.run.showRateDialog = true;
    }
    ~StoreRun() { game::drop_globals(); }
    Harness h;
    game::Globals& g = game::make_globals(h.engine());
    const int64_t t = static_cast<int64_t>(std::floor(h.engine().clock().wall_seconds()));
};

TEST(RateDialogRule, AsksWhenDue) {
    // The defaults describe a player for whom nothing is due: the date was stored just now and the
    // first run was 10 seconds ago. Each row changes only what it is about, so a dialog that shows
    // can be traced to that change.
    struct Case {
        const char* what;
        bool allowed = true;         // showRateDialog: not on the first reception visit of a process
        // Applied as a merge patch, in which null deletes a key. {"ReviewURL", nullptr} therefore
        // leaves the build without a store page.
        json settings_patch = json::object();
        std::optional<int> choice = 1;           // absent: no options.data yet
        int64_t answered_ago = 0;                // seconds since the stored date
        std::optional<int64_t> first_run_ago = 10;
        std::optional<int> first_day_rate;
        bool shown;
        // Kept apart from shown because the trigger can be used up without a dialog: a player who
        // has already rated spends it and sees nothing.
        bool first_day_rate_used;  // the first-run trigger fired in this call
    };
    const Case cases[] = {
        {.what = "first visit of the process", .allowed = false, .answered_ago = 9 * kDay, .shown = false, .first_day_rate_used = false},
        {.what = "setting off", .settings_patch = {{"rateDialog", false}}, .answered_ago = 9 * kDay, .shown = false, .first_day_rate_used = false},
        {.what = "no store page", .settings_patch = {{"ReviewURL", nullptr}}, .answered_ago = 9 * kDay, .shown = false, .first_day_rate_used = false},
        {.what = "exactly a day after the answer", .answered_ago = kDay, .shown = true, .first_day_rate_used = false},
        {.what = "a second short of a day", .answered_ago = kDay - 1, .shown = false, .first_day_rate_used = false},
        {.what = "two days with rate_after_days 2", .settings_patch = {{"rate_after_days", 2}}, .answered_ago = 2 * kDay - 1, .shown = false, .first_day_rate_used = false},
        {.what = "first run strictly more than 600 s ago", .first_run_ago = 601, .shown = true, .first_day_rate_used = true},
        {.what = "first run exactly 600 s ago", .first_run_ago = 600, .shown = false, .first_day_rate_used = false},
        {.what = "first-run delay already used", .first_run_ago = 601, .first_day_rate = 1, .shown = false, .first_day_rate_used = false},
        {.what = "rated: the trigger fires, nothing shows", .choice = 2, .answered_ago = 9 * kDay, .first_run_ago = 601, .shown = false, .first_day_rate_used = true},
        {.what = "session without first_run", .first_run_ago = std::nullopt, .shown = false, .first_day_rate_used = false},
        {.what = "new installation past the delay", .choice = std::nullopt, .first_run_ago = 601, .shown = true, .first_day_rate_used = true},
        {.what = "itunes waits 3600 s", .settings_patch = {{"rate_after_first_run", 3600}}, .first_run_ago = 3600, .shown = false, .first_day_rate_used = false},
    };
    for (const Case& c : cases) {
        StoreRun r;
        auto& run = r.h;
        auto& rg = r.g;
        const int64_t t = r.t;
        // The settings go through JSON so that a row can change or remove a field by its key.
        // Decoding turns the result back into the typed record the game reads.
        json patched = game::settings::encode(rg.kestro_settings);
        patched.merge_patch(c.settings_patch);
        rg.kestro_settings = game::settings::decode(patched);
        rg.run.showRateDialog = c.allowed;
        rg.session = {.music = true};
        // The first run is stored as a moment, not as an age. With 601 it lies at t - 601, one
        // second past the 600-second delay, and with 600 it is not yet late enough.
        if (c.first_run_ago) rg.session.first_run = static_cast<double>(t - *c.first_run_ago);
        if (c.first_day_rate) rg.session.first_day_rate = *c.first_day_rate;
        // The day rule counts a full day as enough: 86,400 seconds since the stored date shows the
        // dialog and 86,399 does not. With rate_after_days at 2 the bound is 172,800, so 172,799
        // is still too early.
        if (c.choice) game::database::setRateDialog(*c.choice, t - c.answered_ago);

        EXPECT_EQ(game::utils::rateDialog(), c.shown) << c.what;
        EXPECT_EQ(run.engine().alerts().is_open(), c.shown) << c.what;
        // This holds even for the row that stores no choice beforehand, so asking on a new
        // installation also creates the record.
        EXPECT_TRUE(game::utils::fileExists("options.data")) << c.what;
        if (c.first_day_rate_used) {
            EXPECT_EQ(rg.session.first_day_rate, 1) << c.what;
            // The used mark must reach the session file as well as memory, otherwise the next
            // start would fire the first-run trigger again. A missing file reads as 0 here and
            // fails the check.
            EXPECT_EQ(game::utils::loadTable("session.dat").value_or(json::object()).value("first_day_rate", 0), 1)
                << c.what;
        } else {
            // When the trigger does not fire, the mark keeps the value the row gave it, with an
            // absent mark counted as 0.
            EXPECT_EQ(rg.session.first_day_rate.value_or(0), c.first_day_rate.value_or(0)) << c.what;
        }
        if (c.shown) {
            const auto info = run.engine().alerts().open().back();
            EXPECT_EQ(info.title, "Rate Medlings 3");
            EXPECT_EQ(info.message, rg.kestro_settings.rate_dialog_message.value_or(""));
            EXPECT_EQ(info.buttons, (std::vector<std::string>{"Rate", "Remind me later"}));
        }
    }
}

TEST(RateDialogRule, UnreadableOptionsShowNothing) {
    StoreRun r;
    // A directory under the record's name exists but cannot be read as a file. With the first-run
    // mark already set, only the stored date could make the dialog due, and that date is out of
    // reach.
    std::filesystem::create_directory(r.h.engine().dirs().documents / "options.data");
    r.g.session = {.first_run = static_cast<double>(r.t - 9 * kDay), .first_day_rate = 1};
    EXPECT_FALSE(game::utils::rateDialog());
    EXPECT_FALSE(r.h.engine().alerts().is_open());
}

TEST(RateDialogRule, AnswersAreStored) {
    struct Case {
        const char* what;
        std::string store;
        // A 0 on its own dismisses the rate alert. In a list of two it is a placeholder for the
        // right answer, which is known only once the sum has been asked.
        std::vector<int> presses;  // the rate alert's button, then the gate's when it asks
        bool opened;
        // The choice expected in the record: 2 after rating, 1 when the player is to be reminded,
        // and null when the record must stay untouched.
        json choice;
    };
    const Case cases[] = {
        {"Rate opens the store page", "play", {1}, true, 2},
        {"Remind me later", "play", {2}, false, 1},
        {"dismissed: nothing stored", "play", {0}, false, nullptr},
        {"gate passed", "itunes", {1, 0}, true, 2},
        {"gate failed", "itunes", {1, 3}, false, 1},
    };
    for (const Case& c : cases) {
        StoreRun r(c.store);
        auto& run = r.h;
        auto& rg = r.g;
        const int64_t t = r.t;
        rg.session = {.first_run = static_cast<double>(t - 10)};
        // Two days since the stored date make the dialog due by the day rule, while a first run 10
        // seconds ago keeps the other trigger out of it.
        game::database::setRateDialog(1, t - 2 * kDay);
        ASSERT_TRUE(game::utils::rateDialog()) << c.what;
        for (int press : c.presses) {
            if (press == 0 && c.presses.size() > 1) {
                // The gate's right answer is whichever button holds the sum.
                const auto gate = run.engine().alerts().open().back();
                ASSERT_EQ(gate.title, "Adult Verification") << c.what;
                int a = 0, b = 0;
                ASSERT_EQ(std::sscanf(gate.message.c_str(), "%d + %d", &a, &b), 2);
                // For "3 + 4 = ?" this presses button 1 if it reads "7" and button 2 if not.
                press = gate.buttons[0] == std::to_string(a + b) ? 1 : 2;
            }
            ASSERT_TRUE(run.answer_alert(press)) << c.what;
        }
        // Nothing may be left open once the listed presses are done, so a play build that asked
        // for the sum after "Rate" would fail here.
        EXPECT_FALSE(run.engine().alerts().is_open()) << c.what;
        const auto& opened = run.engine().urls().opened();
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.what;
        if (c.opened && !opened.empty()) {
            EXPECT_EQ(opened[0], rg.kestro_settings.ReviewURL.value_or("")) << c.what;
        }
        const auto rec = game::database::getRateDialog();
        // A dismissal is no answer, so the old choice and date remain. Any real answer, a failed
        // adult check included, moves the date to now and starts the wait again.
        if (c.choice.is_null()) {
            EXPECT_EQ(rec.rate_dialog_choice, 1) << c.what;
            EXPECT_EQ(rec.rate_dialog_first_show_date, t - 2 * kDay) << c.what;
        } else {
            EXPECT_EQ(rec.rate_dialog_choice, c.choice) << c.what;
            EXPECT_EQ(rec.rate_dialog_first_show_date, t) << c.what;
        }
    }
}

TEST(RateDialogRule, NeverAgainOnceRated) {
    StoreRun r;
    r.g.session = {.first_run = static_cast<double>(r.t - 10)};
    game::database::setRateDialog(1, r.t - kDay);
    ASSERT_TRUE(game::utils::rateDialog());
    ASSERT_TRUE(r.h.answer_alert(1));
    // Far more than a day has passed, so the date alone would make the dialog due. The stored
    // choice of 2 has to outweigh it.
    r.h.engine().clock().shift_wall(400 * kDay);
    EXPECT_FALSE(game::utils::rateDialog());
    EXPECT_FALSE(r.h.engine().alerts().is_open());
}

}  // namespace
