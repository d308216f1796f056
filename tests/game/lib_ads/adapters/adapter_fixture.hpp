#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/globals.hpp"
#include "game/framework/settings.hpp"
#include "game/framework/utils.hpp"
#include "game/lib_ads/adapters/lib_ads_adapter.hpp"
#include "game/lib_ads/adapters/lib_ads_adcolony.hpp"
#include "game/lib_ads/adapters/lib_ads_admob.hpp"
#include "game/lib_ads/adapters/lib_ads_applovin.hpp"
#include "game/lib_ads/adapters/lib_ads_appodeal.hpp"
#include "game/lib_ads/adapters/lib_ads_avocarrot.hpp"
#include "game/lib_ads/adapters/lib_ads_chartboost.hpp"
#include "game/lib_ads/adapters/lib_ads_fyber.hpp"
#include "game/lib_ads/adapters/lib_ads_inmobi.hpp"
#include "game/lib_ads/adapters/lib_ads_ironsource.hpp"
#include "game/lib_ads/adapters/lib_ads_kidoz.hpp"
#include "game/lib_ads/adapters/lib_ads_mobvista.hpp"
#include "game/lib_ads/adapters/lib_ads_mytarget.hpp"
#include "game/lib_ads/adapters/lib_ads_onemobile.hpp"
#include "game/lib_ads/adapters/lib_ads_smaato.hpp"
#include "game/lib_ads/adapters/lib_ads_startapp.hpp"
#include "game/lib_ads/adapters/lib_ads_superawesome.hpp"
#include "game/lib_ads/adapters/lib_ads_unityads.hpp"
#include "game/lib_ads/adapters/lib_ads_vungle.hpp"
#include "plugins/ad_network.hpp"
#include "plugins/analytics.hpp"
#include "plugins/appodeal.hpp"
#include "plugins/kestro_lib.hpp"
#include "plugins/registry.hpp"
#include "tests/support/harness.hpp"

namespace testadapters {

using game::lib_ads_adapter::Adapter;
using game::lib_ads_adapter::Profile;
using nlohmann::json;

// Every network's profile by its provider key.
inline const std::map<std::string, const Profile*>& profiles() {
    // Built once, on the first call, and holds pointers to the profiles rather than copies. The
    // map is sorted, so tests that walk it meet the networks in alphabetical order.
    static const std::map<std::string, const Profile*> all = {
        {"adcolony", &game::lib_ads_adcolony::profile()},     {"admob", &game::lib_ads_admob::profile()},
        {"applovin", &game::lib_ads_applovin::profile()},     {"appodeal", &game::lib_ads_appodeal::profile()},
        {"avocarrot", &game::lib_ads_avocarrot::profile()},   {"chartboost", &game::lib_ads_chartboost::profile()},
        {"fyber", &game::lib_ads_fyber::profile()},           {"inmobi", &game::lib_ads_inmobi::profile()},
        {"ironsource", &game::lib_ads_ironsource::profile()}, {"kidoz", &game::lib_ads_kidoz::profile()},
        {"mobvista", &game::lib_ads_mobvista::profile()},     {"mytarget", &game::lib_ads_mytarget::profile()},
        {"onemobile", &game::lib_ads_onemobile::profile()},   {"smaato", &game::lib_ads_smaato::profile()},
        {"startapp", &game::lib_ads_startapp::profile()},     {"superawesome", &game::lib_ads_superawesome::profile()},
        {"unityads", &game::lib_ads_unityads::profile()},     {"vungle", &game::lib_ads_vungle::profile()},
    };
    return all;
}
// An unknown key throws std::out_of_range from at, which fails the test at once.
inline const Profile& profile(const std::string& key) { return *profiles().at(key); }

// The defaults describe a native play build, so a test names only what differs, as in {.store =
// "itunes"}.
struct Build {
    std::string store = "play";
    bool native = true;
    json settings = json::object();  // patched over the store's settings; null removes a key
    std::vector<std::string> unavailable = {};  // stand-ins switched off for this build
};

// Each run is a fresh device of one build; the adapter under test is made as the manager would make it.
class AdapterTest : public ::testing::Test {
protected:
    // The adapter goes first, while the globals and the engine it was made on still exist. The
    // check on the globals covers a test that has not called make.
    void TearDown() override {
        adapter.reset();
        if (game::has_globals()) game::drop_globals();
    }

    // Tests call this repeatedly, often in a loop. References and pointers from an earlier call,
    // such as the Adapter& or a plug-in, are dead afterwards, because the old adapter and engine
    // are destroyed here. The teardown follows the same order as TearDown, and heard starts empty.
    Adapter& make(const Profile& profile, const Build& b = {}) {
        adapter.reset();
        if (game::has_globals()) game::drop_globals();
        heard.clear();
        harness = std::make_unique<testsupport::Harness>();
        auto& g = game::make_globals(e());
        g.kestro_settings = game::settings::build({.targetPlatform = b.store, .nativeBuild = b.native}, e().system());
        // Analytics reach the recording tracker on every store.
        g.kestro_settings.showAds = true;
        g.kestro_settings.google_analytics = true;
        g.kestro_settings.gaId = "UA-0000-1";
        // The settings pass through JSON so that a test can change any of them by key: {"debug",
        // true} sets one and {"ads_test_mode", null} removes one. The patch comes after the fixed
        // values above, so a test can override those too.
        json patched = game::settings::encode(g.kestro_settings);
        patched.merge_patch(b.settings);  // a null value unsets the key
        g.kestro_settings = game::settings::decode(patched);
        g.debug_state.keep_log = true;
        // Called only now, so that analytics start with the patched settings in place.
        game::utils::init_google_analytics();
        // Must come before the adapter is made: a plug-in switched off here is one that the new
        // adapter does not find.
        for (const auto& name : b.unavailable) registry().set_available(name, false);
        // All four events go into one list, which keeps their order across kinds. The listeners
        // sit on this harness's engine and are replaced along with it.
        for (const char* name : {"interstitial_event", "video_event", "banner_event", "panel_event"})
            e().events().add(name, [this](const engine::Event& ev) {
                heard.push_back(ev.data);
                return false;
            });
        adapter = std::make_shared<Adapter>(e(), profile);
        return *adapter;
    }

    // Valid only after make, since there is no harness before it; the helpers below share this
    // condition.
    engine::Engine& e() { return harness->engine(); }
    plugins::Registry& registry() { return e().service<plugins::Registry>(); }
    plugins::AdNetwork* plugin(const std::string& key) {
        return registry().get<plugins::AdNetwork>(std::string(plugins::AdNetwork::kPrefix) + key);
    }
    plugins::KestroLib* lib(std::string_view name) { return registry().get<plugins::KestroLib>(name); }
    plugins::AppodealBinding* binding() {
        return registry().get<plugins::AppodealBinding>(plugins::AppodealBinding::kName);
    }
    // The carrier's answers arrive on the next frames.
    void frames(int n = 3) { harness->frames(n); }

    // What reached analytics under a category, in order.
    std::vector<std::string> actions(const std::string& category) {
        // Filters the tracker's log_event calls by category, such as "ads_admob". A call without
        // an action still appears, as an empty text, so the count stays true.
        std::vector<std::string> out;
        auto* ga = registry().get<plugins::GoogleAnalytics>(plugins::GoogleAnalytics::kName);
        for (const auto& c : ga->calls("log_event"))
            if (c.args.value("category", "") == category) out.push_back(c.args.value("action", ""));
        return out;
    }
    // Calls of one operation on a carrier: "plugin" (the network's plug-in), or the native library under
    // its name, where the call is recorded as the network's name with [operation, args...].
    std::vector<json> called(const Profile& p, const std::string& where, const std::string& method) {
        // The two forms differ: a plug-in call gives its arguments alone, as ["sig-7", false,
        // false], while a library call keeps the operation in front, as ["init", "app-7",
        // "sig-7"]. Expected values must be written to match.
        std::vector<json> out;
        if (where == "plugin") {
            for (const auto& c : plugin(p.key)->calls(method)) out.push_back(c.args);
            return out;
        }
        // Records under the network's native name cover all of its operations, so the first
        // element picks out the wanted one; anything that is not a filled array is passed over.
        for (const auto& c : lib(where)->calls(p.native))
            if (c.args.is_array() && !c.args.empty() && c.args[0] == method) out.push_back(c.args);
        return out;
    }
    // Clears both libraries whichever of them carries the network, so a test need not know the
    // carrier.
    void clear_calls(const Profile& p) {
        plugin(p.key)->clear_calls();
        lib(plugins::KestroLib::kName)->clear_calls();
        lib(plugins::KestroLib::kWindowsName)->clear_calls();
    }
    // A carrier event as a carrier puts it on the bus.
    void carrier_event(const std::string& name, json data) {
        e().events().dispatch(engine::Event(name, std::move(data)));
    }

    // Members are destroyed in reverse order, so the harness declared first outlives the adapter.
    std::unique_ptr<testsupport::Harness> harness;
    std::shared_ptr<Adapter> adapter;
    std::vector<json> heard;  // the ad events, in order
};

}  // namespace testadapters
