#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace lib_ads_v2 {

// The ad manager as start-up, the menu, the reception and the lift reach it. Until the ad settings
// document arrives no hook is listed, so it never shows anything; every call is safe at any time.
class LibAds : public std::enable_shared_from_this<LibAds> {
public:
    explicit LibAds(engine::Engine& e);
    LibAds(const LibAds&) = delete;
    LibAds& operator=(const LibAds&) = delete;

    // True only when a full-screen ad went to a provider to show.
    bool show_interstitial(const std::string& hook, bool force = false, std::optional<bool> panel = std::nullopt);
    bool show_panel();
    void hide_panel();
    void show_banner();
    void hide_banner();

    // While true, the next show_panel only clears it and shows nothing.
    bool panel_disabled_on_next_show = false;

    bool started() const { return started_; }
    bool keep_panel_hidden() const { return keep_panel_hidden_; }
    bool keep_banner_hidden() const { return keep_banner_hidden_; }

    // Settings read when the manager is loaded; unset keys take these values.
    struct Config {
        bool ads_test_mode = false;
        std::string ads_provider_mode;
        bool banners_disabled = false;
        bool force_show_rewarded = false;
        int change_scene_max_counter = 7;
        double preload_time_banner = 1, preload_time_interstitial = 17, preload_time_video = 20, preload_time_panel = 5;
        std::string orientation;
        std::string network_mode = "https://";
        bool debug = false;
    };
    const Config& config() const { return config_; }

    static constexpr int64_t kStartDelayMs = 5000;

private:
    friend LibAds& load();
    void begin();
    void onSystemEvent(const engine::Event& event);
    bool hook_listed(const std::string& hook) const;
    bool ads_on() const;

    engine::Engine& engine_;
    Config config_;
    bool started_ = false;
    bool keep_panel_hidden_ = false;
    bool keep_banner_hidden_ = false;
    std::vector<std::string> hooks_;  // the hook names of the ad settings document
};

// Loads the manager on first use in a run, publishes it as G().lib_ads and starts it 5000 ms later.
LibAds& load();

}  // namespace lib_ads_v2
