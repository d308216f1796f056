#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/event_bus.hpp"

namespace engine {
class Engine;
}

namespace game::lib_ads {

// The operations a provider may offer. The manager calls only those a provider says it offers; the rest
// keep their do-nothing defaults.
enum class Op {
    Init,
    LoadInterstitial,
    ShowInterstitial,
    LoadVideo,
    ShowVideo,
    LoadBanner,
    HideBanner,
    DestroyBanner,
    LoadRewardedVideo,
    ShowRewardedVideo,
    IsRewardedVideoReady,
    LoadPanel,
    ShowPanel,
    HidePanel,
    OnSystemEvent,
};

// One source of ads (the house ads or an ad network), reached by the ad manager under its provider key.
// It answers loads and shows later, as the bus events "interstitial_event", "video_event", "banner_event"
// and "panel_event" {name, provider, action, success, info?, _event?, data?}; the rewarded-video readiness is
// the only answer it returns. A hook record is the manager's own; providers read it and keep no reference.
class Provider {
public:
    explicit Provider(std::initializer_list<Op> offered) : offered_(offered) {}
    explicit Provider(std::set<Op> offered) : offered_(std::move(offered)) {}
    virtual ~Provider() = default;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    bool offers(Op op) const { return offered_.count(op) != 0; }

    // init_params: {pid, sid, tid} of one of its hooks, plus what some networks need. Called again after
    // every reading of the ad settings; a provider starts its network once.
    virtual void init(const nlohmann::json& /*init_params*/) {}
    virtual void load_interstitial(const nlohmann::json& /*hook*/) {}
    virtual void show_interstitial(const nlohmann::json& /*hook*/) {}
    virtual void load_video(const nlohmann::json& /*hook*/) {}
    virtual void show_video(const nlohmann::json& /*hook*/) {}
    virtual void load_banner(const nlohmann::json& /*hook*/) {}
    virtual void hide_banner(const nlohmann::json& /*hook*/) {}
    virtual void destroy_banner(const nlohmann::json& /*hook*/) {}
    virtual void load_rewarded_video(const nlohmann::json& /*hook*/) {}
    virtual void show_rewarded_video(const nlohmann::json& /*hook*/) {}
    virtual bool is_rewarded_video_ready(const nlohmann::json& /*hook*/) { return false; }
    virtual void load_panel(const nlohmann::json& /*hook*/) {}
    virtual void show_panel(const nlohmann::json& /*hook*/) {}
    virtual void hide_panel(const nlohmann::json& /*hook*/) {}
    // The application's "system" event {type: applicationStart | applicationExit | applicationSuspend |
    // applicationResume}.
    virtual void onSystemEvent(const engine::Event& /*event*/) {}

private:
    std::set<Op> offered_;
};

using ProviderFactory = std::function<std::shared_ptr<Provider>(engine::Engine&, const std::string& key)>;

// Provider key -> how to make its module; the manager makes each module once per run.
using ProviderTable = std::map<std::string, ProviderFactory>;

}  // namespace game::lib_ads
