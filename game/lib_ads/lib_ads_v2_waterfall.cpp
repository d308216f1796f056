/*
 * Walks the hooks of an ad unit until one provider is asked to load, counts shows against caps,
 * and lets a timer restart a unit whose hooks are used up. waterfall_step keeps its place in the
 * unit itself (counter, starting_id, skipped, mode), so the next call goes on where the last one
 * stopped, while count_show sends it back to the first hook. Those fields number the hooks from 1,
 * but the hooks vector counts from 0. A step does nothing unless can_serve holds, and a preload
 * timer raises that flag when it fires.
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

// The waterfall of each ad unit and its pacing: listeners, preload timers, the caps between shows.
namespace game::lib_ads_v2 {

using nlohmann::json;
using lib_ads::Op;
using namespace internal;

// Removes the earlier listeners first, so calling this again after the road map changes does not
// leave an event heard twice.
void LibAds::listen_to_units() {
    for (auto& [name, id] : ad_listeners_) engine_.events().remove(id);
    ad_listeners_.clear();
    for (const auto& [name, u] : road_map_) {
        const std::string event = event_of_unit(name);
        ad_listeners_[event] = owner_.listen(event, [this](const engine::Event& ev) {
            on_ad_event(ev);
            return false;
        });
    }
    if (auto* banner = unit("banner"); banner && !banner->hooks.empty()) put_up_banner_bg(banner->hooks.front());
}

// Null covers an unknown "p" key, a record without a module and one not yet initialized;
// waterfall_step then moves on to the next hook.
ProviderRecord* LibAds::ready_provider(const json& hook) {
    auto it = providers_data_.find(str(hook, "p"));
    if (it == providers_data_.end() || !it->second.lib || !it->second.initialized) return nullptr;
    return &it->second;
}

// A unit without hooks counts as absent, so a caller with a non-null result may use hooks.front()
// at once.
RoadMapUnit* LibAds::unit(const std::string& name) {
    auto it = road_map_.find(name);
    return it == road_map_.end() || it->second.hooks.empty() ? nullptr : &it->second;
}

const RoadMapUnit* LibAds::unit(const std::string& name) const {
    auto it = road_map_.find(name);
    return it == road_map_.end() || it->second.hooks.empty() ? nullptr : &it->second;
}

bool LibAds::ad_unit_enabled(const std::string& name) const { return ads_on(name) && unit(name) != nullptr; }

bool LibAds::can_serve(const std::string& name) const {
    if (!initialized_ || !ads_on(name) || !can_serve_ads_) return false;
    auto it = can_serve_ads_->find(name);
    return it != can_serve_ads_->end() && it->second;
}

// Cancels the unit's pending timer in every case; no seconds, or a unit that is not enabled, means
// cancel only. Fractions of a millisecond are cut off: 2.5 s becomes 2500.
void LibAds::set_preload_timer(const std::string& name, std::optional<double> seconds) {
    if (auto it = preload_timers_.find(name); it != preload_timers_.end()) {
        engine_.timers().cancel(it->second);
        preload_timers_.erase(it);
    }
    if (!seconds || !ad_unit_enabled(name)) return;
    preload_timers_[name] = owner_.timer(
        static_cast<int64_t>(*seconds * 1000),
        [this, name](const engine::TimerEvent&) {
            // Erased before the preload runs, because that step may set a new timer under the same
            // name, and erasing later would lose its handle.
            preload_timers_.erase(name);
            if (!initialized_ || !unit(name) || !can_serve_ads_) return;
            (*can_serve_ads_)[name] = true;
            if (name == "interstitial") preload_interstitial();
            else if (name == "video") preload_video();
            else if (name == "panel") preload_panel();
            else if (name == "banner") show_banner(false, true);
        },
        1, "lib_ads:preload:" + name);
}

// Leaves starting_id alone; waterfall_step has already cleared it when it calls this.
void LibAds::reset_unit(RoadMapUnit& u) {
    for (json& hook : u.hooks) hook["displayed"] = 0;
    u.counter = 0;
    u.listen_to.reset();
    u.last_provider_shown.reset();
    u.skipped.clear();
    u.mode.reset();
}

void LibAds::preload_interstitial() { waterfall_step("interstitial"); }

void LibAds::preload_video() { waterfall_step("video"); }

void LibAds::waterfall_step(const std::string& name) {
    const bool video = name == "video";
    for (;;) {
        if (!video && interstitials_disabled_) return;
        if (!can_serve(name)) return;
        RoadMapUnit* u = unit(name);
        if (!u) return;
        const int n = static_cast<int>(u->hooks.size());
        // Wraps after the last hook: with 3 hooks, counter 2 gives 3 and counter 3 gives 1.
        int next = u->counter + 1 > n ? 1 : u->counter + 1;
        // Back at the hook where the cycle began, or already working through the hooks set aside.
        // Those are taken from the front one by one, and the cycle ends when none is left.
        if ((u->starting_id && next == *u->starting_id) || u->mode == "skipped") {
            u->starting_id.reset();
            if (!u->skipped.empty()) {
                u->mode = "skipped";
                u->last_provider_shown.reset();
                next = u->skipped.front();
                u->skipped.erase(u->skipped.begin());
            } else {
                // One hook at its cap is enough for the longer cap pause; without a "cap" field a
                // hook reaches it after one show.
                bool capped = std::any_of(u->hooks.begin(), u->hooks.end(), [](const json& h) {
                    return number_field(h, "displayed", 0) >= number_field(h, "cap", 1);
                });
                double pause = capped ? (video ? kVideoCapPause : kInterstitialCapPause) : kCyclePause;
                debug(name + ": cycle over, next in " + std::to_string(static_cast<int>(pause)) + " s");
                reset_unit(*u);
                set_preload_timer(name, pause);
                return;
            }
        }
        u->counter = next;
        if (!u->starting_id) u->starting_id = next;
        const json& hook = u->hooks[next - 1];
        const std::string key = str(hook, "p");
        bool passed = false;
        if (number_field(hook, "displayed", 0) >= number_field(hook, "cap", 1)) {
            passed = true;
        } else if (resting(hook, now_s(), config_.debug)) {
            passed = true;
        } else if (auto fpe = hook.find("fpe");
                   fpe != hook.end() && fpe->is_number() && fpe->get<double>() == 1 && u->last_provider_shown == key) {
            passed = true;
            // A hook with "fpe" 1 does not follow a show of its own provider; it waits for the end
            // of the cycle, where last_provider_shown is cleared so the same test cannot set it
            // aside again.
            u->skipped.push_back(next);
        }
        if (passed) continue;
        ProviderRecord* r = ready_provider(hook);
        if (!r) continue;
        const std::string ty = str(hook, "ty");
        Op op = video ? Op::LoadRewardedVideo : ty == "interstitial_video" ? Op::LoadVideo : Op::LoadInterstitial;
        if (!r->lib->offers(op)) return;
        u->listen_to = key;
        // Whatever it held before is gone once it loads again: nothing may show until its answer.
        u->hooks[next - 1]["success"] = false;
        debug(name + ": loading hook " + std::to_string(next) + " of " + key);
        auto lib = r->lib;
        if (op == Op::LoadRewardedVideo) lib->load_rewarded_video(hook);
        else if (op == Op::LoadVideo) lib->load_video(hook);
        else lib->load_interstitial(hook);
        return;
    }
}

// Not a plain query: a yes also records the time and saves it. The first call goes by the hook's
// "s" field, later ones by the time since the last yes. With a minimum of 60 s and a yes at 1000,
// 1059 is refused and 1060 allowed; fabs lets a clock set far back pass too.
bool LibAds::should_show(const json& hook) {
    bool allowed;
    if (!was_tried_before_) {
        auto s = hook.find("s");
        allowed = s != hook.end() && as_number(*s) == 1.0;
    } else {
        allowed = std::fabs(static_cast<double>(global_last_ad_shown_ - now_s())) >= min_time_between_ads_;
    }
    was_tried_before_ = true;
    if (allowed) {
        global_last_ad_shown_ = now_s();
        data_["last_suspend"] = now_s();
        save_data_file();
    }
    return allowed;
}

void LibAds::count_show(RoadMapUnit& u, int index, const std::string& provider) {
    u.last_provider_shown = provider;
    if (u.mode != "skipped") {
        u.skipped.clear();
        u.mode.reset();
    }
    json& hook = u.hooks[index - 1];
    const double shown = number_field(hook, "displayed", 0) + 1;
    hook["displayed"] = number_json(shown);
    // Hooks with the same non-zero "mid" share one count: if hooks 1 and 3 both have mid 7 and
    // hook 1 goes from 1 to 2, hook 3 is set to 2 as well.
    const double mid = number_field(hook, "mid", 0);
    if (mid != 0)
        for (size_t i = 0; i < u.hooks.size(); ++i)
            if (static_cast<int>(i) != index - 1 && number_field(u.hooks[i], "mid", 0) == mid)
                u.hooks[i]["displayed"] = number_json(shown);
    u.counter = 0;
}

}  // namespace game::lib_ads_v2
