/*
 * Drives the in-game object browser with simulated touches and reads back its position, its rows
 * and the log. tob::init() makes the browser on the current globals; its handle slides the panel
 * between hidden_x and shown_x, and its list holds rows that fill with child rows on expand() and
 * lose them on collapse(). Rows are also made directly from JSON or display objects, without a
 * browser, to check what a table lists.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/files.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/settings.hpp"
#include "game/framework/tq_object_browser.hpp"
#include "game/main.hpp"
#include "tests/support/harness.hpp"

namespace {

using nlohmann::json;
namespace tob = game::tq_object_browser;

class Browser : public ::testing::Test {
protected:
    void SetUp() override { fresh_globals(); }
    void TearDown() override { game::drop_globals(); }
    // Replaces the globals while h and its documents directory stay, which is how a test plays a
    // second run of the game. keep_log makes the log available to logged(), and it starts empty
    // again.
    void fresh_globals() {
        auto& g = game::make_globals(h.engine());
        g.kestro_settings = game::settings::build({.debug = true}, h.engine().system());
        g.debug_state.keep_log = true;
    }
    bool logged(const std::string& text) const {
        for (const auto& l : game::G().debug_state.log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path sheet_file() { return h.engine().dirs().documents / "slider_sheet.png"; }
    // Presses on the handle, moves dx to the side and lets go, then waits for the slide to end.
    void pull(tob::Browser& b, double dx) {
        const auto c = h.centre_of(*b.handle);
        h.touch("began", c.x, c.y);
        for (int i = 1; i <= 5; ++i) h.touch("moved", c.x + dx * i / 5, c.y);
        h.touch("ended", c.x + dx, c.y);
        h.advance(1000);
    }
    // rows holds the keys in display order and items the objects under those keys, so two lookups
    // are needed. The cast is unchecked and relies on each listed item being a Row; at() throws on
    // a bad index.
    static std::shared_ptr<tob::Row> child(tob::Row& row, size_t n) {
        return std::static_pointer_cast<tob::Row>(row.items.at(row.rows.at(n)));
    }
    testsupport::Harness h;
};

}  // namespace

TEST(BrowserStart, OnlyDebugBuildsOpenIt) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        testsupport::Harness h;
        // A whole game start is run for either build kind; the browser and its asset file must
        // both exist or both be absent.
        game::main::start(h.engine(), {.constants = {.targetPlatform = "play", .debug = debug}, .seed = 3});
        auto* b = game::G().tq_object_browser.get();
        EXPECT_EQ(b != nullptr, debug);
        EXPECT_EQ(std::filesystem::exists(h.engine().dirs().documents / "slider_sheet.png"), debug);
        if (b) {
            EXPECT_TRUE(b->on_stage());
            EXPECT_FALSE(b->shown);
            EXPECT_EQ(b->x, h.engine().screen().screenOriginX + h.engine().screen().actualContentWidth);
        }
        game::drop_globals();
    }
}

TEST_F(Browser, WritesItsAssetOnceAndTurnsTheBackgroundWhite) {
    tob::init();
    EXPECT_TRUE(logged("TQ_TOB ("));
    EXPECT_TRUE(logged("): init()"));
    EXPECT_TRUE(logged("create asset: slider_sheet.png"));
    auto bytes = engine::read_file(sheet_file());
    ASSERT_TRUE(bytes);
    // A PNG of 128 x 128 pixels: the width and height stand big-endian after the IHDR tag.
    ASSERT_GT(bytes->size(), 24u);
    EXPECT_EQ(bytes->substr(1, 3), "PNG");
    EXPECT_EQ(bytes->substr(12, 4), "IHDR");
    // The length 8 is given because the text contains zero bytes and would otherwise end at the
    // first; 0x80 is 128.
    EXPECT_EQ(bytes->substr(16, 8), std::string("\0\0\0\x80\0\0\0\x80", 8));
    const auto bg = h.engine().background();
    EXPECT_EQ(bg.r + bg.g + bg.b + bg.a, 4);
    EXPECT_EQ(tob::slider_sheet_data().frames.size(), 5u);

    // The next run of the game finds the file.
    const auto stamp = std::filesystem::last_write_time(sheet_file());
    fresh_globals();
    tob::init();
    EXPECT_FALSE(logged("create asset: "));
    EXPECT_EQ(std::filesystem::last_write_time(sheet_file()), stamp);
}

TEST_F(Browser, HandleTapsTogglePullsDecideByDirection) {
    // Up to 2 units of travel count as a tap and toggle. From 3 to 49 the browser goes back to
    // where it was, and from 50 on the direction decides: left shows, right hides. So -49 from
    // hidden stays hidden, -50 shows, and 60 to the right leaves it hidden.
    struct Row {
        bool shown_before;
        double dx;  // the finger's travel; negative pulls to the left
        bool shown_after;
    } rows[] = {
        {false, 0, true},    {false, -2, true},  {false, -3, false}, {false, -49, false}, {false, -50, true},
        {false, 60, false},  {true, 0, false},   {true, 2, false},   {true, 30, true},    {true, 49, true},
        {true, 50, false},   {true, -60, true},
    };
    auto& b = tob::init();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.shown_before) + " " + std::to_string(r.dx));
        // No time passes before the pull, so show() with true has to put the panel in place at
        // once.
        b.show(r.shown_before, true);
        pull(b, r.dx);
        EXPECT_EQ(b.shown, r.shown_after);
        EXPECT_DOUBLE_EQ(b.x, r.shown_after ? b.shown_x : b.hidden_x);
    }
    EXPECT_DOUBLE_EQ(b.hidden_x - b.shown_x, b.W - 10);
}

TEST_F(Browser, DraggingStopsAtTheShownAndHiddenPlaces) {
    auto& b = tob::init();
    const auto c = h.centre_of(*b.handle);
    h.touch("began", c.x, c.y);
    // The first and last positions lie far outside the panel's range, so they test the clamp at
    // either end.
    for (double x : {-400.0, c.x - 100, 900.0}) {
        h.touch("moved", x, c.y);
        EXPECT_GE(b.x, b.shown_x);
        EXPECT_LE(b.x, b.hidden_x);
    }
    h.touch("moved", -400, c.y);
    EXPECT_DOUBLE_EQ(b.x, b.shown_x);
    h.touch("ended", -400, c.y);
}

TEST_F(Browser, ATableShowsAtMostAHundredChildren) {
    // The hundredth child carries the mark, so 100 fields show it and 99 do not; 150 fields stop
    // at 100 rows.
    struct Row {
        int fields;
        size_t children;
        bool marked;
    } rows[] = {{150, 100, true}, {100, 100, true}, {99, 99, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fields);
        json table = json::object();
        for (int i = 0; i < r.fields; ++i) {
            char key[16];
            // Padding with zeros keeps the sorted key order equal to the number order: k002 comes
            // before k010, where k2 would come after k10.
            std::snprintf(key, sizeof key, "k%03d", i);
            table[key] = i;
        }
        auto row = tob::new_row(tob::of_json(table));
        row->expand();
        ASSERT_EQ(row->rows.size(), r.children);
        EXPECT_EQ(child(*row, 0)->title->text(), "0 : k000");
        const std::string last = child(*row, r.children - 1)->title->text();
        const std::string mark = "  ... continues ...";
        EXPECT_EQ(last.size() > mark.size() && last.substr(last.size() - mark.size()) == mark, r.marked) << last;
        // Each child sits below the one before.
        for (size_t i = 1; i < r.children; ++i) EXPECT_GT(child(*row, i)->y, child(*row, i - 1)->y);
        row->collapse();
        EXPECT_TRUE(row->rows.empty());
        EXPECT_TRUE(row->items.empty());
    }
}

TEST_F(Browser, TapsOpenAndCloseTablesOnly) {
    auto& b = tob::init();
    b.show(true, true);
    auto leaf = tob::new_row(tob::of_json("just text"), {.group = b.list, .x = 20, .y = 200});
    const struct {
        std::shared_ptr<tob::Row> row;
        std::vector<bool> expanded;  // after each tap
    } rows[] = {{b.root, {true, false}}, {leaf, {false, false}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row->title->text());
        for (bool want : r.expanded) {
            const auto c = h.centre_of(*r.row->title);
            h.tap(c.x, c.y);
            EXPECT_EQ(r.row->expanded, want);
            EXPECT_EQ(r.row->rows.empty(), !want);
        }
    }
    EXPECT_EQ(b.root->title->text(), "Runtime");
    EXPECT_TRUE(logged("): expand"));
    EXPECT_TRUE(logged("): collapse"));
}

TEST_F(Browser, AnAncestorShowsAgainWithoutOpeningByItself) {
    auto ward = engine::Group::make();
    ward->name = "ward";
    auto bed = engine::Rect::make(10, 10);
    bed->name = "bed";
    ward->insert(bed);
    auto row = tob::new_row(tob::of_display(ward));
    row->expand();
    std::shared_ptr<tob::Row> bed_row;
    for (size_t i = 0; i < row->rows.size(); ++i)
        if (child(*row, i)->title->text() == "rect: bed : 1") bed_row = child(*row, i);
    ASSERT_NE(bed_row, nullptr);
    // The bed lists the ward as its parent and the ward lists the bed, so rows that opened by
    // themselves would go on without end; the ancestor must stay closed until asked.
    bed_row->expand();
    std::shared_ptr<tob::Row> back;
    for (size_t i = 0; i < bed_row->rows.size(); ++i)
        if (child(*bed_row, i)->title->text() == "group: ward : parent") back = child(*bed_row, i);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->kind, "table");
    EXPECT_FALSE(back->expanded);
    EXPECT_TRUE(back->rows.empty());
    EXPECT_EQ(back->parent_row.lock(), bed_row);
    // Children sit 20 further in than their parent's title.
    EXPECT_DOUBLE_EQ(back->title->x, bed_row->title->x + 20);
}

TEST_F(Browser, AVerticalSwipeOnARowScrollsTheList) {
    auto& b = tob::init();
    b.show(true, true);
    const auto c = h.centre_of(*b.root->title);
    h.touch("began", c.x, c.y);
    // Six steps of 10 upwards turn the touch into a scroll: the list takes the focus, so letting
    // go must not count as a tap that expands the row.
    for (int i = 1; i <= 6; ++i) h.touch("moved", c.x, c.y - 10 * i);
    EXPECT_EQ(h.engine().input().focus(), b.list);
    EXPECT_LT(b.list->getContentPosition().y, 0);
    h.touch("ended", c.x, c.y - 60);
    EXPECT_FALSE(b.root->expanded);
    EXPECT_TRUE(b.root->rows.empty());
}
