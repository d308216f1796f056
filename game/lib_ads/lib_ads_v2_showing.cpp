/*
 * Answers the game's requests to show or hide ads, working on the units that parsing built.
 * Interstitials and videos are shown only from the hook at the unit's counter, loaded beforehand,
 * while the banner and the panel walk the hooks here until a provider takes the load. The two
 * keep-hidden flags remember that the game wants the banner or panel hidden, and keep_state lets
 * internal calls hide or retry without changing that. Show, load and hide calls go through copied
 * shared pointers, which stay valid if the provider records are replaced.
 */
#include "game/lib_ads/lib_ads_v2.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/display/image.hpp"
#include "engine/util/json.hpp"
#include "engine/util/number_text.hpp"
#include "engine/util/url_encode.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"
#include "game/lib_ads/lib_ads_config.hpp"
#include "game/lib_ads/lib_ads_settings.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "plugins/native_utils.hpp"
#include "plugins/registry.hpp"

#include "game/lib_ads/lib_ads_v2_internal.hpp"

// Showing: interstitials, videos, the banner and the panel, and the ads of scene changes.
namespace game::lib_ads_v2 {

using nlohmann::json;
using lib_ads::Op;
using namespace internal;

// The refusals up to the provider lookup leave banner and panel alone; finding nothing loaded also
// starts a preload. force skips the should_show test and nothing else.
bool LibAds::show_interstitial(const std::string& hook_name, bool force, std::optional<bool> panel) {
    if (interstitials_disabled_) return false;
    if (!hook_names_.count(hook_name)) {
        debug("show_interstitial: hook not listed: " + hook_name);
        return false;
    }
    RoadMapUnit* u = unit("interstitial");
    if (!u || !can_serve("interstitial")) return false;
    if (u->counter == 0 || !success_of(u->hooks[u->counter - 1])) {
        debug("show_interstitial: nothing loaded for " + hook_name);
        preload_interstitial();
        return false;
    }
    const int index = u->counter;
    if (!force && !should_show(u->hooks[index - 1])) {
        debug("show_interstitial: too soon for " + hook_name);
        return false;
    }
    ProviderRecord* r = ready_provider(u->hooks[index - 1]);
    if (!r) return false;
    hide_banner(false, true);
    hide_panel(true);
    panel_disabled_on_next_show = panel.value_or(false);
    const json& hook = u->hooks[index - 1];
    const std::string ty = str(hook, "ty"), key = r->provider;
    auto lib = r->lib;
    if (ty == "interstitial_video" && lib->offers(Op::ShowVideo)) lib->show_video(hook);
    else if (ty == "interstitial" && lib->offers(Op::ShowInterstitial)) lib->show_interstitial(hook);
    else return false;
    debug("show_interstitial: " + hook_name + " shown by " + key);
    // The unit is looked up again and the index checked, because a settings pass during the
    // provider's call would have replaced the unit that u points to.
    if (RoadMapUnit* now = unit("interstitial"); now && index <= static_cast<int>(now->hooks.size()))
        count_show(*now, index, key);
    return true;
}

// Pacing is not asked here, so an unforced show_interstitial can still refuse right after this
// returns true.
bool LibAds::is_interstitial_available() const {
    if (interstitials_disabled_ || !can_serve("interstitial")) return false;
    const RoadMapUnit* u = unit("interstitial");
    return u && u->counter > 0 && success_of(u->hooks[u->counter - 1]);
}

void LibAds::show_video(const std::optional<std::string>& reward_key) {
    RoadMapUnit* u = unit("video");
    if (!u || !can_serve("video") || u->counter == 0) return;
    const int index = u->counter;
    if (!success_of(u->hooks[index - 1])) return;
    ProviderRecord* r = ready_provider(u->hooks[index - 1]);
    if (!r || str(u->hooks[index - 1], "ty") != "rewarded_video" || !r->lib->offers(Op::ShowRewardedVideo)) return;
    hide_banner(false, true);
    hide_panel(true);
    // The time is saved before the provider is called, so the show counts toward the reward's
    // limits in is_video_ready even if the video is broken off.
    if (reward_key) {
        json& shows = data_[*reward_key];
        if (!shows.is_array()) shows = json::array();
        shows.push_back(now_s());
        save_data_file();
    }
    const std::string key = r->provider;
    auto lib = r->lib;
    lib->show_rewarded_video(u->hooks[index - 1]);
    if (RoadMapUnit* now = unit("video"); now && index <= static_cast<int>(now->hooks.size()))
        count_show(*now, index, key);
}

// The provider's answer comes first, then the limits the hook holds under the reward key.
// check_only stops only the retry timer: when a limit applies, the list of past shows is still
// trimmed and saved.
bool LibAds::is_video_ready(const std::optional<std::string>& reward_key, bool check_only) {
    RoadMapUnit* u = unit("video");
    if (!u || !can_serve("video") || u->counter == 0) return false;
    const json& hook = u->hooks[u->counter - 1];
    ProviderRecord* r = ready_provider(hook);
    if (!r || str(hook, "ty") != "rewarded_video" || !r->lib->offers(Op::IsRewardedVideoReady)) return false;
    auto lib = r->lib;
    bool ready = lib->is_rewarded_video_ready(hook);
    if (!ready) {
        if (!check_only && auto_load_video_) set_preload_timer("video", kVideoRetry);
        return false;
    }
    if (!reward_key) return true;
    auto field = hook.find(*reward_key);
    if (field == hook.end() || !field->is_object()) return true;
    auto per_day = field->find("shows_per_day"), per_hour = field->find("shows_per_hour");
    const bool day_limit = per_day != field->end() && per_day->is_number();
    const bool hour_limit = per_hour != field->end() && per_hour->is_number();
    auto shows = data_.find(*reward_key);
    if ((!day_limit && !hour_limit) || shows == data_.end() || !shows->is_array()) return true;
    const int64_t now = now_s();
    json kept = json::array();
    int day = 0, hour = 0;
    // Keeps the times of the last 86400 seconds and drops entries that are no number. With shows
    // 100, 1800 and 7200 seconds ago, day is 3 and hour is 2, so shows_per_hour 2 refuses while
    // shows_per_day 5 does not.
    for (const json& t : *shows) {
        auto when = as_number(t);
        if (!when || *when < static_cast<double>(now - kDay)) continue;
        kept.push_back(t);
        ++day;
        if (*when > static_cast<double>(now - kHour)) ++hour;
    }
    *shows = std::move(kept);
    save_data_file();
    if (day_limit && day >= per_day->get<double>()) return false;
    if (hour_limit && hour >= per_hour->get<double>()) return false;
    return true;
}

bool LibAds::check_is_video_ready(const std::optional<std::string>& reward_key) {
    return is_video_ready(reward_key, true);
}

// Every path returns false, including the one that asks a provider to load, so the result says
// nothing about a banner being up.
bool LibAds::show_banner(bool next, bool keep_state) {
    RoadMapUnit* u = unit("banner");
    if (!u || !ads_on("banner") || config_.banners_disabled) return false;
    if (!keep_state) keep_banner_hidden_ = false;
    if (keep_banner_hidden_) return false;
    // Put up before the serving check, so the strip is there even while no banner can be loaded.
    // Its edge comes from the first hook, whichever one loads later.
    put_up_banner_bg(u->hooks.front());
    if (!can_serve("banner")) return false;
    if (u->counter == 0) next = true;
    if (next) {
        // The counter wraps from the last hook to 1. With three resting hooks and counter 0 the
        // walk goes 1, 2, 3 and then meets starting_id 1 again: it clears the mark, sets a
        // 45-second timer and stops. Without the mark the recursion below would not end.
        int n = u->counter + 1 > static_cast<int>(u->hooks.size()) ? 1 : u->counter + 1;
        if (u->starting_id && n == *u->starting_id) {
            u->starting_id.reset();
            set_preload_timer("banner", kBannerCyclePause);
            return false;
        }
        u->counter = n;
        if (!u->starting_id) u->starting_id = n;
    }
    const json& hook = u->hooks[u->counter - 1];
    // Passing keep_state as true lets the walk move on without touching the hidden flag.
    if (resting(hook, now_s(), config_.debug))
        return show_banner(true, true);
    ProviderRecord* r = ready_provider(hook);
    if (!r || str(hook, "ty") != "banner") return show_banner(true, true);
    auto lib = r->lib;
    if (lib->offers(Op::LoadBanner)) lib->load_banner(hook);
    return false;
}

// Tells the provider of every banner hook, not just the one at the counter. The calls are
// collected as copies first, so making them does not depend on the unit staying in place.
void LibAds::hide_banner(bool destroy, bool keep_state) {
    if (!keep_state) keep_banner_hidden_ = true;
    if (RoadMapUnit* u = unit("banner")) {
        std::vector<std::pair<std::shared_ptr<lib_ads::Provider>, json>> calls;
        for (const json& hook : u->hooks) {
            auto it = providers_data_.find(str(hook, "p"));
            if (it != providers_data_.end() && it->second.lib) calls.emplace_back(it->second.lib, hook);
        }
        for (auto& [lib, hook] : calls) {
            if (destroy && lib->offers(Op::DestroyBanner)) lib->destroy_banner(hook);
            else if (lib->offers(Op::HideBanner)) lib->hide_banner(hook);
        }
    }
    if (auto bg = banner_bg_.lock()) {
        if (destroy) {
            bg->remove_self();
            banner_bg_.reset();
        } else {
            bg->isVisible = false;
        }
    }
}

void LibAds::put_up_banner_bg(const json& hook) {
    if (config_.banners_disabled || !unit("banner") || keep_banner_hidden_) return;
    auto bg = banner_bg_.lock();
    if (!bg) {
        auto image = engine::Image::make(engine_.resources(), "lib_ads/lib_ads_banner.png", kBannerW, kBannerH);
        image->anchorY = 0;
        image->add_touch([](engine::TouchEvent&) { return true; });
        engine_.overlay()->insert(image);
        bg = image;
        // The member is a weak pointer, so the overlay keeps the image alive. Once the image is
        // gone, the next call makes another.
        banner_bg_ = bg;
    }
    const auto& fit = engine_.screen();
    // Landscape moves the strip 8 units past the screen edge: with an origin of 0 and a height of
    // 320, y is -8 at the top and 328 at the bottom.
    const double offset = config_.orientation == "landscape" ? -8 : 0;
    bg->x = fit.screenOriginX + fit.actualContentWidth / 2;
    if (str(hook, "yAlign") == "bottom") {
        bg->rotation = 180;
        bg->y = fit.screenOriginY + fit.actualContentHeight - offset;
    } else {
        bg->rotation = 0;
        bg->y = fit.screenOriginY + offset;
    }
    bg->isVisible = true;
}

// Walks the hooks as show_banner does, but a finished round only clears starting_id and sets no
// timer; the next call starts a fresh round.
void LibAds::preload_panel(bool next) {
    RoadMapUnit* u = unit("panel");
    if (!u || !can_serve("panel")) return;
    if (u->counter == 0) next = true;
    if (next) {
        int n = u->counter + 1 > static_cast<int>(u->hooks.size()) ? 1 : u->counter + 1;
        if (u->starting_id && n == *u->starting_id) {
            u->starting_id.reset();
            return;
        }
        u->counter = n;
        if (!u->starting_id) u->starting_id = n;
    }
    const json& hook = u->hooks[u->counter - 1];
    if (resting(hook, now_s(), config_.debug))
        return preload_panel(true);
    ProviderRecord* r = ready_provider(hook);
    if (!r || str(hook, "ty") != "panel") return preload_panel(true);
    auto lib = r->lib;
    if (!lib->offers(Op::LoadPanel)) return;
    // Cleared before the load, so show_panel does not take the old result for the new panel, and a
    // success set during load_panel is not wiped.
    u->hooks[u->counter - 1]["success"] = false;
    lib->load_panel(u->hooks[u->counter - 1]);
}

bool LibAds::show_panel(bool hide_only, bool keep_state) {
    if (hide_only) {
        keep_panel_hidden_ = true;
        return false;
    }
    if (!keep_state) keep_panel_hidden_ = false;
    if (keep_panel_hidden_) return false;
    // Asked after the hidden flag, so a call that would show nothing anyway does not use up the
    // one-time block.
    if (panel_disabled_on_next_show) {
        panel_disabled_on_next_show = false;
        debug("show_panel: disabled this once");
        return false;
    }
    RoadMapUnit* u = unit("panel");
    if (!u || !can_serve("panel")) return false;
    if (u->counter > 0 && success_of(u->hooks[u->counter - 1])) {
        const json& hook = u->hooks[u->counter - 1];
        ProviderRecord* r = ready_provider(hook);
        if (r && str(hook, "ty") == "panel") {
            auto lib = r->lib;
            if (lib->offers(Op::ShowPanel)) lib->show_panel(hook);
            return false;
        }
    }
    // Reached when nothing is loaded or the loaded hook's provider is not ready; next is true, so
    // the walk steps on before it loads.
    preload_panel(true);
    return false;
}

void LibAds::hide_panel(bool keep_state) {
    if (!keep_state) keep_panel_hidden_ = true;
    RoadMapUnit* u = unit("panel");
    if (!u) return;
    std::vector<std::pair<std::shared_ptr<lib_ads::Provider>, json>> calls;
    for (const json& hook : u->hooks) {
        auto it = providers_data_.find(str(hook, "p"));
        if (it != providers_data_.end() && it->second.lib && it->second.lib->offers(Op::HidePanel))
            calls.emplace_back(it->second.lib, hook);
    }
    for (auto& [lib, hook] : calls) lib->hide_panel(hook);
}

// With the maximum at 7, the first six counted calls return false and the seventh tries. A refusal
// does not reset the count, so the eighth tries again. Calls made while the unit is missing or
// cannot serve are not counted.
std::optional<bool> LibAds::change_scene(const std::string& hook_name) {
    if (interstitials_disabled_) return std::nullopt;
    RoadMapUnit* u = unit("interstitial");
    if (!u || !can_serve("interstitial")) return false;
    ++change_scene_counter_;
    if (!showAds() || !initialized_ || change_scene_counter_ < config_.change_scene_max_counter) return false;
    if (!hook_names_.count(hook_name)) return std::nullopt;
    if (u->counter == 0 || !should_show(u->hooks[u->counter - 1])) return false;
    change_scene_counter_ = 0;
    // Forced because should_show was asked just above. The result is not used: true means the show
    // was attempted, and with nothing loaded show_interstitial starts a preload instead.
    show_interstitial(hook_name, true);
    return true;
}

}  // namespace game::lib_ads_v2
