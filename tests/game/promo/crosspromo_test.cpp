/*
 * Tests the row of promoted games against a local fixture server: which list it shows, how its
 * icons are fetched, and how it answers taps and drags. A fresh stored list with all its icons is
 * shown at once. Otherwise init() asks the server and keeps checking for the answer and the icons,
 * and when the checks run out the stored or the shipped list takes over. Tests put their files and
 * server answers in place through RowWorld before start(), then advance the clock to the moment
 * they want to look at.
 */
#include "game/promo/crosspromo.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/image.hpp"
#include "engine/util/json.hpp"
#include "game/framework/load_save.hpp"
#include "tests/game/promo/promo_fixture.hpp"

namespace {

using nlohmann::json;
using promo_test::game_record;
using Behaviour = testsupport::FixtureServer::Behaviour;

constexpr const char* kList = "/brindle_games/list.php";
// The total time of the checks. Tests that expect a fallback run past it, while a good answer is
// expected to show long before.
constexpr int kTenSeconds = game::crosspromo::kCheckMs * game::crosspromo::kChecks;

TEST(CrossPromoLayout, ScaleShrinksAwayFromTheMiddle) {
    struct Row {
        double distance, scale;
    };
    // The scale falls as 1 - distance / 500, so 250 gives 0.5 and 499 gives 0.002. From 500 on it
    // is 0.01, which is more than at 499: the value replaces the formula there and is not a lower
    // bound for all distances.
    for (const Row& r : {Row{0, 1}, Row{250, 0.5}, Row{499, 0.002}, Row{500, 0.01}, Row{800, 0.01}}) {
        SCOPED_TRACE(r.distance);
        EXPECT_NEAR(game::crosspromo::scale_at(r.distance), r.scale, 1e-9);
    }
}

// Adds the row's files, server answers and lookups to the shared world. The parent sits at x 0, so
// an icon's x in the row can be compared directly with the 160 passed as start_x. With refused
// set, the server takes no connection and so counts no requests.
struct RowWorld : promo_test::World {
    explicit RowWorld(bool refused = false) : World(refused) { parent->x = 0; }
    void serve_list(const json& answer) { server.serve(kList, engine::dump_json(answer)); }
    void serve_icon(const std::string& name) {
        server.serve("/new_icons/" + name, testsupport::tiny_png(), "image/png");
    }
    // A stored list of that age with every icon at hand.
    void store(const json& games, double age = 100, int version = 5) {
        // The list and its version live in separate files and both are written, since the row
        // reads the age and version from the second.
        EXPECT_TRUE(game::load_save::Save(games, game::crosspromo::kListFile));
        // The update time is set age seconds back from the world's clock: the default 100 is
        // fresh, while 604800, one week, makes a version check due.
        EXPECT_TRUE(game::load_save::Save({{"version", version}, {"last_update", std::floor(now_s() - age)}},
                                          game::crosspromo::kVersionFile));
        for (const json& g : games) {
            // An icon is filed under the last part of its URL, so one ending in "/a.png" is stored
            // as "a.png" through icon_path().
            const std::string url = g["url_icon"];
            put_doc(game::lib_crosspromo_v2::icon_path(url.substr(url.rfind('/') + 1)), testsupport::tiny_png());
        }
    }
    // Without a callback a tap opens the game's store page instead of reporting its position.
    void start(std::function<void(const json&)> callback = nullptr) {
        game::crosspromo::init({.parent_group = parent,
                                .size_x = 58.5,
                                .size_y = 81,
                                .start_x = 160,
                                .item_callback = std::move(callback)});
    }
    // No row counts as no icons, so this also works before init() and after destroy().
    size_t icons() {
        auto info = game::crosspromo::row_info();
        return info ? info->icons : 0;
    }
    // Positions start at 1. The result is null when there is no such object, and also when it is
    // not an image.
    std::shared_ptr<engine::Image> icon(int position) {
        return std::dynamic_pointer_cast<engine::Image>(h.find("crosspromo_icon_" + std::to_string(position)));
    }
    // A missing file or key gives JSON null, which is equal to no number.
    json stored_version() {
        return game::load_save::Load(game::crosspromo::kVersionFile).value_or(json::object()).value("version", json());
    }
};

TEST(CrossPromo, ListIsDownloadedSavedAndReused) {
    RowWorld w;
    w.serve_list({{"version", 5}, {"games", {game_record("a", "a.png"), game_record("b", "b.png")}}});
    w.serve_icon("a.png");
    w.serve_icon("b.png");
    w.put_doc(game::lib_crosspromo_v2::icon_path("v2_a.png"), testsupport::tiny_png());  // the banner's, beside ours
    w.start();
    EXPECT_TRUE(w.h.find("crosspromo_loading"));
    w.run(600);  // the answer, both icons side by side, and the first check

    auto asked = w.requests_to(kList);
    ASSERT_EQ(asked.size(), 1u);
    // Nothing is stored yet, so the version sent is "0"; a complete list that is a week old sends
    // its own "5" instead.
    EXPECT_EQ(asked[0].query,
              (std::map<std::string, std::string>{{"store", "play"}, {"app", "medlings3"}, {"version", "0"}}));
    // Both icons are fetched: the v2_a.png already on disk must not pass for the row's a.png.
    EXPECT_EQ(w.requests_under("/new_icons/"), 2u);
    EXPECT_EQ(w.stored_version(), 5);
    auto list = game::load_save::Load(game::crosspromo::kListFile);
    ASSERT_TRUE(list && list->is_array());
    EXPECT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].value("url_store", ""), game_record("b", "b.png")["url_store"]);
    EXPECT_EQ(w.icons(), 2u);
    EXPECT_FALSE(w.h.find("crosspromo_loading"));
    EXPECT_FALSE(game::crosspromo::row_info()->checking);

    // The second start works from the files the first one saved, so the number of list requests
    // stays at one.
    game::crosspromo::destroy();
    EXPECT_FALSE(w.icon(1));
    w.start();
    w.settle();
    EXPECT_EQ(w.icons(), 2u) << "a fresh complete list shows at once";
    EXPECT_EQ(w.requests_to(kList).size(), 1u);
    EXPECT_EQ(w.icon(1)->base_dir(), engine::BaseDir::Documents);
    EXPECT_EQ(w.icon(1)->filename(), game::lib_crosspromo_v2::icon_path("a.png"));
    EXPECT_TRUE(w.has_doc(game::lib_crosspromo_v2::icon_path("v2_a.png"))) << "the banner's icon stays";
}

TEST(CrossPromo, WeeklyVersionCheckSkipsTheDownloadWhenUnchanged) {
    struct Row {
        const char* what;
        double age;
        bool drop_icon;
        std::string asked_version;  // empty: no request
        size_t icons;               // shown once it settled (the shipped list has 3)
    };
    // Exactly a week already counts as due. With an icon missing, the stored list is of no use and
    // the row asks with "0", as if it had nothing; the answer brings no games, so the 3 shipped
    // ones appear in the end instead of the 2 stored.
    for (const Row& r : {Row{"fresh and complete", 1000, false, "", 2}, Row{"a week old", 604800, false, "5", 2},
                         Row{"an icon missing", 1000, true, "0", 3}}) {
        SCOPED_TRACE(r.what);
        RowWorld w;
        w.store(json::array({game_record("a", "a.png"), game_record("b", "b.png")}), r.age);
        if (r.drop_icon) std::filesystem::remove(w.doc(game::lib_crosspromo_v2::icon_path("b.png")));
        const std::string stored = w.read_doc(game::crosspromo::kListFile);
        w.serve_list({{"version", 5}, {"games", json::array()}});  // unchanged: no games
        w.start();
        // All checks have to run out, because the row with the missing icon falls back only then.
        w.run(kTenSeconds + 100);

        auto asked = w.requests_to(kList);
        if (r.asked_version.empty()) {
            EXPECT_TRUE(asked.empty());
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].query["version"], r.asked_version);
        }
        // The unchanged answer carries an empty games array, which must not be saved over the
        // stored list.
        EXPECT_EQ(w.read_doc(game::crosspromo::kListFile), stored);
        EXPECT_EQ(w.requests_under("/new_icons/"), 0u);
        EXPECT_EQ(w.icons(), r.icons);
    }
}

TEST(CrossPromo, BadAnswersEndWithTheStoredOrTheShippedList) {
    struct Row {
        const char* what;
        std::optional<Behaviour> behaviour;  // none: JSON that is no object
        bool refused;
        bool stored_week_old;  // a complete stored list of two, a week old
        size_t icons;
        size_t requests;
        bool deep = false;  // an answer nested 100,000 deep
    };
    // With a list due for its check, a bad answer is followed by further requests, 20 in all, and
    // the 2 stored games are shown. With nothing stored a single request is made and the 3 shipped
    // games appear. The refused server sees no request at all.
    for (const Row& r : {Row{"500 page", Behaviour::Error500Html, false, false, 3, 1},
                         Row{"garbage", Behaviour::Garbage, false, false, 3, 1},
                         Row{"not an object", std::nullopt, false, false, 3, 1},
                         Row{"no server", std::nullopt, true, false, 3, 0},
                         Row{"garbage, stored", Behaviour::Garbage, false, true, 2, 20},
                         Row{"nested 100,000 deep, stored", std::nullopt, false, true, 2, 20, true}}) {
        SCOPED_TRACE(r.what);
        RowWorld w(r.refused);
        if (r.stored_week_old) w.store(json::array({game_record("a", "a.png"), game_record("b", "b.png")}), 604800);
        const std::string stored = w.read_doc(game::crosspromo::kListFile);
        // The behaviour rows are given a good list with a higher version, so only the behaviour
        // spoils the answer. The deep one is balanced, 100,000 opening brackets and as many
        // closing, so a parser that recursed for each level would go that far down before it could
        // reject it.
        w.server.serve(kList, r.behaviour ? engine::dump_json({{"version", 9}, {"games", {game_record("n", "n.png")}}})
                              : r.deep    ? std::string(100000, '[') + std::string(100000, ']')
                                          : std::string("[1, 2]"));
        if (r.behaviour) w.server.set_behaviour(kList, *r.behaviour);
        w.start();
        w.run(kTenSeconds + 1000);  // each check restarts a frame late at worst

        EXPECT_EQ(w.read_doc(game::crosspromo::kListFile), stored);
        EXPECT_EQ(w.icons(), r.icons);
        EXPECT_EQ(w.requests_to(kList).size(), r.requests);
        EXPECT_FALSE(w.h.find("crosspromo_loading"));
        // Shipped icons come from the app's resources and stored ones from the documents folder,
        // so base_dir tells which list is on show.
        if (!r.stored_week_old) {
            ASSERT_TRUE(w.icon(1));
            EXPECT_EQ(w.icon(1)->filename(), "cross/medlings2.png");
            EXPECT_EQ(w.icon(1)->base_dir(), engine::BaseDir::Resource);
        }
    }
}

TEST(CrossPromo, HostileIconNamesAreRefused) {
    RowWorld w;
    // The last part of an icon's URL becomes a file name. ".." would name the parent folder, and a
    // backslash separates folders on some systems. Both games are dropped, while the good one
    // beside them still gets its icon.
    json bad1 = game_record("x", "x.png"), bad2 = game_record("y", "y.png");
    bad1["url_icon"] = std::string(promo_test::kHost) + "/icons/..";
    bad2["url_icon_hd"] = bad2["url_icon"] = std::string(promo_test::kHost) + "/icons/a\\y.png";
    w.serve_list({{"version", 1}, {"games", {bad1, bad2, game_record("a", "a.png")}}});
    w.serve_icon("a.png");
    w.start();
    w.run(600);

    EXPECT_EQ(w.requests_under("/new_icons/"), 1u);
    EXPECT_TRUE(w.has_doc(game::lib_crosspromo_v2::icon_path("a.png")));
    EXPECT_EQ(w.icons(), 1u);
    EXPECT_TRUE(w.logged("refused image name for: x"));
}

TEST(CrossPromo, HostileListsNeitherTouchTheGamesFilesNorReplaceAGoodList) {
    // Names of files the game keeps in the same folder. Each is offered as an icon name twice,
    // plain and with "../" in front, so an accepted download would land on or near the real file.
    const std::vector<std::string> own = {"coins.dat", "gdpr_notice.json", "options.data", "lib_ads_settings.json",
                                          "session.dat"};
    RowWorld w;
    w.store(json::array({game_record("a", "a.png"), game_record("b", "b.png")}), 604800);
    // The content names its file, so any overwriting shows in the comparison below.
    for (const auto& name : own) w.put_doc(name, "kept " + name);
    const std::string stored = w.read_doc(game::crosspromo::kListFile);
    json games = json::array();
    for (const auto& name : own) {
        games.push_back(game_record(name, name));
        games.push_back(game_record("up " + name, "../" + name));
        // Served as a real image, so a request would succeed; only the refusal of the name keeps
        // the count of requests at zero.
        w.serve_icon(name);
    }
    w.serve_list({{"version", 9}, {"games", games}});
    w.start();
    w.run(kTenSeconds + 1000);

    // All ten games are refused, which leaves the new list with none to show. Its higher version
    // must then count for nothing, and the old list of two stays.
    EXPECT_EQ(w.read_doc(game::crosspromo::kListFile), stored);
    for (const auto& name : own) EXPECT_EQ(w.read_doc(name), "kept " + name) << name;
    EXPECT_EQ(w.requests_under("/new_icons/"), 0u);
    EXPECT_TRUE(w.logged("no usable game in the new list"));

    // A list of hundreds is cut before a single icon is asked for; one of thousands is refused at its size, so
    // nothing of it is parsed or kept.
    for (const auto& [games, icons] : {std::pair{500, 40u}, {3000, 0u}}) {
        SCOPED_TRACE(games);
        RowWorld big;
        json many = json::array();
        for (int i = 0; i < games; ++i)
            many.push_back(game_record(std::to_string(i), "g" + std::to_string(i) + ".png"));
        big.serve_list({{"version", 9}, {"games", many}});
        big.start();
        big.settle();
        // Of 500 games, 40 icons are asked for and the list is kept; 3000 games lead to no icon
        // request and no file.
        EXPECT_EQ(big.requests_under("/new_icons/"), icons);
        EXPECT_LE(big.h.engine().http().running(), 4u);
        EXPECT_EQ(big.has_doc(game::crosspromo::kListFile), icons > 0);
    }
}

TEST(CrossPromo, TapHandsOnThePositionADragSlides) {
    struct Row {
        const char* what;
        bool callback;
        double drag;  // units the finger travels right before it lifts
        std::vector<json> heard;
        std::vector<std::string> opened;
    };
    const std::string store_b = "https://play.google.com/store/apps/details?id=com.kestro.b";
    // Positions count from 1, so the second icon reports 2. A finger that moves 9 units still
    // taps, while 30 units make it a drag, which neither reports nor opens anything.
    for (const Row& r : {Row{"tap", true, 0, {2}, {}}, Row{"short travel still taps", true, 9, {2}, {}},
                         Row{"tap without callback", false, 0, {}, {store_b}}, Row{"drag", true, 30, {}, {}}}) {
        SCOPED_TRACE(r.what);
        RowWorld w;
        w.store(json::array({game_record("a", "a.png"), game_record("b", "b.png"), game_record("c", "c.png")}));
        std::vector<json> heard;
        w.start(r.callback ? std::function<void(const json&)>([&](const json& t) { heard.push_back(t); }) : nullptr);
        // A fresh, complete list is shown within init() itself, so the icons can be counted
        // without running a frame.
        ASSERT_EQ(w.icons(), 3u);
        const engine::Vec2 at = w.h.centre_of(*w.icon(2));
        w.h.drag(at.x, at.y, at.x - r.drag, at.y, 3);
        EXPECT_EQ(heard, r.heard);
        EXPECT_EQ(w.h.engine().urls().opened(), r.opened);
        // Only the drag row has both lists empty, so it alone expects the row to be sliding on
        // after the finger lifts.
        EXPECT_EQ(game::crosspromo::row_info()->sliding, r.heard.empty() && r.opened.empty());
    }
}

TEST(CrossPromo, RowKeepsItsGapsAndItsEndsAtTheMiddle) {
    RowWorld w;
    w.store(json::array({game_record("a", "a.png"), game_record("b", "b.png"), game_record("c", "c.png")}));
    w.start();
    auto check_gaps = [&] {
        for (int i = 1; i < 3; ++i) {
            auto l = w.icon(i), r = w.icon(i + 1);
            // Icons are placed by their centres: half of each scaled width plus a fixed gap of 10.
            // Two at full scale lie 29.25 * 2 + 10 = 68.5 apart; with the right one at 0.8 it is
            // 29.25 * 1.8 + 10 = 62.65.
            EXPECT_NEAR(r->x - l->x, 58.5 / 2 * (l->xScale + r->xScale) + 10, 1e-9) << i;
        }
    };
    EXPECT_EQ(w.icon(1)->x, 160);
    EXPECT_EQ(w.icon(1)->xScale, 1);
    check_gaps();

    w.h.drag(160, 300, 220, 300);  // the first icon pulled right stops at the middle
    EXPECT_NEAR(w.icon(1)->x, 160, 1e-9);
    // Time for the motion after the release to die out. Wherever the row comes to rest, its first
    // icon may not lie right of the middle, nor its last one left of it.
    w.run(3000);
    EXPECT_FALSE(game::crosspromo::row_info()->sliding);
    EXPECT_LE(w.icon(1)->x, 160 + 1e-9);
    EXPECT_GE(w.icon(3)->x, 160 - 1e-9);
    check_gaps();

    // Read again here because the row has moved since the start. Three icons span at most 2 * 68.5
    // = 137, so a pull of 400 is more than enough to reach the end.
    const engine::Vec2 last = w.h.centre_of(*w.icon(3));
    w.h.drag(last.x, last.y, last.x - 400, last.y);  // the last icon pulled left stops at the middle
    EXPECT_NEAR(w.icon(3)->x, 160, 1e-9);
}

TEST(CrossPromo, DestroyStopsEverythingAndIsSafeBeforeInit) {
    RowWorld w;
    // There is no row yet, so neither call has anything to work on and both must simply return.
    game::crosspromo::destroy();
    game::crosspromo::openDownloadURL(1);
    w.server.serve(kList, "{}");
    // The delayed answer keeps the request open, so destroy() meets the row in the middle of a
    // check and has to cancel the request as well as remove the row.
    w.server.set_behaviour(kList, Behaviour::Slow, 2000);
    w.start();
    EXPECT_TRUE(game::crosspromo::row_info()->checking);
    EXPECT_EQ(w.h.engine().http().active(), 1u);
    game::crosspromo::destroy();
    EXPECT_EQ(w.h.engine().http().active(), 0u);
    EXPECT_FALSE(game::crosspromo::row_info());
    EXPECT_TRUE(w.parent->children().empty());
    // Runs past the time of every check, so a timer left behind would have fired and put something
    // back into the parent.
    w.h.advance(kTenSeconds + 100);
    EXPECT_TRUE(w.parent->children().empty()) << "no check runs after destroy";
}

}  // namespace
