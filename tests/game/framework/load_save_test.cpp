/*
 * Checks how tables are written to and read from small text files, and how the rate-dialog and
 * gift records are kept on top of that. A file is a run of entries, each a key, "<=>", a value and
 * "~", and a colon in a key marks an entry of an inner table. The Records fixture gives the tests
 * a documents directory through the harness and a log in the globals that they can read back.
 * Hand-written files go in through write(), while read() shows the raw text that Save() produced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/util/files.hpp"
#include "game/framework/database.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/load_save.hpp"
#include "tests/support/harness.hpp"

using nlohmann::json;
using testsupport::Harness;

namespace {

// Member order matters: g is initialised from the engine inside h, so h must be declared first.
// The destructor body then drops the globals before h is destroyed.
struct Records : ::testing::Test {
    Harness h;
    game::Globals& g = game::make_globals(h.engine());
    Records() {
        g.debug_state.keep_log = true;
        g.kestro_settings.debug = true;
    }
    ~Records() override { game::drop_globals(); }
    // This has to return void, because ASSERT_TRUE leaves the function with a plain return. A
    // failure is recorded but ends only this helper, not the calling test.
    void write(const std::string& name, const std::string& content) {
        ASSERT_TRUE(engine::write_file_atomic(h.engine().dirs().documents / name, content));
    }
    std::string read(const std::string& name) {
        return engine::read_file(h.engine().dirs().documents / name).value_or("<none>");
    }
};

}  // namespace

// A separator at the very start or end adds no empty piece, while one between two others does. So
// ",a" gives just "a", but ",,a" gives "" and "a": the first comma is the leading one and the
// second closes an empty piece.
TEST(LoadSaveSplit, PiecesBetweenSeparators) {
    struct Case {
        std::string text, sep;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a b c", " ", {"a", "b", "c"}},
        {"a,,b", ",", {"a", "", "b"}},
        {",a", ",", {"a"}},
        {",,a", ",", {"", "a"}},
        {"a,", ",", {"a"}},
        {"", ",", {}},
        {"abc", ",", {"abc"}},
        {",", ",", {}},
        {"k<=>v~x<=>y~", "~", {"k<=>v", "x<=>y"}},
        {"a<=>b<=>c", "<=>", {"a", "b", "c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(game::load_save::split(c.text, c.sep), c.pieces) << '"' << c.text << '"';
}

TEST_F(Records, RoundTripKeepsTypesInnerTablesAndColonValues) {
    const json table = {
        {"rate_dialog_choice", 1},
        {"rate_dialog_first_show_date", 12345678901234},
        {"ratio", 0.25},
        {"negative", -3},
        {"rated", true},
        {"asked", false},
        {"name", "Medlings"},
        {"store", "https://example.test:8080/app?id=1"},
        {"gone", ""},
        {"t", {{"1", true}}},
        {"inner", {{"a", 1}, {"b", "x:y"}, {"c", false}}},
        {"list", {"first", 2}},
    };
    ASSERT_TRUE(game::load_save::Save(table, "rec.data"));
    EXPECT_NE(read("rec.data").find("t:1<=>true~"), std::string::npos);
    EXPECT_NE(read("rec.data").find("rate_dialog_first_show_date<=>12345678901234~"), std::string::npos);

    // Two things change on the way through the file. An empty string does not come back, so "gone"
    // is missing, and an inner table whose keys count up from 1 is read as an array, so {"1":
    // true} becomes [true].
    json expected = table;
    expected.erase("gone");
    expected["t"] = json::array({true});
    auto loaded = game::load_save::Load("rec.data");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, expected);
    // JSON equality treats 5 and 5.0 as equal, so the comparison above would not notice an integer
    // that came back as a floating-point number.
    EXPECT_TRUE((*loaded)["rate_dialog_first_show_date"].is_number_integer());

    ASSERT_TRUE(game::load_save::Save(json{"a", "b"}, "list.data"));
    EXPECT_EQ(game::load_save::Load("list.data"), json({"a", "b"}));
}

// The format has no escaping, so a key or value that contains "~" or "<=>" cannot be stored.
// Save() still succeeds and writes the rest.
TEST_F(Records, EntriesThatWouldCorruptTheFileAreLeftOut) {
    const json table = {
        {"ok", 1},
        {"bad~key", 1},
        {"bad<=>key", 1},
        {"v", "a<=>b"},
        {"w", "x~y"},
        {"in", {{"k~", 1}, {"fine", 2}, {"deep", {{"x", 1}}}}},
    };
    ASSERT_TRUE(game::load_save::Save(table, "rec.data"));
    EXPECT_EQ(game::load_save::Load("rec.data"), (json{{"ok", 1}, {"in", {{"fine", 2}}}}));
    int left_out = 0;
    // Adds one for each line that starts with the prefix and mentions "left out". The six are the
    // two bad keys, v, w, the inner key "k~" and "deep", which is nested one level too far.
    for (const auto& line : g.debug_state.log) left_out += line.rfind("LOAD_SAVE (", 0) == 0 && line.find("left out") != std::string::npos;
    EXPECT_EQ(left_out, 6);
}

// A later entry for a key replaces the earlier one, and an empty value removes it. Only the first
// two colon-separated parts of a key count, and a value keeps its own colons. "1.5e3" becomes the
// number 1500, while "0x10" and " 7" stay text. An entry without "<=>" is skipped, yet a last
// entry without its "~" is still read.
TEST_F(Records, LoadReadsHandWrittenFiles) {
    struct Case {
        std::string content;
        json table;
    } cases[] = {
        {"", json::object()},
        {"a:b<=>http://x.test:80/p~c<=>d:e~", {{"a", {{"b", "http://x.test:80/p"}}}, {"c", "d:e"}}},
        {"a:b:ignored<=>1~", {{"a", {{"b", 1}}}}},
        {"k<=>1~k<=>2~", {{"k", 2}}},
        {"k<=>1~k<=>~", json::object()},
        {"01<=>x~2<=>y~", {"x", "y"}},
        {"n<=>1.5e3~h<=>0x10~s<=> 7~", {{"n", 1500.0}, {"h", "0x10"}, {"s", " 7"}}},
        {"noassign~<=>empty key~", {{"", "empty key"}}},
        {"a<=>1~last<=>unclosed", {{"a", 1}, {"last", "unclosed"}}},
    };
    for (const Case& c : cases) {
        write("hand.data", c.content);
        EXPECT_EQ(game::load_save::Load("hand.data"), c.table) << c.content;
    }
}

TEST_F(Records, MissingFilesAndRefusedNames) {
    g.kestro_settings.debug = false;
    EXPECT_EQ(game::load_save::Load("absent.data"), std::nullopt);
    // The message for a missing file is logged even with the debug setting off, and it is the only
    // line in the log.
    EXPECT_EQ(g.debug_state.log, std::vector<std::string>{"No data to load yet."});
    // Save() takes a bare file name and a table or list: a path that leaves or descends from the
    // documents directory is refused, and so is a plain string.
    EXPECT_FALSE(game::load_save::Save(json{{"a", 1}}, "../escape.data"));
    EXPECT_FALSE(game::load_save::Save(json{{"a", 1}}, "sub/a.data"));
    EXPECT_FALSE(game::load_save::Save(json("text"), "a.data"));
}

TEST_F(Records, UnreadableFilesAreKeptAsideAndHugeOnesRefused) {
    namespace fs = std::filesystem;
    const fs::path docs = h.engine().dirs().documents;
    // The link points at itself, so opening it fails although a directory entry with that name is
    // there.
    fs::create_symlink("options.data", docs / "options.data");  // exists, and no one can read it
    EXPECT_EQ(game::load_save::Load("options.data"), std::nullopt);
    // An unreadable record must not block saving for good: the old entry ends up under the
    // ".damaged" name and the new record takes its place.
    EXPECT_TRUE(game::load_save::Save(json{{"rate_dialog_choice", 1}}, "options.data"));
    EXPECT_TRUE(fs::is_symlink(docs / "options.data.damaged"));
    EXPECT_EQ(game::load_save::Load("options.data"), json({{"rate_dialog_choice", 1}}));

    // Empty pieces cost nothing; above a megabyte nothing is read at all.
    write("tildes.data", std::string(1000000, '~') + "a<=>1~");
    // The file has 1,000,006 bytes, just under the limit of 1,048,576, so the single real entry
    // after all the empty pieces is still found.
    EXPECT_EQ(game::load_save::Load("tildes.data"), json({{"a", 1}}));
    write("huge.data", std::string(1024 * 1024 + 1, '~'));
    EXPECT_EQ(game::load_save::Load("huge.data"), std::nullopt);
    EXPECT_TRUE(game::load_save::Save(json{{"a", 2}}, "huge.data"));
    EXPECT_EQ(fs::file_size(docs / "huge.data.damaged"), 1024 * 1024 + 1);
    // What would be refused when read back is not written at all.
    json many = json::object();
    for (int i = 0; i < 40000; ++i) many["key" + std::to_string(i)] = std::string(30, 'v');
    // Each entry takes at least 38 bytes (a key of 4 or more, 3 for "<=>", 30 for the value and 1
    // for "~"), so 40,000 of them pass 1.5 million bytes. The refused save leaves the earlier file
    // as it was, which the next line proves.
    EXPECT_FALSE(game::load_save::Save(many, "huge.data"));
    EXPECT_EQ(game::load_save::Load("huge.data"), json({{"a", 2}}));
}

TEST_F(Records, OptionsRecordStartsAskingAtCreation) {
    h.engine().clock().shift_wall(1000);
    auto created = static_cast<int64_t>(std::floor(h.engine().clock().wall_seconds()));
    EXPECT_TRUE(game::database::new_());
    auto rd = game::database::getRateDialog();
    EXPECT_EQ(rd.rate_dialog_choice, 1);
    EXPECT_EQ(rd.rate_dialog_first_show_date, created);
    EXPECT_TRUE(game::database::setRateDialog(2, 777));
    // A second new_() finds the record and must leave it alone, or each start would reset the
    // player's answer and date.
    EXPECT_TRUE(game::database::new_());
    rd = game::database::getRateDialog();
    EXPECT_EQ(rd.rate_dialog_choice, 2);
    EXPECT_EQ(rd.rate_dialog_first_show_date, 777);
}

// The gift date sits beside the rate-dialog record and leaves it as it was.
TEST_F(Records, GiftDateIsKeptBesideTheRateDialog) {
    EXPECT_TRUE(game::database::new_());
    // Before a gift date is set the getter returns a null JSON value. The loop then stores a
    // number, a string and a table, since the date may have any of these shapes.
    EXPECT_EQ(game::database::getGift(), json());
    for (const json& date : {json(1234), json("2027-01-05"), json{{"day", 5}}}) {
        EXPECT_TRUE(game::database::setGift(date));
        EXPECT_EQ(game::database::getGift(), date);
    }
    EXPECT_EQ(game::database::getRateDialog().rate_dialog_choice, 1);
}
