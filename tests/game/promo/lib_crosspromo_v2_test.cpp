/*
 * Drives the cross-promotion banner against a fixture server and checks what it requests, stores,
 * shows and opens. The first tests call the text helpers directly. The others build a BannerWorld,
 * put documents and server answers in place, call start(), let time pass and then look at the
 * banner, the documents and the request log. Seeding has to come before start(), because a stored
 * list is shown within that call, while a download needs run() to finish. What was stored and what
 * was asked stay in the world across destroy(), so a second start() sees the first one's files.
 */
#include "game/promo/lib_crosspromo_v2.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/json.hpp"
#include "game/framework/globals.hpp"
#include "plugins/kestro_lib.hpp"
#include "plugins/registry.hpp"
#include "tests/game/promo/promo_fixture.hpp"

namespace {

using nlohmann::json;
using promo_test::game_record;
using Behaviour = testsupport::FixtureServer::Behaviour;
namespace v2 = game::lib_crosspromo_v2;

// Images are asked for under "/crosspromo/", which this path does not begin with, so list requests
// and image requests can be counted apart.
constexpr const char* kList = "/brindle_games/crosspromo.php";

TEST(CrossPromoV2Text, MySplitKeepsEveryPiece) {
    struct Row {
        const char* text;
        const char* sep;
        std::vector<std::string> pieces;
    };
    // The number of pieces is the number of separators plus one: ";a;;b;" holds four semicolons
    // and gives five pieces, three of them empty. Empty text therefore gives one empty piece, not
    // an empty vector. The separator "\\n" is two characters, a backslash and an n, as it stands
    // in the texts, and not a line break.
    for (const Row& r : {Row{"a;b", ";", {"a", "b"}}, Row{";a;;b;", ";", {"", "a", "", "b", ""}},
                         Row{"", ";", {""}}, Row{"one\\ntwo", "\\n", {"one", "two"}},
                         Row{"no break", "\\n", {"no break"}}}) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(v2::my_split(r.text, r.sep), r.pieces);
    }
}

TEST(CrossPromoV2Text, ImageNameIsAPlainLastSegment) {
    struct Row {
        const char* address;
        std::optional<std::string> name;
    };
    // The result becomes part of a file name in the documents folder, so it must not lead out of
    // it. Folders before the last slash are dropped, which is why "../x.png" is accepted as
    // "x.png". Two dots or a backslash inside the last segment refuse the name, as do an empty
    // segment and one with nothing before the extension. The extension is judged at the very end,
    // so "a.png.dat" fails, and without regard to case, so "a.JPG" passes and keeps its spelling.
    for (const Row& r : {Row{"cdn.example/icons/a.png", "a.png"}, Row{"a.png", "a.png"},
                         Row{"../x.png", "x.png"}, Row{"a/b.png", "b.png"}, Row{"cdn.example/icons/", std::nullopt},
                         Row{"cdn.example/icons/..", std::nullopt}, Row{"cdn.example/icons/..\\x.png", std::nullopt},
                         Row{"cdn.example/icons/x..png", std::nullopt}, Row{"", std::nullopt},
                         Row{"cdn.example/icons/coins.dat", std::nullopt}, Row{"cdn.example/a.png.dat", std::nullopt},
                         Row{"cdn.example/a.gif", std::nullopt}, Row{"cdn.example/.png", std::nullopt},
                         Row{"cdn.example/a.JPG", "a.JPG"}}) {
        SCOPED_TRACE(r.address);
        EXPECT_EQ(v2::image_name(r.address), r.name);
    }
}

TEST(CrossPromoV2Text, PackageIdFollowsTheFirstEquals) {
    struct Row {
        const char* url;
        std::optional<std::string> id;
    };
    // The name of the parameter does not matter, and the id ends at a second equals sign:
    // "x?p=com.a=more" gives "com.a". An address without an equals sign has no id, which is
    // reported as nullopt and not as an empty string.
    for (const Row& r : {Row{"play.google.com/store/apps/details?id=com.a.b", "com.a.b"},
                         Row{"x?p=com.a=more", "com.a"}, Row{"apps.apple.com/app/id1", std::nullopt}}) {
        SCOPED_TRACE(r.url);
        EXPECT_EQ(v2::package_id(r.url), r.id);
    }
}

// The banner's world: the fixture server as the maker's host, and the view's own helpers.
struct BannerWorld : promo_test::World {
    using World::World;
    void serve_list(const json& answer) { server.serve(kList, engine::dump_json(answer)); }
    // The view asks for an icon under the same "v2_" name it stores it by, so the record's "a.png"
    // has to be served as "v2_a.png".
    void serve_image(const std::string& name) {
        server.serve("/crosspromo/v2_" + name, testsupport::tiny_png(), "image/png");
    }
    // A stored list, younger than a day, with every image at hand.
    void store_fresh(const json& games, int version = 3) {
        put_doc(v2::kListFile, engine::dump_json(games));
        // An age of 100 s is far below the 86400 s after which the list is asked for again. Tests
        // that need another age overwrite this document after the call. No rotate_time is written,
        // so a banner started from it rotates at the default pace.
        put_doc(v2::kVersionFile, engine::dump_json({{"version", version}, {"last_update", std::floor(now_s() - 100)}}));
        // The optional is dereferenced unchecked, so the records passed in must have a url_icon
        // that image_name() accepts.
        for (const json& g : games)
            put_doc(v2::icon_path("v2_" + *v2::image_name(g["url_icon"].get<std::string>())), testsupport::tiny_png());
    }
    void start(std::function<void(const json&)> callback = nullptr) {
        v2::init({.parent_group = parent, .item_callback = std::move(callback)});
    }
    std::shared_ptr<engine::DisplayObject> banner() { return h.find("banner"); }
    std::string banner_url() {
        // An empty string stands for a missing banner object as well as for missing info.
        // Comparing with a real address thus proves that both are there.
        auto info = v2::banner_info();
        return banner() && info ? info->url : std::string();
    }
    size_t entries() {
        // Zero means no banner info or a banner without games; a test that must tell them apart
        // has to ask banner_info() itself.
        auto info = v2::banner_info();
        return info ? info->entries : 0;
    }
};

TEST(CrossPromoV2, ListIsDownloadedSavedAndReused) {
    BannerWorld w;
    // The rotation time comes as a string here. It is stored just as received, but banner_info()
    // gives it as the number 20; both ends are checked below.
    w.serve_list({{"version", 3}, {"rotate_time", "20"}, {"games", {game_record("a", "a.png"), game_record("b", "b.png")}}});
    w.serve_image("a.png");
    w.serve_image("b.png");
    w.start();
    // Must be looked for before time passes: the loading sign is there only while the first
    // download runs, and it is gone by the end of the run below.
    ASSERT_TRUE(w.h.find("crosspromo_v2_loading"));
    w.run(1200);  // the list, the first image, the pause and the second image

    auto asked = w.requests_to(kList);
    // With nothing stored the version asked with is "0", so that whatever version the server holds
    // counts as new.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query,
              (std::map<std::string, std::string>{{"store", "play"}, {"app", "medlings3"}, {"version", "0"}}));
    EXPECT_EQ(w.requests_under("/crosspromo/"), 2u);
    EXPECT_TRUE(w.has_doc(v2::icon_path("v2_a.png")));
    EXPECT_TRUE(w.has_doc(v2::icon_path("v2_b.png")));
    auto version = engine::parse_json(w.read_doc(v2::kVersionFile)).value_or(json());
    EXPECT_EQ(version.value("version", 0), 3);
    EXPECT_EQ(version.value("rotate_time", json()), "20");
    EXPECT_EQ(engine::parse_json(w.read_doc(v2::kListFile)).value_or(json()).size(), 2u);
    ASSERT_TRUE(v2::banner_info());
    EXPECT_EQ(w.entries(), 2u);
    EXPECT_EQ(v2::banner_info()->rotate_time, 20);
    EXPECT_FALSE(w.h.find("crosspromo_v2_loading"));

    // The request log goes on counting after destroy(). Totals that are still 1 and 2 after the
    // second start therefore prove that it asked for nothing and took the list and both icons from
    // the documents.
    v2::destroy();
    EXPECT_FALSE(w.banner());
    w.start();
    w.settle();
    EXPECT_EQ(w.requests_to(kList).size(), 1u) << "a fresh complete list is not asked for again";
    EXPECT_EQ(w.requests_under("/crosspromo/"), 2u);
    EXPECT_EQ(w.entries(), 2u);
    EXPECT_EQ(w.banner_url(), game_record("a", "a.png")["url_store"]);
}

TEST(CrossPromoV2, HostileListsNeitherTouchTheGamesFilesNorReplaceAGoodList) {
    const std::vector<std::string> own = {"coins.dat", "gdpr_notice.json", "options.data", "lib_ads_settings.json"};
    BannerWorld w;
    w.store_fresh({game_record("a", "a.png"), game_record("b", "b.png")});
    // Replaces the version document of store_fresh() with one a day old. Without that the stored
    // list would count as fresh and the hostile answer would not be fetched at all.
    w.put_doc(v2::kVersionFile, engine::dump_json({{"version", 3}, {"last_update", std::floor(w.now_s() - 86400)}}));
    for (const auto& name : own) w.put_doc(name, "kept " + name);
    const std::string stored = w.read_doc(v2::kListFile);
    json games = json::array();
    for (const auto& name : own) {
        // Two records for each of the game's own files, eight in all: one names the file directly,
        // the other tries to climb out of the icon folder. Both come down to the same last
        // segment, such as "coins.dat", which is refused for its extension.
        games.push_back(game_record(name, name));
        games.push_back(game_record("up " + name, "../" + name));
    }
    // The higher version makes the answer look like a real update, so the list is turned down for
    // its games alone. The rotation time is still taken from such an answer, but capped: 1e12
    // becomes kMaxRotate.
    w.serve_list({{"version", 4}, {"rotate_time", 1e12}, {"games", games}});
    w.start();
    w.run(1200);

    // The stored text is compared as a whole, so even rewriting the list with some of its games
    // missing would fail here.
    EXPECT_EQ(w.read_doc(v2::kListFile), stored);
    for (const auto& name : own) EXPECT_EQ(w.read_doc(name), "kept " + name) << name;
    EXPECT_EQ(w.requests_under("/crosspromo/"), 0u);
    EXPECT_TRUE(w.logged("no usable game in the new list"));
    EXPECT_EQ(w.entries(), 2u);
    ASSERT_TRUE(v2::banner_info());
    EXPECT_EQ(v2::banner_info()->rotate_time, v2::kMaxRotate);
}

TEST(CrossPromoV2, VersionCheckSkipsTheDownloadWhenUnchanged) {
    struct Row {
        const char* what;
        double age;                 // s since the last answer
        bool drop_image;            // one stored image is missing
        std::string asked_version;  // empty: no request
    };
    for (const Row& r : {Row{"fresh and complete", 100, false, ""}, Row{"a day old", 86400, false, "3"},
                         Row{"an image missing", 100, true, "3"}}) {
        SCOPED_TRACE(r.what);
        BannerWorld w;
        w.store_fresh({game_record("a", "a.png"), game_record("b", "b.png")});
        // Rounding down can only make the list older, so the row of 86400 s is a full day old or
        // slightly more. That is the edge at which a request is expected.
        w.put_doc(v2::kVersionFile, engine::dump_json({{"version", 3}, {"last_update", std::floor(w.now_s() - r.age)}}));
        // The list still names b.png, so the stored set is incomplete although its age is only 100
        // s. That alone must lead to a request.
        if (r.drop_image) std::filesystem::remove(w.doc(v2::icon_path("v2_b.png")));
        const std::string stored = w.read_doc(v2::kListFile);
        // An answer with the same version carries no games. Taking it for a new list would wipe
        // the stored one, hence the comparison of the whole text below.
        w.serve_list({{"version", 3}, {"games", json::array()}});  // unchanged: no games
        w.serve_image("b.png");
        w.start();
        w.run(100);

        auto asked = w.requests_to(kList);
        if (r.asked_version.empty()) {
            EXPECT_TRUE(asked.empty());
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].query["version"], r.asked_version);
        }
        EXPECT_EQ(w.read_doc(v2::kListFile), stored) << "the stored list stays";
        // An unchanged version still lets a missing icon be fetched: one request for b.png in that
        // row, and none where both icons are at hand.
        EXPECT_EQ(w.requests_under("/crosspromo/"), r.drop_image ? 1u : 0u);
        EXPECT_EQ(w.entries(), 2u);
    }
}

TEST(CrossPromoV2, BadAnswersKeepTheStoredOrTheShippedList) {
    struct Row {
        const char* what;
        std::optional<Behaviour> behaviour;  // none: an answer that is JSON but no object
        bool refused;                        // nothing listens
        bool stored;                         // a stored list with one game
        size_t entries;
        bool deep = false;  // an answer nested 100,000 deep
    };
    // The number of entries tells which list is shown: the stored one has one game, the shipped
    // one three. The 100,000 nested brackets are there because a reader that calls itself once per
    // level can run out of stack on them.
    for (const Row& r : {Row{"500 page, stored", Behaviour::Error500Html, false, true, 1},
                         Row{"500 page, shipped", Behaviour::Error500Html, false, false, 3},
                         Row{"garbage, stored", Behaviour::Garbage, false, true, 1},
                         Row{"garbage, shipped", Behaviour::Garbage, false, false, 3},
                         Row{"not an object, shipped", std::nullopt, false, false, 3},
                         Row{"no server, stored", std::nullopt, true, true, 1},
                         Row{"nested 100,000 deep, stored", std::nullopt, false, true, 1, true}}) {
        SCOPED_TRACE(r.what);
        BannerWorld w(r.refused);
        if (r.stored) {
            w.store_fresh(json::array({game_record("s", "s.png")}));
            // A last_update of 0 makes the stored list old, so the bad answer is really asked for.
            // A fresh list would let these rows pass without a request.
            w.put_doc(v2::kVersionFile, engine::dump_json({{"version", 3}, {"last_update", 0}}));
        }
        const std::string stored = w.read_doc(v2::kListFile);
        const std::string version = w.read_doc(v2::kVersionFile);
        // Behind a bad behaviour lies a perfectly usable list of version 9 with one game. Were it
        // taken in spite of the failure, the stored documents would change. The other bodies are
        // well-formed JSON whose top level is an array.
        w.server.serve(kList, r.behaviour ? engine::dump_json({{"version", 9}, {"games", {game_record("n", "n.png")}}})
                              : r.deep    ? std::string(100000, '[') + std::string(100000, ']')
                                          : std::string("[1, 2]"));
        if (r.behaviour) w.server.set_behaviour(kList, *r.behaviour);
        w.start();
        w.run(100);

        // Rows without a stored list compare too: falling back to the shipped games must not write
        // them, or the version, to the documents.
        EXPECT_EQ(w.read_doc(v2::kListFile), stored);
        EXPECT_EQ(w.read_doc(v2::kVersionFile), version);
        EXPECT_EQ(w.entries(), r.entries);
        EXPECT_FALSE(w.h.find("crosspromo_v2_loading"));
        if (!r.stored) {
            EXPECT_EQ(w.banner_url(), "play.google.com/store/apps/details?id=com.kestro.medlings2");
        }
        EXPECT_TRUE(w.logged("CROSSPROMO_V2: "));
    }
}

TEST(CrossPromoV2, HostileImageNamesAreRefused) {
    BannerWorld w;
    json bad1 = game_record("x", "x.png"), bad2 = game_record("y", "y.png");
    bad1["url_icon"] = std::string(promo_test::kHost) + "/icons/..";
    // The backslash sits in the last segment, where a slash has not cut it off. Both addresses are
    // replaced, so that neither size of the icon offers a usable name.
    bad2["url_icon_hd"] = bad2["url_icon"] = std::string(promo_test::kHost) + "/icons/a\\y.png";
    w.serve_list({{"version", 1}, {"games", {bad1, bad2, game_record("a", "a.png")}}});
    w.serve_image("a.png");
    w.start();
    w.run(1200);

    std::vector<std::string> images;
    // The iterator throws if the folder does not exist; the accepted a.png has made sure of it by
    // now. Files without the "v2_" prefix are passed over, as the folder is shared. A directory is
    // read in no fixed order, which does not matter while one name is expected.
    for (auto& e : std::filesystem::directory_iterator(w.h.engine().dirs().documents / v2::kIconFolder))
        if (e.path().filename().string().rfind("v2_", 0) == 0) images.push_back(e.path().filename().string());
    EXPECT_EQ(images, std::vector<std::string>{"v2_a.png"});
    EXPECT_EQ(w.requests_under("/crosspromo/"), 1u);
    EXPECT_EQ(w.entries(), 1u);
    EXPECT_TRUE(w.logged("refused image name for: x"));
    EXPECT_TRUE(w.logged("refused image name for: y"));
}

// Only an icon that is a picture of a drawable size, and small, is kept: a tiny file announcing 40000 x 40000
// pixels, one past the size cap and one that is no picture are dropped, and so is what an older run cached
// under those names; the folder keeps no icon that the list does not name.
TEST(CrossPromoV2, OnlyIconsTheGameDrawsAreKept) {
    std::string bomb = testsupport::tiny_png();
    // A PNG holds its width and height in bytes 16 to 23, four bytes each. The length 8 has to be
    // given, because the text begins with a zero byte and would otherwise be read as empty,
    // cutting those bytes out instead of replacing them.
    bomb.replace(16, 8, std::string("\x00\x00\x9c\x40\x00\x00\x9c\x40", 8));
    struct Row {
        const char* name;
        std::string body;
        bool kept;
    };
    // Each bad file fails on one point. The huge one still begins with a proper picture and
    // exceeds the cap by that picture's length, so only its size can rule it out.
    const Row rows[] = {{"good.png", testsupport::tiny_png(), true},
                        {"bomb.png", bomb, false},
                        {"huge.png", testsupport::tiny_png() + std::string(v2::kMaxIconBytes, '\0'), false},
                        {"text.png", "<html>", false}};
    BannerWorld w;
    json games = json::array();
    for (const Row& r : rows) {
        games.push_back(game_record(r.name, r.name));
        w.server.serve(std::string("/crosspromo/v2_") + r.name, r.body, "image/png");
        w.put_doc(v2::icon_path(std::string("v2_") + r.name), r.body);  // as an older run may have kept it
    }
    w.put_doc(v2::icon_path("v2_gone.png"), testsupport::tiny_png());  // of a game no list names any more
    w.put_doc(v2::icon_path("carousel.png"), testsupport::tiny_png());  // the carousel's, in the same folder
    // Written by hand, since store_fresh() would put a good picture over the bad ones cached
    // above.
    w.put_doc(v2::kListFile, engine::dump_json(games));
    w.put_doc(v2::kVersionFile, engine::dump_json({{"version", 3}, {"last_update", std::floor(w.now_s() - 100)}}));
    w.serve_list({{"version", 4}, {"games", games}});
    w.start();
    w.run(5000);

    for (const Row& r : rows) EXPECT_EQ(w.has_doc(v2::icon_path(std::string("v2_") + r.name)), r.kept) << r.name;
    EXPECT_FALSE(w.has_doc(v2::icon_path("v2_gone.png")));
    // Cleaning up goes by the "v2_" prefix: a leftover with it goes, while a file of another owner
    // stays although the list does not name it either.
    EXPECT_TRUE(w.has_doc(v2::icon_path("carousel.png")));
    // A game whose icon was dropped leaves the banner as well, so one of the four remains.
    EXPECT_EQ(w.entries(), 1u);
    EXPECT_TRUE(w.logged("v2_bomb.png not kept: 40000 x 40000 pixels"));
}

TEST(CrossPromoV2, TappingABannerHandsOnItsStoreAddress) {
    struct Row {
        const char* what;
        bool callback;
        bool gate;
        int answer;  // the alert's button: 1 or 2 are sums, 3 "Cancel"; -1 the right sum
        bool opened;
    };
    // A callback takes the place of opening the store, so that row expects no opened address.
    // Without one the parental gate, if on, decides.
    for (const Row& r : {Row{"callback", true, false, 0, false}, Row{"no callback, gate off", false, false, 0, true},
                         Row{"no callback, gate cancelled", false, true, 3, false},
                         Row{"no callback, gate passed", false, true, -1, true}}) {
        SCOPED_TRACE(r.what);
        BannerWorld w;
        if (r.gate) game::G().kestro_settings.parental_gate = true;
        w.store_fresh(json::array({game_record("a", "a.png")}));
        std::vector<json> heard;
        w.start(r.callback ? std::function<void(const json&)>([&](const json& t) { heard.push_back(t); }) : nullptr);
        ASSERT_TRUE(w.banner());
        w.h.touch("began", 160, 300);  // the banner acts as the touch begins
        if (r.gate) {
            auto open = w.h.engine().alerts().open();
            ASSERT_EQ(open.size(), 1u);
            int answer = r.answer;
            if (answer < 0) {
                int a = 0, b = 0;
                std::sscanf(open[0].message.c_str(), "%d + %d", &a, &b);
                // The message holds a sum such as "3 + 4", and one of the first two buttons shows
                // 7. Buttons are answered by numbers from 1 while the vector counts from 0, so a
                // match at index 0 is answer 1, and otherwise it must be 2.
                answer = open[0].buttons[0] == std::to_string(a + b) ? 1 : 2;
            }
            w.h.answer_alert(answer);
        }
        const std::string store = "play.google.com/store/apps/details?id=com.kestro.a";
        if (r.callback) {
            EXPECT_EQ(heard, std::vector<json>{store});
        }
        EXPECT_EQ(w.h.engine().urls().opened(),
                  r.opened ? std::vector<std::string>{"https://" + store} : std::vector<std::string>{});
    }
}

TEST(CrossPromoV2, ArrowsWrapAndRotation) {
    BannerWorld w;
    w.store_fresh({game_record("a", "a.png"), game_record("b", "b.png"), game_record("c", "c.png")});
    w.start();
    auto prev = w.h.find("button_prev"), next = w.h.find("button_next");
    ASSERT_TRUE(prev && next);
    EXPECT_TRUE(prev->isVisible && next->isVisible);
    // The arrows lie 145 to either side of the middle at 160, so these taps land at x 15 and x
    // 305. Banners are numbered from 1, and with three of them a step back from 1 gives 3.
    w.h.tap(160 - 145, 300);
    EXPECT_EQ(v2::banner_info()->current_id, 3) << "prev on the first shows the last";
    w.h.tap(160 + 145, 300);
    EXPECT_EQ(v2::banner_info()->current_id, 1) << "next on the last shows the first";
    w.h.advance(15000);
    EXPECT_EQ(v2::banner_info()->current_id, 2) << "15 s after the last change the next banner shows";
}

TEST(CrossPromoV2, ASingleGameHasNoArrowsAndNoRotation) {
    BannerWorld w;
    w.store_fresh(json::array({game_record("a", "a.png")}));
    // Counted before the start so that timers of the surrounding engine cancel out. One timer more
    // would mean that a lone banner is being rotated.
    const size_t timers_before = w.h.engine().timers().size();
    w.start();
    ASSERT_TRUE(w.h.find("button_prev"));
    EXPECT_FALSE(w.h.find("button_prev")->isVisible);
    EXPECT_FALSE(w.h.find("button_next")->isVisible);
    EXPECT_EQ(w.h.engine().timers().size() - timers_before, 0u);
}

TEST(CrossPromoV2, InstalledGamesAreLeftOut) {
    BannerWorld w;
    auto* lib = w.h.engine().service<plugins::Registry>().get<plugins::KestroLib>(plugins::KestroLib::kName);
    ASSERT_TRUE(lib);
    // Has to come before start(), which picks the games. Installed packages arrive as one string
    // split by semicolons; com.kestro.a is the id in the first game's store address, and com.other
    // belongs to no listed game.
    lib->configure({{"answers", {{"Packages", "com.kestro.a;com.other;"}}}});
    w.store_fresh({game_record("a", "a.png"), game_record("b", "b.png")});
    w.start();
    EXPECT_EQ(w.entries(), 1u);
    EXPECT_EQ(w.banner_url(), "play.google.com/store/apps/details?id=com.kestro.b");
}

// The banner stays on its parent when the run's record is dropped without a destroy; neither its arrows nor
// its rotation may reach the banner that went with the record.
TEST(CrossPromoV2, ABannerLeftOnTheDisplayByItsRecordDoesNothing) {
    BannerWorld w;
    w.store_fresh({game_record("a", "a.png"), game_record("b", "b.png"), game_record("c", "c.png")});
    w.start();
    const auto shown = w.banner();
    ASSERT_TRUE(shown && w.h.find("button_next"));
    // Taken while the banner runs, so that the drop after the reset shows that the rotation timer
    // went with the record.
    const size_t timers = w.h.engine().timers().size();
    game::G().lib_crosspromo_v2.reset();
    EXPECT_LT(w.h.engine().timers().size(), timers);
    w.h.tap(160 + 145, 300);
    // Longer than the 15 s after which a banner changes by default, so a rotation that had
    // survived would have put another object in place.
    w.h.advance(20000);
    EXPECT_EQ(w.banner(), shown);
}

TEST(CrossPromoV2, DestroyStopsEverythingAndIsSafeBeforeInit) {
    BannerWorld w;
    v2::destroy();
    w.server.serve(kList, "{}");
    // The answer takes 2 s and no time passes in this test, so the request is certainly still open
    // when destroy() is called. It has to be cancelled there and then, or its answer would reach a
    // view that is gone.
    w.server.set_behaviour(kList, Behaviour::Slow, 2000);
    w.start();
    EXPECT_EQ(w.h.engine().http().active(), 1u);
    v2::destroy();
    EXPECT_EQ(w.h.engine().http().active(), 0u);
    EXPECT_TRUE(w.parent->children().empty());
    // Nothing is left to remove by now; a repeated call must do as little as the one before
    // start().
    v2::destroy();
}

}  // namespace
