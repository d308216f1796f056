#include "game/lib_ads/lib_ads_v2.hpp"

#include <algorithm>

#include "game/framework/globals.hpp"

namespace lib_ads_v2 {

namespace {
constexpr const char* kTag = "LIB_ADS_V2";
}

LibAds::LibAds(engine::Engine& e) : engine_(e) {
    config_.ads_test_mode = game::setting_bool("ads_test_mode");
    config_.ads_provider_mode = game::setting_string("ads_provider_mode");
    config_.banners_disabled = game::setting_bool("banners_disabled", false);
    config_.force_show_rewarded = game::setting_bool("force_show_rewarded", false);
    config_.change_scene_max_counter = static_cast<int>(game::setting_number("change_scene_max_counter", 7));
    config_.preload_time_banner = game::setting_number("preload_time_banner", 1);
    config_.preload_time_interstitial = game::setting_number("preload_time_interstitial", 17);
    config_.preload_time_video = game::setting_number("preload_time_video", 20);
    config_.preload_time_panel = game::setting_number("preload_time_panel", 5);
    config_.orientation = game::setting_string("orientation");
    config_.network_mode = game::setting_string("network_mode", "https://");
    config_.debug = game::setting_bool("debug");
}

LibAds& load() {
    auto& g = game::G();
    if (g.lib_ads) return *g.lib_ads;
    auto ads = std::make_shared<LibAds>(g.engine);
    std::weak_ptr<LibAds> weak = ads;
    g.engine.timers().add(LibAds::kStartDelayMs, [weak](const engine::TimerEvent&) {
        if (auto self = weak.lock()) self->begin();
    });
    g.lib_ads = &g.own(std::move(ads));
    game::debug(kTag, "loaded");
    return *g.lib_ads;
}

void LibAds::begin() {
    if (started_) return;
    std::weak_ptr<LibAds> weak = weak_from_this();
    engine_.events().add("system", [weak](const engine::Event& ev) {
        if (auto self = weak.lock()) self->onSystemEvent(ev);
        return false;
    });
    started_ = true;
    game::debug(kTag, "started");
}

void LibAds::onSystemEvent(const engine::Event& event) {
    auto it = event.data.find("type");
    if (it != event.data.end() && it->is_string()) game::debug(kTag, "system event " + it->get<std::string>());
}

bool LibAds::hook_listed(const std::string& hook) const {
    return std::find(hooks_.begin(), hooks_.end(), hook) != hooks_.end();
}

bool LibAds::ads_on() const { return started_ && game::setting_bool("showAds"); }

bool LibAds::show_interstitial(const std::string& hook, [[maybe_unused]] bool force,
                               [[maybe_unused]] std::optional<bool> panel) {
    if (!hook_listed(hook)) {
        game::debug(kTag, "show_interstitial: hook not listed: " + hook);
        return false;
    }
    if (!ads_on()) {
        game::debug(kTag, "show_interstitial: not started or no ads");
        return false;
    }
    game::debug(kTag, "show_interstitial: nothing loaded for " + hook);
    return false;
}

bool LibAds::show_panel() {
    keep_panel_hidden_ = false;
    if (panel_disabled_on_next_show) {
        panel_disabled_on_next_show = false;
        game::debug(kTag, "show_panel: disabled this once");
        return false;
    }
    return false;
}

void LibAds::hide_panel() { keep_panel_hidden_ = true; }

void LibAds::show_banner() { keep_banner_hidden_ = false; }

void LibAds::hide_banner() { keep_banner_hidden_ = true; }

}  // namespace lib_ads_v2
