#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/owner.hpp"
#include "game/lib_ads/json_number.hpp"
#include "game/lib_ads/provider.hpp"

namespace plugins {
class NativeUtils;
}

namespace game::lib_ads_v2 {

// One provider key's module and how it is started.
struct ProviderRecord {
    std::string provider;
    std::shared_ptr<lib_ads::Provider> lib;  // null when this build has no module for the key
    nlohmann::json init_params = nlohmann::json::object();
    bool initialized = false;
};

// One ad unit ("interstitial", "video", "banner", "panel") and where its waterfall stands. Indices count
// from 1 into hooks; 0 means none.
struct RoadMapUnit {
    std::vector<nlohmann::json> hooks;  // sorted by priority; each carries displayed, success and last_try
    int counter = 0;
    std::optional<int> starting_id;  // where the running cycle began
    std::optional<std::string> listen_to;  // provider whose "preload" answer the unit awaits
    std::optional<std::string> last_provider_shown;
    std::vector<int> skipped;  // passed over for the provider shown last, tried in a second pass
    std::optional<std::string> mode;  // "skipped" while that second pass runs
};

// The ad manager: keeps the ad settings document, starts the providers the build's store allows, keeps one
// ad loaded per unit by walking its hooks in priority order, and shows it when the game asks and pacing
// allows. Every call is safe at any time and never waits; before the settings are applied, and with ads
// off, calls do nothing and return false.
class LibAds : public std::enable_shared_from_this<LibAds> {
public:
    explicit LibAds(engine::Engine& e);
    LibAds(const LibAds&) = delete;
    LibAds& operator=(const LibAds&) = delete;

    // Starts the manager; does nothing once it has begun.
    void init();

    // True only when a full-screen ad went to a provider to show. A forced call skips pacing; panel is what
    // panel_disabled_on_next_show becomes when the ad goes ahead.
    bool show_interstitial(const std::string& hook, bool force = false, std::optional<bool> panel = std::nullopt);
    // While true, the next show_panel only clears it and shows nothing.
    bool panel_disabled_on_next_show = false;
    bool show_panel(bool hide_only = false, bool keep_state = false);
    void hide_panel(bool keep_state = false);
    bool show_banner(bool next = false, bool keep_state = false);
    void hide_banner(bool destroy = false, bool keep_state = false);
    bool is_interstitial_available() const;
    void preload_interstitial();
    void preload_video();
    void preload_panel(bool next = false);
    void show_video(const std::optional<std::string>& reward_key = std::nullopt);
    bool is_video_ready(const std::optional<std::string>& reward_key = std::nullopt, bool check_only = false);
    bool check_is_video_ready(const std::optional<std::string>& reward_key = std::nullopt);
    bool ad_unit_enabled(const std::string& unit) const;
    // Without seconds it only cancels the unit's pending preload.
    void set_preload_timer(const std::string& unit, std::optional<double> seconds = std::nullopt);
    void on_settings_updated();
    // {mode: false} pauses the audio around a full-screen ad, {mode: true} (or none) resumes it; "itunes" only.
    void on_ios_ads_event(const nlohmann::json& event);
    // Nothing when interstitials are off or the hook is not listed once the count is reached.
    std::optional<bool> change_scene(const std::string& hook);

    // A provider module under its key, made at most once per run, in place of the built-in table's entry.
    void add_provider(const std::string& key, lib_ads::ProviderFactory make);

    // What the manager holds, for readers and tests.
    bool started() const { return started_; }  // the start timer has fired
    bool initialized() const { return initialized_; }
    bool keep_panel_hidden() const { return keep_panel_hidden_; }
    const nlohmann::json& settings() const { return settings_; }
    const nlohmann::json& data() const { return data_; }
    const std::map<std::string, std::string>& provider_map() const { return provider_map_; }
    const std::map<std::string, ProviderRecord>& providers_data() const { return providers_data_; }
    const std::map<std::string, RoadMapUnit>& road_map() const { return road_map_; }
    const std::set<std::string>& hook_names() const { return hook_names_; }
    bool interstitials_disabled() const { return interstitials_disabled_; }
    bool is_eu() const { return is_eu_; }
    double min_time_between_ads() const { return min_time_between_ads_; }
    bool can_serve(const std::string& unit) const;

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
        bool nativeBuild = false;
    };
    const Config& config() const { return config_; }

    static constexpr int64_t kStartDelayMs = 5000;
    static constexpr const char* kDataFile = "lib_ads_data.json";
    static constexpr const char* kSettingsFile = "lib_ads_settings.json";
    // The maker's ad-settings host unless the setting `ads_settings_host` names another.
    static constexpr const char* kSettingsHost = "ads.kestro.example";
    static constexpr const char* kSettingsPath = "/ads/get_settings_v3.php";

private:
    friend LibAds& load();
    void begin();
    void onSystemEvent(const engine::Event& event);
    bool ads_on(const std::string& unit) const;
    bool showAds() const;
    int64_t now_s() const;

    // Start.
    void adid_step();
    void poll_adid(int count);
    void start_sequence();
    void cancel_timers();
    void load_data_file();
    void save_data_file();
    void load_settings();
    bool download_due() const;
    std::string settings_version();
    void get_remote_settings();
    void on_remote_settings(const engine::HttpResponse& response);

    // Settings.
    void parse_settings();
    void record_provider(const nlohmann::json& hook);
    std::shared_ptr<lib_ads::Provider> module(const std::string& key);
    void init_providers();
    void listen_to_units();
    ProviderRecord* ready_provider(const nlohmann::json& hook);

    // Units.
    RoadMapUnit* unit(const std::string& name);
    const RoadMapUnit* unit(const std::string& name) const;
    void reset_unit(RoadMapUnit& u);
    void waterfall_step(const std::string& name);
    bool should_show(const nlohmann::json& hook);
    void count_show(RoadMapUnit& u, int index, const std::string& provider);
    void on_ad_event(const engine::Event& event);
    void on_preload_answer(const std::string& name, const nlohmann::json& data);
    void put_up_banner_bg(const nlohmann::json& hook);

    engine::Engine& engine_;
    engine::Owner owner_{engine_};  // its timers, listeners and the settings answer end with it
    Config config_;
    std::optional<std::string> provider_mode_;
    bool simulator_ = false;
    plugins::NativeUtils* native_utils_ = nullptr;
    lib_ads::ProviderTable table_;
    std::map<std::string, std::shared_ptr<lib_ads::Provider>> modules_;  // made once per run

    nlohmann::json data_ = nlohmann::json::object();
    nlohmann::json settings_ = nlohmann::json::object();
    std::map<std::string, std::string> provider_map_;  // key -> module name
    std::map<std::string, ProviderRecord> providers_data_;
    std::map<std::string, RoadMapUnit> road_map_;
    std::set<std::string> hook_names_;
    bool interstitials_disabled_ = false;
    bool show_rewarded_ = false;
    bool auto_load_video_ = true;
    bool keep_panel_hidden_ = true;
    bool keep_banner_hidden_ = false;
    bool is_eu_ = false;
    bool started_ = false;
    bool initialized_ = false;
    std::optional<std::map<std::string, bool>> can_serve_ads_;
    double min_time_between_ads_ = 60;
    double preload_time_banner_ = 1;
    std::optional<int64_t> last_suspended_;
    int64_t global_last_ad_shown_ = 0;
    bool was_tried_before_ = false;
    int change_scene_counter_ = 0;
    bool rewarded_video_success_ = false;

    engine::TimerHandle autoinit_timer_, check_adid_timer_, audio_timer_;
    std::map<std::string, engine::TimerHandle> preload_timers_;
    engine::ListenerId system_listener_ = 0;
    std::map<std::string, engine::ListenerId> ad_listeners_;
    std::optional<uint64_t> settings_request_;
    std::weak_ptr<engine::DisplayObject> banner_bg_;
};

// Loads the manager on first use in a run, publishes it as G().lib_ads and starts it 5000 ms later.
LibAds& load();

// Whether a document is valid for the store: it names the app, has a hook list for the store, and every hook
// there is a record with p, pid, pr and ty. Turns each such hook's pr into a number on the way (a pr that
// reads as no number is removed).
bool validate_settings(nlohmann::json& doc, const std::string& store, const std::string& app_id);

using lib_ads::as_number;

}  // namespace game::lib_ads_v2
