/*
 * Turns calls by method name into delayed status events, so that code listening on the event bus
 * sees loads, shows and readiness play out over time. A call is recorded, sorted into a kind and
 * an ad type by its name, and turned into a list of statuses. The list is then posted one status
 * per timer, and posting is also what sets the loaded flags that later shows and readiness
 * questions read. Configured reports replace the usual list but leave the call's direct effect on
 * the flags in place.
 */
#include "plugins/ad_network.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.hpp"

namespace plugins {

namespace {

using nlohmann::json;

// A row names only what differs from the defaults in AdNetworkWords: admob, for instance, keeps
// "noads" and the "opened", "closed" pair. An empty error word, as kidoz has for video, makes a
// failed show report nothing.
std::vector<AdNetworkWords> make_networks() {
    const std::vector<std::string> displayed_closed = {"displayed", "closed"};
    std::vector<AdNetworkWords> n = {
        {.key = "adcolony", .event = "AdColonyEvent",
         .reports = {{"init", json::array({{{"type", "init"}, {"status", "success"}}})}}},
        {.key = "admob", .event = "AdmobEvent", .native = "Admob"},
        {.key = "applovin", .event = "ApplovinEvent", .interstitial_show = displayed_closed},
        {.key = "avocarrot", .event = "AvocarrotEvent", .interstitial_show = displayed_closed},
        {.key = "chartboost", .event = "ChartboostEvent", .native = "Chartboost"},
        {.key = "fyber", .event = "FyberEvent", .native = "Fyber",
         .interstitial_show = {"displayed", "show_interstitial_closed"},
         .interstitial_error = "show_interstitial_error"},
        {.key = "inmobi", .event = "InMobiEvent"},
        // ironsource keeps a rewarded video ready by itself from its start and after every playback.
        {.key = "ironsource", .event = "IronsourceEvent", .video_show = {"opened", "show_video_finished", "loaded"},
         .reports = {{"init", json::array({{{"type", "rewardedVideo"}, {"status", "loaded"}}})}}},
        {.key = "kidoz", .event = "KidozEvent", .no_fill = "failed", .interstitial_show = displayed_closed,
         .video_show = {"displayed", "reward", "closed"}, .video_error = ""},
        {.key = "mobvista", .event = "MobvistaEvent"},
        {.key = "mytarget", .event = "MyTargetEvent"},
        {.key = "onemobile", .event = "OnemobileEvent"},
        {.key = "smaato", .event = "SmaatoEvent"},
        {.key = "startapp", .event = "StartAppEvent"},
        {.key = "superawesome", .event = "SuperawesomeEvent", .interstitial_show = displayed_closed},
        {.key = "unityads", .event = "UnityAdsEvent", .interstitial_show = {"displayed", "finished"}},
        {.key = "vungle", .event = "VungleEvent"},
    };
    return n;
}

enum class Kind { Load, Show, Ready, Hide, Other };

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Matches on the lower-cased name, so "isLoaded" and "isloaded" are both Ready. Hiding counts only
// for banners: "hide_banner" is Hide, while "hide_interstitial" falls through to Other and leaves
// the loaded flags alone.
Kind kind_of(const std::string& method) {
    const std::string m = lower(method);
    const bool banner = m.find("banner") != std::string::npos;
    if (m.rfind("load", 0) == 0 || m == "create_banner") return Kind::Load;
    if (m.rfind("show", 0) == 0) return Kind::Show;
    if (m.rfind("is", 0) == 0) return Kind::Ready;
    if (banner && (m.rfind("hide", 0) == 0 || m.rfind("destroy", 0) == 0)) return Kind::Hide;
    return Kind::Other;
}

// The order of the tests decides mixed names: "show_skippable_video" contains "video" too, but
// must come out as "interstitial".
std::string type_of(const std::string& method) {
    const std::string m = lower(method);
    if (m.find("banner") != std::string::npos) return "banner";
    if (m.find("skippable") != std::string::npos) return "interstitial";
    if (m.find("video") != std::string::npos) return "rewardedVideo";
    return "interstitial";
}

// A status as written in a configuration or word list, made a full record of the call's type.
json status_record(const json& item, const std::string& type) {
    if (item.is_string()) return {{"type", type}, {"status", item}};
    // Null marks an entry that cannot be reported; carry drops it and keeps the rest of the list.
    if (!item.is_object() || !item.contains("status")) return nullptr;
    json r = item;
    if (!r.contains("type")) r["type"] = type;
    return r;
}

}  // namespace

const std::vector<AdNetworkWords>& ad_networks() {
    // Built on the first call and unchanged afterwards, so pointers handed out by the two lookups
    // below stay valid for the run.
    static const std::vector<AdNetworkWords> networks = make_networks();
    return networks;
}

const AdNetworkWords* ad_network(std::string_view key) {
    for (const auto& n : ad_networks())
        if (n.key == key) return &n;
    return nullptr;
}

// Rows without a native name are skipped, so an empty argument finds nothing instead of the first
// such row.
const AdNetworkWords* ad_network_by_native(std::string_view native) {
    for (const auto& n : ad_networks())
        if (!n.native.empty() && n.native == native) return &n;
    return nullptr;
}

// Looks up with find so that asking about an unknown network or type answers false without adding
// an entry.
bool AdCarrier::loaded(const std::string& network, const std::string& type) const {
    auto n = loaded_.find(network);
    if (n == loaded_.end()) return false;
    auto t = n->second.find(type);
    return t != n->second.end() && t->second;
}

json AdCarrier::carry(const AdNetworkWords& words, const std::string& method, const json& /*args*/,
                      AdCallback callback) {
    const Kind kind = kind_of(method);
    const std::string type = type_of(method);
    const int64_t delay = delay_ms(method);
    auto custom = config().find("reports");
    const json* reports = nullptr;
    // The configuration wins over the network's own list for the same method.
    if (custom != config().end() && custom->is_object() && custom->contains(method)) reports = &(*custom)[method];
    else if (words.reports.contains(method)) reports = &words.reports[method];

    std::vector<json> statuses;
    json answer = StandIn::answer(method, nullptr);
    switch (kind) {
        case Kind::Ready: {
            // A configured boolean overrides the flag; any other answer gives way to it. The value
            // is fixed here, so a callback delivered later gets the same answer as the caller,
            // even if the flag has changed by then.
            const bool ready = answer.is_boolean() ? answer.get<bool>() : loaded(words.key, type);
            answer = ready;
            if (callback) {
                std::weak_ptr<int> alive = alive_;
                engine().timers().add(
                    delay,
                    [alive, callback, ready](const engine::TimerEvent&) {
                        if (!alive.expired()) callback(ready);
                    },
                    1, "plugin:" + name());
            }
            break;
        }
        // The flag is not touched here: it changes when report posts the status, so a show made
        // before that still counts as not loaded.
        case Kind::Load:
            if (auto why = failure(method))
                statuses.push_back({{"type", type}, {"status", words.no_fill}, {"info", *why}});
            else if (fill(method)) statuses.push_back({{"type", type}, {"status", "loaded"}});
            else statuses.push_back({{"type", type}, {"status", words.no_fill}, {"info", "no fill"}});
            break;
        case Kind::Show: {
            const bool was_loaded = loaded(words.key, type);
            // Cleared at once, after the old value is read, so a second show right behind the
            // first takes the failure path. For ironsource the closing "loaded" of its video
            // statuses sets the flag again.
            loaded_[words.key][type] = false;
            const std::string& error = type == "rewardedVideo" ? words.video_error : words.interstitial_error;
            if (type == "banner") break;
            if (failure(method) || !was_loaded) {
                if (!error.empty()) statuses.push_back({{"type", type}, {"status", error}});
                break;
            }
            for (const auto& s : type == "rewardedVideo" ? words.video_show : words.interstitial_show)
                statuses.push_back({{"type", type}, {"status", s}});
            break;
        }
        case Kind::Hide:
            loaded_[words.key]["banner"] = false;
            break;
        case Kind::Other:
            break;
    }
    if (reports) {
        // Clearing first means an empty array, or a value that is no array, silences the call.
        statuses.clear();
        if (reports->is_array())
            for (const auto& item : *reports)
                if (json r = status_record(item, type); !r.is_null()) statuses.push_back(std::move(r));
    }
    report(words, std::move(statuses), 0, delay);
    return answer;
}

// Posts one status and then schedules the next with delay 0, so only the first waits for the
// configured delay. The words are held by pointer and must live as long as the carrier does.
void AdCarrier::report(const AdNetworkWords& words, std::vector<json> statuses, size_t index, int64_t delay) {
    if (index >= statuses.size()) return;
    std::weak_ptr<int> alive = alive_;
    const AdNetworkWords* w = &words;
    engine().timers().add(
        delay,
        [this, alive, w, statuses = std::move(statuses), index](const engine::TimerEvent&) mutable {
            if (alive.expired()) return;
            json data = statuses[index];
            const std::string type = data.value("type", ""), status = data.value("status", "");
            // The type comes from the record, not the method: the ironsource "init" report marks a
            // rewarded video as loaded.
            if (status == "loaded") loaded_[w->key][type] = true;
            if (status == w->no_fill) loaded_[w->key][type] = false;
            data["name"] = w->event;
            data["provider"] = w->key;
            engine().events().dispatch(engine::Event(w->event, std::move(data)));
            // A listener may have destroyed the carrier during the dispatch, so this is checked
            // again before any member is used.
            if (alive.expired()) return;
            report(*w, std::move(statuses), index + 1, 0);
        },
        1, "plugin:" + name());
}

AdNetwork::AdNetwork(engine::Engine& engine, std::string name) : AdCarrier(engine, std::move(name)) {
    // Read through this->name() because the parameter has been moved from. The min keeps substr
    // from throwing on a name shorter than the prefix, which gives an empty key.
    const std::string key = this->name().substr(std::min(this->name().size(), kPrefix.size()));
    const AdNetworkWords* w = ad_network(key);
    // An unknown key gets the default words under that key, with an empty event name.
    words_ = w ? *w : AdNetworkWords{.key = key};
}

// Compares the exact spelling, case included, unlike kind_of. Without a "lacks" array every method
// is offered.
bool AdNetwork::offers(const std::string& method) const {
    auto lacks = config().find("lacks");
    if (lacks == config().end() || !lacks->is_array()) return true;
    return std::find(lacks->begin(), lacks->end(), json(method)) == lacks->end();
}

json AdNetwork::call(const std::string& method, const json& args, AdCallback callback) {
    // Recorded before the check, so calls to operations that are not offered show up too; their
    // callback is never run.
    record(method, args);
    if (!offers(method)) return nullptr;
    return carry(words_, method, args, std::move(callback));
}

}  // namespace plugins
