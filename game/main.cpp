/*
 * Brings the game up and answers the device's back key. start makes the globals first, since the
 * banner, the session and the key handler reach them through G(), then builds the settings, which
 * decide whether analytics, notifications and the debug browser are started. The session is loaded
 * before the ads and sounds begin, and the menu is opened last, when the scenes, the effects and
 * the key listener are in place.
 */
#include "game/main.hpp"

#include <cmath>
#include <memory>

#include "engine/particles/particles.hpp"
#include "game/framework/analytics.hpp"
#include "game/framework/game_scene.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/lib_notification.hpp"
#include "game/framework/lib_overlay.hpp"
#include "game/framework/shaders/shader_flag.hpp"
#include "game/framework/shaders/shader_flag_h.hpp"
#include "game/framework/shaders/shader_water.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/stored_files.hpp"
#include "game/framework/tq_object_browser.hpp"
#include "game/framework/utils.hpp"
#include "game/hub/menu.hpp"
#include "game/hub/scene_lift.hpp"
#include "game/hub/scene_reception.hpp"
#include "game/lib_ads/lib_ads_kestro_client.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/stages/stage_template.hpp"

namespace game::main {

using nlohmann::json;

namespace {

void register_scenes() {
    menu::register_scene();
    scene_reception::register_scene();
    scene_lift::register_scene();
    stage_template::register_stages();
}

int64_t now_seconds() { return static_cast<int64_t>(std::floor(G().engine.clock().wall_seconds())); }

}  // namespace

// With no store set the text is empty, and substr(0, 1) of an empty string is empty too, so the
// version then ends in a bare dot; "android" gives "a".
std::string start_banner() {
    const std::string store = game::setting().targetPlatform.value_or("");
    return "Xxxxxxxxxxxxx " + game::setting().appName.value_or("") + " " + game::setting().app_version.value_or("") +
           "." + store.substr(0, 1) + " - " + G().engine.system().build + " xxxxxxxxxxxxxX";
}

void load_session() {
    auto& g = G();
    const std::string file = game::setting().session_data_file.value_or("session.dat");
    // A missing file and one that does not hold an object both leave the session to the defaults,
    // which are saved at once.
    std::optional<json> stored;
    if (utils::fileExists(file)) stored = utils::loadTable(file);
    if (stored && stored->is_object()) {
        g.session = session::decode(*stored);
        // Readers take a field of the wrong type for an absent one; the file is kept aside before a save.
        if (auto key = session::mistyped(g.session))
            stored_files::refuse_stored(file, "a value of the wrong type for " + *key);
    } else {
        g.session = {.music = true,
                     .sound = true,
                     .patient_count = 0,
                     .notifications = game::setting().push_notifications.value_or(false),
                     .restored = false};
        utils::saveSession();
    }
    // Also covers a stored session that lacks the stamp; once set and saved, later starts leave it
    // as it is.
    if (!g.session.first_run) {
        g.session.first_run = static_cast<double>(now_seconds());
        utils::saveSession();
    }
    if (game::setting().debug.value_or(false)) utils::print_r(session::encode(g.session));
}

bool onKeyEvent(const std::string& keyName, const std::string& phase) {
    auto& g = G();
    // While the house ads block keys, even the back key is left unclaimed.
    if (lib_ads_kestro_client::keys_blocked(g.engine)) {
        debug_raw("MAIN: KEY_EVENT_BLOCKED");
        return false;
    }
    const auto& dev = g.engine.system();
    const bool back = (keyName == "back" && dev.platform == "android") || (keyName == "q" && dev.environment == "simulator");
    if (!back) return false;
    // Both phases of the back key are claimed, but the scene is told on "down" alone, so one press
    // acts once. While an image is loading, or when the scene has no back handler, the key is
    // claimed and nothing happens.
    if (phase == "down" && !g.debug_state.loading_img) {
        if (auto* scene = dynamic_cast<GameScene*>(g.engine.scenes().current()); scene && scene->has_back_handler())
            scene->onBackButtonPressed();
    }
    return true;
}

void start(engine::Engine& e, const StartOptions& o) {
    auto& g = make_globals(e);
    // Set before settings::build, which is handed the same system record.
    e.system().target_store = o.constants.targetPlatform;
    g.kestro_settings = settings::build(o.constants, e.system());
    register_scenes();
    lib_overlay::load();
    print_line(start_banner());
    auto& particles = e.service<engine::Particles>();
    particles.cleanUp();
    particles.startAutoUpdate();
    utils::handleErrors();
    // A given seed makes the random sequence repeatable; without one, two starts within the same
    // second share a seed.
    e.random().seed(o.seed.value_or(static_cast<uint64_t>(now_seconds())));
    debug("MAIN", "files in " + e.dirs().documents.string());
    // A kill during a save or a download leaves its temporary behind; nothing of this run is under way yet.
    if (int n = engine::remove_stale_temporaries(e.dirs().documents) + engine::remove_stale_temporaries(e.dirs().caches))
        debug("MAIN", "removed " + std::to_string(n) + " stale temporary files");
    load_session();
    g.run.app_reopened = true;
    if (game::setting().showAds.value_or(false)) {
        analytics::init_google_analytics();
        analytics::init_firebase_analytics();
    }
    if (game::setting().push_notifications.value_or(false)) {
        lib_notification::init();
    }
    lib_ads_v2::load();
    sounds::start().bgMusic("bg_music", 0.4);
    g.suffix = utils::getSuffix().suffix;
    g.effect_next = "crossFade";
    g.effect_back = "crossFade";
    g.effect_time = 100;
    e.events().add("key", [](const engine::Event& ev) {
        // A key may arrive when no globals exist, and onKeyEvent needs them. An event without text
        // for both fields is left unclaimed.
        if (!has_globals()) return false;
        auto name = ev.data.find("keyName"), phase = ev.data.find("phase");
        if (name == ev.data.end() || !name->is_string() || phase == ev.data.end() || !phase->is_string()) return false;
        return onKeyEvent(name->get<std::string>(), phase->get<std::string>());
    });
    shaders::define_effect(e, shaders::shader_flag::definition());
    shaders::define_effect(e, shaders::shader_water::definition());
    shaders::define_effect(e, shaders::shader_flag_h::definition());
    if (game::setting().debug.value_or(false)) {
        tq_object_browser::load();
    }
    // Comes last because the menu may use anything set up above, such as the session and the
    // shader effects.
    e.scenes().go_to("menu", g.effect_next, g.effect_time);
}

}  // namespace game::main
