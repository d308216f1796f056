/*
 * Checks the translation between the stored session JSON and the typed Session record. decode()
 * fills a field only if the stored value has the right type, but it keeps the values it cannot
 * use, so encode() can write them back. A value set by the game takes precedence over the kept
 * one. This lets a session file with foreign or damaged entries pass through the game without
 * losing them.
 */
#include "game/framework/session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::session::Session;
using nlohmann::json;

// What the file holds, what the game reads from it, and that a save writes back just what was read.
TEST(SessionCodec, FieldsOfTheWrongTypeReadAsAbsentAndEverythingIsWrittenBack) {
    struct Row {
        std::string what;
        json stored;
        Session read;
    };
    const std::vector<Row> rows = {
        {"a fresh record",
         {{"music", true},
          {"sound", true},
          {"patient_count", 0},
          {"notifications", false},
          {"restored", false},
          {"first_run", 1600000000}},
         {.music = true,
          .sound = true,
          .patient_count = 0,
          .notifications = false,
          .restored = false,
          .first_run = 1600000000}},
        {"wrong types", {{"music", "yes"}, {"sound", false}, {"patient_count", true}}, {.sound = false}},
        {"an empty record", json::object(), {}},
        {"keys the game does not know",
         {{"first_day_rate", 1}, {"coins", 3}, {"x", {{"y", nullptr}}}},
         {.first_day_rate = 1}},
        {"a count that is no whole number", {{"patient_count", 12.5}}, {.patient_count = 12.5}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Session s = game::session::decode(r.stored);
        // The four flags share a type, so one loop compares them. An absent flag must stay absent
        // and not turn into false.
        for (auto [got, want] : {std::pair{s.music, r.read.music},
                                 {s.sound, r.read.sound},
                                 {s.notifications, r.read.notifications},
                                 {s.restored, r.read.restored}})
            EXPECT_EQ(got, want);
        EXPECT_EQ(s.patient_count, r.read.patient_count);
        EXPECT_EQ(s.first_run, r.read.first_run);
        EXPECT_EQ(s.first_day_rate, r.read.first_day_rate);
        const json written = game::session::encode(s);
        EXPECT_EQ(written, r.stored);
        // JSON equality accepts 3 and 3.0 as the same, so only the dumped text shows a count that
        // changed its number type.
        EXPECT_EQ(written.dump(), r.stored.dump());  // whole numbers stay integers
    }
}

TEST(SessionCodec, AnythingButAnObjectIsARecordWithoutFieldsAndAChangeOverwritesAWrongType) {
    for (const json& stored : {json::array(), json("session"), json(), json(3)}) {
        SCOPED_TRACE(stored.dump());
        EXPECT_EQ(game::session::encode(game::session::decode(stored)), json::object());
    }
    Session s = game::session::decode({{"first_run", "yesterday"}, {"music", 1}, {"other", "x"}});
    EXPECT_FALSE(s.first_run);
    // The number 1 is not taken for true, so the flag is reported by name. An unknown key such as
    // "other" is not reported, as the next check shows.
    EXPECT_EQ(game::session::mistyped(s), "music");
    EXPECT_EQ(game::session::mistyped(game::session::decode({{"other", "x"}, {"sound", true}})), std::nullopt);
    // Setting the field replaces the text that was stored under its key, while the unusable
    // "music" value and the unknown key are written out as they came.
    s.first_run = 1700000000;
    EXPECT_EQ(game::session::encode(s), (json{{"first_run", 1700000000}, {"music", 1}, {"other", "x"}}));
}

}  // namespace
