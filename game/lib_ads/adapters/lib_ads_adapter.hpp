#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/owner.hpp"
#include "game/framework/settings.hpp"
#include "game/lib_ads/provider.hpp"

namespace plugins {
class AdNetwork;
class AppodealBinding;
class KestroLib;
}  // namespace plugins

// The frame every ad network adapter is built from: a Profile (data, one per network) and small hooks where
// a network differs. An adapter chooses its carrier once when it is made, passes each provider operation on
// to it, and turns the carrier's status events into the manager's ad events.
namespace game::lib_ads_adapter {

using nlohmann::json;
class Adapter;

// What carries a network in one build.
enum class Carrier {
    None,
    Plugin,     // the maker's plug-in "plugin.kestro.lib_ads.<key>"
    KestroLib,  // the global kestroLib becomes the native library module "kestroLib"
    KestroWin,  // the global kestroLib becomes the module "lib_kestro_win"
    Binding,    // the network's own client binding (appodeal)
};

// The carrier per store. "itunes" and the Android stores (use_android_plugins) need nativeBuild when
// needs_native is set; "windows" never does; every other store gets `elsewhere`.
struct CarrierRule {
    Carrier itunes = Carrier::Plugin;
    Carrier android = Carrier::Plugin;
    Carrier windows = Carrier::None;
    Carrier elsewhere = Carrier::None;
    bool needs_native = true;
};

// What an argument of a carrier call reads, at the moment of the call.
struct Ctx {
    Adapter& adapter;
    const json& hook;    // the hook record of an operation (an empty object within init)
    const json& params;  // the init params within init (an empty object elsewhere)
};
using Arg = std::function<json(const Ctx&)>;

namespace arg {
Arg hook(std::string field);                       // the hook's field; unset when absent
Arg hook_or(std::string field, json fallback);     // e.g. yAlign or "top"
Arg param(std::string field);                      // an init param; unset when absent
using Flag = std::optional<bool> settings::Settings::*;
using Text = std::optional<std::string> settings::Settings::*;
Arg setting(Flag key);                    // kestro_settings as it stands: true, false or unset
Arg setting_or(Flag key, json fallback);  // e.g. ads_test_mode, false when unset
Arg setting_or(Text key, json fallback);
Arg word(Flag key, json yes, json no);             // yes when the setting is true, else no (e.g. "test"/"production")
Arg gdpr_consent();                                // lib_ads_utils' flags, read at the call
Arg gdpr_request();
Arg test_devices();                                // the list read when the adapter was made; unset without one
Arg value(json v);                                 // a constant
Arg unset();
}  // namespace arg

// One call on a carrier: a method and its arguments. An empty method: the carrier has no such operation.
struct Call {
    std::string method;
    std::vector<Arg> args;
};
// One operation on each kind of carrier: the plug-in's method, and the native library's operation name
// (sent as profile.native with the name first).
struct Route {
    Call plugin;
    Call native;
};
// An operation that only the network's plug-in offers.
Route plugin_call(std::string method, std::vector<Arg> args = {});

// An id as a debug line may show it: its last four characters at most; a list id by id.
std::string masked(const json& id);

// What a show waits for before it calls the carrier (checked only with a carrier).
enum class Ready {
    Always,
    OwnFlag,  // rewarded_video_preloaded
    Carrier,  // the adapter's is_rewarded_video_ready
};

using HookFn = std::function<void(Adapter&, const json& hook)>;

// One provider operation. With a carrier: [ready] -> [check] -> [clears_flag] -> route.
struct Step {
    lib_ads::Op op;
    std::vector<std::string> needs;       // hook fields without which nothing at all happens
    std::vector<std::string> call_needs;  // hook fields without which the carrier is not called (action is logged)
    std::string action;                   // analytics action; empty: none
    Route route;
    Ready ready = Ready::Always;
    std::string not_ready;                // debug line when `ready` fails
    std::string not_ready_field;          // a hook field whose masked value follows that line
    Route check;                          // a readiness question asked before the call; true goes ahead
    bool check_async = false;             // the check answers through a callback instead of at once
    std::string check_line;               // debug line prefix for the check's answer
    bool clears_flag = false;             // rewarded_video_preloaded false before the call
    std::string missing_line;             // debug line when the carrier lacks the operation
    HookFn before;                        // after the action is logged, before the carrier call
    HookFn run;                           // replaces everything after `needs` when a network differs
    std::function<bool(Adapter&, const json& hook)> answer;  // is_rewarded_video_ready: replaces the query
};

// Steps that many networks take alike.
namespace step {
// A plug-in call with the hook's fields in this order; without any of them nothing at all happens.
Step plugin(lib_ads::Op op, std::string action, std::string method, std::vector<std::string> ids = {});
// "rewarded_show": plays with args once `ready` holds (the plug-in's readiness or the flag), clearing the flag.
Step rewarded_show(Ready ready, std::vector<Arg> args = {});
// is_rewarded_video_ready: the plug-in's answer to `method`, or the flag with an empty method.
Step rewarded_ready(std::string method = "is_video_loaded", std::vector<Arg> args = {});
// Banners on a plug-in that may lack them: a load by the hook's `id` at its edge, and a hide.
std::vector<Step> optional_banner(const std::string& id);
}  // namespace step

// When init starts the network. A call that finds `initialized` set does nothing.
struct Init {
    enum class By { FirstCall, Ids, IdsAndCarrier };
    std::vector<std::string> ids;     // init params the network start needs
    By initialized_by = By::FirstCall;  // what a call needs to set `initialized` (earlier calls are tried again)
    bool log_needs_ids = false;       // "init" is logged only by a call with the ids
    bool listen = true;               // registers the carrier-event listener once initialized
    bool listen_needs_carrier = false;
    std::vector<Route> routes;        // the network start, in order, with the ids
    std::function<void(Adapter&, const json& params)> hook;  // after the routes, with the ids
    std::function<void(Adapter&, const json& params)> first;  // once initialized, with or without the ids
};

// One row of the carrier-event translation.
struct EventRow {
    std::string type, status;
    std::optional<std::string> action;  // the ad event's action; none: nothing dispatched
    std::optional<bool> success;
    bool info = false;                  // copies the carrier's info
    bool data = false;                  // copies the carrier's data
    std::string analytics;              // analytics action; empty: none
    std::optional<bool> flag;           // rewarded_video_preloaded becomes this before the dispatch
    std::function<void(Adapter&, const json& event)> also;  // another change, before the dispatch
};

// The translation every network starts from (the admob table).
const std::vector<EventRow>& base_events();

// Rows that many networks change in the same way.
namespace row {
EventRow rewarded_clicked();          // "clicked" of a rewarded video: analytics only
EventRow interstitial_displayed();    // "displayed" in place of "opened"
EventRow rewarded_preload(bool loaded);  // "loaded" / "noads" of a rewarded video, leaving the flag alone
}  // namespace row

// Everything that makes one network's adapter.
struct Profile {
    std::string key;         // provider key, lower case
    std::string event;       // carrier event name ("AdmobEvent")
    std::string dump_label;  // empty: the key in capitals and " ADS EVENT:"
    std::string dump_rule;   // a debug line printed before and after the dump; empty: none
    std::string native;      // operation on the native library ("Admob"); empty: none
    CarrierRule carrier;
    bool debug_mode = true;     // the plug-in's SetDebugMode(debug) when the adapter is made
    bool test_devices = false;  // reads the store's test device list when the adapter is made
    Init init;
    std::vector<Step> steps;    // the operations offered, init and onSystemEvent aside
    bool base = true;           // starts from base_events()
    std::vector<EventRow> events;  // rows that differ (replace the base row of that type and status, or add)
    std::vector<std::pair<std::string, std::string>> unmapped;  // base rows removed; status "*": the whole type
    bool check_origin = true;   // only events whose name and provider are the network's
    std::string other_type_line;  // debug line for a carrier type that no row knows; empty: "not handled"
    // Offers onSystemEvent (the type as a debug line) when true; hooks by type ("applicationExit"...).
    bool system_events = false;
    std::map<std::string, std::function<void(Adapter&)>> system;
};

// One network's adapter, a provider of the ad manager.
class Adapter : public lib_ads::Provider {
public:
    Adapter(engine::Engine& engine, const Profile& profile);
    ~Adapter() override;

    void init(const json& init_params) override;
    void load_interstitial(const json& hook) override { run(lib_ads::Op::LoadInterstitial, hook); }
    void show_interstitial(const json& hook) override { run(lib_ads::Op::ShowInterstitial, hook); }
    void load_video(const json& hook) override { run(lib_ads::Op::LoadVideo, hook); }
    void show_video(const json& hook) override { run(lib_ads::Op::ShowVideo, hook); }
    void load_banner(const json& hook) override { run(lib_ads::Op::LoadBanner, hook); }
    void hide_banner(const json& hook) override { run(lib_ads::Op::HideBanner, hook); }
    void destroy_banner(const json& hook) override { run(lib_ads::Op::DestroyBanner, hook); }
    void load_rewarded_video(const json& hook) override { run(lib_ads::Op::LoadRewardedVideo, hook); }
    void show_rewarded_video(const json& hook) override { run(lib_ads::Op::ShowRewardedVideo, hook); }
    bool is_rewarded_video_ready(const json& hook) override;
    void load_panel(const json& hook) override { run(lib_ads::Op::LoadPanel, hook); }
    void show_panel(const json& hook) override { run(lib_ads::Op::ShowPanel, hook); }
    void hide_panel(const json& hook) override { run(lib_ads::Op::HidePanel, hook); }
    void onSystemEvent(const engine::Event& event) override;

    // The carrier's status event (also what the binding's listener hands on).
    void on_adsRequest(const json& event);
    // on_adsRequest for a carrier that takes a listener; does nothing once this adapter is gone.
    std::function<void(const json&)> listener();

    // Set by the first init that starts the adapter; never cleared.
    bool initialized = false;
    // A rewarded video is loaded, as the carrier last said (unset counts as false).
    bool rewarded_video_preloaded = false;

    // For hooks.
    const Profile& profile() const { return profile_; }
    engine::Engine& engine() { return engine_; }
    Carrier carrier() const { return carrier_; }
    plugins::AdNetwork* plugin() const { return plugin_; }
    // The global kestroLib while this adapter has no plug-in (and no binding) and its network has a native
    // path; another network's adapter may have set it.
    plugins::KestroLib* native_lib() const;
    plugins::AppodealBinding* binding() const { return binding_; }
    bool has_carrier() const { return plugin_ || binding_ || native_lib(); }
    bool on_native_path() const { return !plugin_ && !binding_ && native_lib(); }
    const std::optional<std::vector<std::string>>& test_devices() const { return test_devices_; }

    // Runs a step as the manager would.
    void run(lib_ads::Op op, const json& hook);
    bool callable(const Route& route) const;
    // The carrier's answer at once (null when nothing was called); a callback gets a readiness answer later,
    // and only while this adapter lives.
    json call(const Route& route, const json& hook, const json& params = json::object(),
              std::function<void(bool)> callback = {});
    void log(const std::string& action);
    void debug(const std::string& text);
    // An ad event on the bus: the name follows the carrier type; provider is this network's key.
    void dispatch(const std::string& type, json fields, const json* carrier_event = nullptr);
    // A preload answered by the adapter itself rather than by a carrier event (no _event).
    void answer_preload(const std::string& type, bool success);
    void listen();
    // One-shot timers a network keeps by name (a new one replaces the pending one of that name); they fire
    // only while this adapter lives.
    void start_timer(const std::string& name, int64_t ms, std::function<void(Adapter&)> fn);
    bool cancel_timer(const std::string& name);
    bool timer_pending(const std::string& name) const { return timers_.count(name) != 0; }
    // Every field is present in the record (an empty text counts as present).
    static bool has(const json& record, const std::vector<std::string>& fields);
    static std::string event_name(const std::string& type);

private:
    const Step* step(lib_ads::Op op) const;
    void proceed(const Step& s, const json& hook);
    void finish(const Step& s, const json& hook);

    engine::Engine& engine_;
    const Profile& profile_;
    std::string tag_;
    Carrier carrier_ = Carrier::None;
    plugins::AdNetwork* plugin_ = nullptr;
    plugins::AppodealBinding* binding_ = nullptr;
    std::optional<std::vector<std::string>> test_devices_;
    std::map<std::pair<std::string, std::string>, EventRow> rows_;
    engine::ListenerId listener_ = 0;
    std::map<std::string, engine::TimerHandle> timers_;
    engine::Owner owner_{engine_};  // its timers, its listener and its carrier's callbacks end with it
};

// The factory the ad manager's table holds for a network (provider.cpp). The profile must outlive the run.
lib_ads::ProviderFactory factory(const Profile& profile);

// The carrier a profile gets in this build (the settings as they stand).
Carrier carrier_for(const CarrierRule& rule);

}  // namespace game::lib_ads_adapter
