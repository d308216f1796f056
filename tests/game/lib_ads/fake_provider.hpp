#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "game/lib_ads/provider.hpp"

namespace testads {

struct Call {
    std::string provider;
    std::string method;
    nlohmann::json arg;
};

struct FakeSettings {
    bool fill = true;      // a load finds an ad
    bool answers = true;   // a load is answered at all
    bool sync = false;     // the answer comes inside the load call instead of on the next frame
    bool video_ready = true;
};

// A provider that answers loads through the ad events, at once (inside the load call) or on the next
// frame, with or without fill, or not at all. Every call goes into one log shared by all fakes of a test.
class FakeProvider : public game::lib_ads::Provider {
public:
    using Op = game::lib_ads::Op;
    FakeProvider(engine::Engine& e, std::string key, std::vector<Call>& log)
        : Provider({Op::Init, Op::LoadInterstitial, Op::ShowInterstitial, Op::LoadVideo, Op::ShowVideo,
                    Op::LoadRewardedVideo, Op::ShowRewardedVideo, Op::IsRewardedVideoReady, Op::OnSystemEvent}),
          e_(e), key_(std::move(key)), log_(log) {}

    FakeSettings set;

    void init(const nlohmann::json& p) override { note("init", p); }
    void load_interstitial(const nlohmann::json& hook) override { load("load_interstitial", "interstitial_event", hook); }
    void load_video(const nlohmann::json& hook) override { load("load_video", "interstitial_event", hook); }
    void load_rewarded_video(const nlohmann::json& hook) override { load("load_rewarded_video", "video_event", hook); }
    void show_interstitial(const nlohmann::json& hook) override { note("show_interstitial", hook); }
    void show_video(const nlohmann::json& hook) override { note("show_video", hook); }
    void show_rewarded_video(const nlohmann::json& hook) override { note("show_rewarded_video", hook); }
    bool is_rewarded_video_ready(const nlohmann::json& hook) override {
        note("is_rewarded_video_ready", hook);
        return set.video_ready;
    }
    void onSystemEvent(const engine::Event& ev) override { note("onSystemEvent", ev.data.value("type", "")); }

    // An answer of this provider on the bus, now.
    void send(const std::string& event, const std::string& action, bool success = true) {
        e_.events().dispatch(engine::Event(
            event, {{"name", event}, {"provider", key_}, {"action", action}, {"success", success}}));
    }

private:
    void note(const std::string& method, const nlohmann::json& arg) { log_.push_back({key_, method, arg}); }
    void load(const std::string& method, const std::string& event, const nlohmann::json& hook) {
        note(method, hook);
        if (!set.answers) return;
        if (set.sync) return send(event, "preload", set.fill);
        nlohmann::json data = {{"name", event}, {"provider", key_}, {"action", "preload"}, {"success", set.fill}};
        engine::Engine& e = e_;
        e.timers().add(0, [&e, ev = engine::Event(event, std::move(data))](const engine::TimerEvent&) {
            e.events().dispatch(ev);
        });
    }

    engine::Engine& e_;
    std::string key_;
    std::vector<Call>& log_;
};

}  // namespace testads
