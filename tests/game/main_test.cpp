/*
 * Exercises the game's entry points: restoring the session record from session.dat, deciding which
 * key events the game claims, and a whole start up to the menu. The session and key tests make the
 * globals by hand so that one function can be called alone, while the start tests let start()
 * publish them. Globals are dropped before the harness goes out of scope, because they are built
 * on its engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/effects/fill_effects.hpp"
#include "engine/particles/particles.hpp"
#include "engine/util/file_writer.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json.hpp"
#include "game/framework/game_scene.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/settings.hpp"
#include "game/framework/utils.hpp"
#include "game/lib_ads/lib_ads_kestro_client.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/main.hpp"
#include "tests/support/harness.hpp"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// first_run is left out because it depends on the clock; each row adds the value it expects.
const json kDefaults = {{"music", true}, {"sound", true}, {"patient_count", 0}, {"notifications", false},
                        {"restored", false}};

// Takes the record by value, so the caller's copy stays as it was and calls can be nested to set
// several keys.
json with(json j, const std::string& key, json v) {
    j[key] = std::move(v);
    return j;
}

TEST(SessionBootstrap, FromWhatTheFileHolds) {
    const json saved = {{"music", false}, {"sound", true}, {"patient_count", 5}, {"notifications", false},
                        {"restored", false}};
    struct Row {
        const char* what;
        std::optional<std::string> file;
        bool fresh;         // expect the defaults
        json kept;          // else: what must survive, first_run aside
        // How often the load may write the table: 0 for a complete record, 1 when only first_run
        // had to be filled in, 2 when the file held no usable object and the defaults were taken.
        int writes;
        std::optional<int64_t> first_run;  // unset: the start time
    };
    // What matters is whether the file holds an object. "{}" does, so it is kept and gains only
    // first_run, while a list or a number is valid JSON and still gives way to the defaults.
    const std::vector<Row> rows = {
        {"no file", std::nullopt, true, {}, 2, {}},
        {"broken JSON", "{\"music\": tr", true, {}, 2, {}},
        {"list", "[1,2,3]", true, {}, 2, {}},
        {"number", "7", true, {}, 2, {}},
        {"empty object", "{}", false, json::object(), 1, {}},
        {"no first_run", saved.dump(), false, saved, 1, {}},
        {"first_run of the wrong type", with(saved, "first_run", "yesterday").dump(), false, saved, 1, {}},
        {"full record", with(with(saved, "first_run", 1600000000), "first_day_rate", 1).dump(), false,
         with(saved, "first_day_rate", 1), 0, 1600000000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testsupport::Harness h;
        auto& g = game::make_globals(h.engine());
        // start() is not run here, so the settings are put in place by hand before the load.
        g.kestro_settings = game::settings::build({}, h.engine().system());
        const fs::path file = h.engine().dirs().documents / "session.dat";
        // The stream is a temporary that closes at the end of the statement, so the whole content
        // is on disk before the load reads it.
        if (r.file) std::ofstream(file) << *r.file;

        game::main::load_session();

        // The clock in whole seconds, the value first_run must take when the file has none or,
        // like "yesterday", one of the wrong type.
        const int64_t now = static_cast<int64_t>(std::floor(h.engine().clock().wall_seconds()));
        json expect = with(r.fresh ? kDefaults : r.kept, "first_run", r.first_run.value_or(now));
        EXPECT_EQ(game::session::encode(g.session), expect);
        // The completed record has to be in the file as well as in memory.
        EXPECT_EQ(engine::parse_json(engine::read_file(file).value_or("")), std::optional<json>(expect));
        EXPECT_EQ(g.debug_state.table_writes, r.writes);
        game::drop_globals();
    }
}

// A scene that counts its back presses, or one without a back action.
class Probe : public game::GameScene {
public:
    // count is kept by reference, so every Probe adds to the test's own counter, which has to
    // outlive the scenes.
    explicit Probe(bool handles, int& count) : handles_(handles), count_(count) {}
    bool has_back_handler() const override { return handles_; }
    void onBackButtonPressed() override { ++count_; }

private:
    bool handles_;
    int& count_;
};

TEST(KeyHandler, ClaimsOnlyTheBackKey) {
    struct Row {
        bool blocked, loading;
        const char* device;
        const char* key;
        const char* phase;
        bool scene_handles;
        bool claimed;
        // How often the back action ran. A key can be claimed with no call at all, as on "up",
        // while loading or in a scene without a back action.
        int told;
    };
    // A block comes first: the key is neither claimed nor acted on. Otherwise "back" counts on
    // desktop and android, "q" on desktop alone, and ios claims neither. Of the claimed keys, only
    // a "down" with nothing loading and a scene that handles it runs the action.
    const std::vector<Row> rows = {
        {false, false, "desktop", "q", "down", true, true, 1},
        {false, false, "desktop", "back", "down", true, true, 1},
        {false, false, "android", "back", "down", true, true, 1},
        {false, false, "android", "q", "down", true, false, 0},
        {false, false, "ios", "back", "down", true, false, 0},
        {false, false, "ios", "q", "down", true, false, 0},
        {false, false, "desktop", "q", "up", true, true, 0},
        {false, false, "android", "back", "up", true, true, 0},
        {false, false, "desktop", "volumeUp", "down", true, false, 0},
        {false, false, "desktop", "q", "down", false, true, 0},
        {false, true, "desktop", "q", "down", true, true, 0},
        {false, true, "android", "back", "up", true, true, 0},
        {true, false, "desktop", "q", "down", true, false, 0},
        {true, false, "android", "back", "up", true, false, 0},
    };
    // Declared before the harness because the scenes refer to it: locals are destroyed in reverse
    // order, so the counter outlives them.
    int told = 0;
    testsupport::Harness h;
    auto& e = h.engine();
    e.scenes().register_scene("handles", [&] { return std::make_unique<Probe>(true, told); });
    e.scenes().register_scene("plain", [&] { return std::make_unique<Probe>(false, told); });
    auto& g = game::make_globals(e);
    g.kestro_settings = game::settings::build({.debug = true}, e.system());
    g.debug_state.keep_log = true;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.device) + " " + r.key + " " + r.phase + (r.blocked ? " blocked" : "") +
                     (r.loading ? " loading" : "") + (r.scene_handles ? "" : " plain scene"));
        const char* scene = r.scene_handles ? "handles" : "plain";
        // Neighbouring rows share a scene, so it changes only when needed; the change takes some
        // frames, and the assertion below confirms that it finished.
        if (e.scenes().current_name() != scene) {
            e.scenes().go_to(scene);
            h.frames(3);
        }
        ASSERT_EQ(e.scenes().current_name(), scene);
        // Overwritten in place, so one harness can play all three devices.
        e.system() = *engine::device_profile(r.device);
        game::lib_ads_kestro_client::block_keys(g.engine, r.blocked);
        // Any group marks the game as loading, even an empty one; null means that nothing loads.
        g.debug_state.loading_img = r.loading ? engine::Group::make() : nullptr;
        // The log is compared whole, so lines of an earlier row must go: a blocked key leaves
        // exactly one line and other rows leave none.
        g.debug_state.log.clear();
        told = 0;
        EXPECT_EQ(game::main::onKeyEvent(r.key, r.phase), r.claimed);
        EXPECT_EQ(told, r.told);
        EXPECT_EQ(g.debug_state.log, r.blocked ? std::vector<std::string>{"MAIN: KEY_EVENT_BLOCKED"} : std::vector<std::string>{});
    }
    game::drop_globals();
}

TEST(Start, PublishesTheRunAndOpensTheMenu) {
    testsupport::Harness h;
    auto& e = h.engine();
    // The platform given here must reach both the settings and the engine's target_store, which
    // are checked separately below.
    game::main::start(e, {.constants = {.targetPlatform = "play"}, .seed = 7});
    auto& g = game::G();
    EXPECT_EQ(game::main::start_banner(), "Xxxxxxxxxxxxx Medlings 3 1.13.p - " + e.system().build + " xxxxxxxxxxxxxX");
    EXPECT_EQ(g.kestro_settings.targetPlatform.value_or(""), "play");
    EXPECT_EQ(e.system().target_store, "play");
    EXPECT_TRUE(g.run.app_reopened);
    EXPECT_EQ(g.suffix, "");
    EXPECT_EQ(g.effect_next, "crossFade");
    EXPECT_EQ(g.effect_back, "crossFade");
    EXPECT_EQ(g.effect_time, 100);
    ASSERT_NE(g.lib_ads, nullptr);
    EXPECT_TRUE(g.session.first_run);
    EXPECT_TRUE(game::utils::fileExists("session.dat"));
    EXPECT_NE(g.sounds, nullptr);
    EXPECT_TRUE(e.service<engine::Particles>().autoUpdating());
    for (const char* fx : {"filter.custom.flag_shader", "filter.custom.water_shader", "filter.custom.flag_shader_h"})
        EXPECT_NE(e.fill_effects().find(fx), nullptr) << fx;

    h.advance(200);
    EXPECT_EQ(h.current_scene(), "menu");
    EXPECT_NE(h.find("start_button"), nullptr);
    EXPECT_TRUE(h.key("q"));          // claimed through the engine's key event
    EXPECT_FALSE(h.key("volumeUp"));
    // The ads wait on their own timer set during start(). With 200 ms already gone, a full delay
    // more is sure to pass it.
    h.advance(game::lib_ads_v2::LibAds::kStartDelayMs);
    EXPECT_TRUE(g.lib_ads->started());
    game::drop_globals();
}

TEST(Start, ReachesTheMenuWhateverTheSessionHolds) {
    // The first three hold no usable object; the last is an object whose first_run has the wrong
    // type. In each case a first_run must be there afterwards.
    for (const char* content : {"[]", "\"session\"", "{\"music\": ", "{\"first_run\": {}}"}) {
        SCOPED_TRACE(content);
        testsupport::Harness h;
        std::ofstream(h.engine().dirs().documents / "session.dat") << content;
        game::main::start(h.engine(), {.constants = {.targetPlatform = "itunes", .debug = true}, .seed = 1});
        h.advance(200);
        EXPECT_EQ(h.current_scene(), "menu");
        EXPECT_TRUE(game::G().session.first_run);
        game::drop_globals();
    }
}

TEST(Start, RemovesTheTemporariesAKillLeftAndSaysWhereFilesAre) {
    testsupport::Harness h;
    const fs::path docs = h.engine().dirs().documents;
    fs::create_directory(docs / "xpcache");
    // What a killed run leaves behind, with one file inside xpcache, so the clean-up has to look
    // into subfolders too.
    for (const char* name : {"session.dat.tmp-Ab12Cd", ".icon.png.part-4", "xpcache/.c.json.part-12"})
        ASSERT_TRUE(engine::write_file_atomic(docs / name, "half")) << name;
    // A finished file beside its own temporary: the clean-up must tell them apart by name and
    // leave this one.
    ASSERT_TRUE(engine::write_file_atomic(docs / "xpcache/c.json", "{}"));
    testing::internal::CaptureStdout();
    game::main::start(h.engine(), {.constants = {.debug = true}, .seed = 1});
    // This also ends the capture, so later output is no longer collected.
    const std::string out = testing::internal::GetCapturedStdout();
    // The start's own saves are under way on the writer's thread, with temporaries of their own.
    engine::file_writer().flush();
    for (const auto& e : fs::recursive_directory_iterator(docs))
        EXPECT_FALSE(engine::is_stale_temporary(e.path().filename().string())) << e.path();
    EXPECT_TRUE(fs::exists(docs / "xpcache/c.json"));
    // The text ahead of the bracket is not checked. The line break is part of the match, so the
    // path must be printed in full and end the line.
    EXPECT_NE(out.find("): files in " + docs.string() + "\n"), std::string::npos) << out;
    game::drop_globals();
}

}  // namespace
