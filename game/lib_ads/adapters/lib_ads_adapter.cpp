/*
 * Runs an ad network from a data profile instead of code of its own. The constructor merges the
 * profile's event rows and picks a carrier; init and run then send calls out through routes, and
 * the carrier's answers come back to on_adsRequest, which turns them into analytics and engine
 * events. Both directions share rewarded_video_preloaded: event rows set it, finish clears it
 * before a show, and the readiness test reads it.
 */
#include "game/lib_ads/adapters/lib_ads_adapter.hpp"

#include <algorithm>
#include <cctype>
#include <set>

#include "game/framework/globals.hpp"
#include "game/framework/utils.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "plugins/ad_network.hpp"
#include "plugins/appodeal.hpp"
#include "plugins/kestro_lib.hpp"
#include "plugins/registry.hpp"

namespace game::lib_ads_adapter {

using lib_ads::Op;

namespace {

// Lets calls without a hook or params pass a reference that never dangles.
const json& empty_object() {
    static const json e = json::object();
    return e;
}

// There is no default label, so a compiler can warn when a new Op has no name here.
const char* op_name(Op op) {
    switch (op) {
        case Op::Init: return "init";
        case Op::LoadInterstitial: return "load_interstitial";
        case Op::ShowInterstitial: return "show_interstitial";
        case Op::LoadVideo: return "load_video";
        case Op::ShowVideo: return "show_video";
        case Op::LoadBanner: return "load_banner";
        case Op::HideBanner: return "hide_banner";
        case Op::DestroyBanner: return "destroy_banner";
        case Op::LoadRewardedVideo: return "load_rewarded_video";
        case Op::ShowRewardedVideo: return "show_rewarded_video";
        case Op::IsRewardedVideoReady: return "is_rewarded_video_ready";
        case Op::LoadPanel: return "load_panel";
        case Op::ShowPanel: return "show_panel";
        case Op::HidePanel: return "hide_panel";
        case Op::OnSystemEvent: return "onSystemEvent";
    }
    return "";
}

// toupper is undefined for negative values, hence the unsigned char.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Works out what the base Provider is told it can do. Init is in the set even when no step names
// it. A profile whose steps are optional_banner's gives Init, LoadBanner and HideBanner.
std::set<Op> offered(const Profile& p) {
    std::set<Op> ops = {Op::Init};
    for (const Step& s : p.steps) ops.insert(s.op);
    if (p.system_events) ops.insert(Op::OnSystemEvent);
    return ops;
}

// An empty Arg still puts a null in the array, because plug-ins read arguments by place: dropping
// it would shift the ones after it.
json eval(const std::vector<Arg>& args, const Ctx& ctx) {
    json out = json::array();
    for (const Arg& a : args) out.push_back(a ? a(ctx) : json());
    return out;
}

// Just a JSON true counts. The number 1, the text "true" and the null that call gives for a route
// it cannot make are all false.
bool truthy(const json& v) { return v.is_boolean() && v.get<bool>(); }

const char* yes_no(bool v) { return v ? "true" : "false"; }

}  // namespace

namespace arg {
// The field is tested with contains first, since reading a missing key of a const json object is
// undefined.
Arg hook(std::string field) {
    return [field](const Ctx& c) { return c.hook.is_object() && c.hook.contains(field) ? c.hook[field] : json(); };
}
// A field that is present but null also gives the fallback, where hook would pass the null on.
Arg hook_or(std::string field, json fallback) {
    return [field, fallback](const Ctx& c) {
        return c.hook.is_object() && c.hook.contains(field) && !c.hook[field].is_null() ? c.hook[field] : fallback;
    };
}
// Reads the params given to init, which runs its routes with an empty hook.
Arg param(std::string field) {
    return [field](const Ctx& c) {
        return c.params.is_object() && c.params.contains(field) ? c.params[field] : json();
    };
}
// The setting is read when the call is made, not when the profile is built. One that was never set
// gives null.
Arg setting(Flag key) {
    return [key](const Ctx&) {
        const auto& v = game::setting().*key;
        return v ? json(*v) : json();
    };
}
// The fallback stands in for an unset flag alone; a flag set to false is passed as false.
Arg setting_or(Flag key, json fallback) {
    return [key, fallback](const Ctx&) {
        const auto& v = game::setting().*key;
        return v ? json(*v) : fallback;
    };
}
Arg setting_or(Text key, json fallback) {
    return [key, fallback](const Ctx&) {
        const auto& v = game::setting().*key;
        return v ? json(*v) : fallback;
    };
}
// An unset flag counts as false here and gives `no`.
Arg word(Flag key, json yes, json no) {
    return [key, yes, no](const Ctx&) { return (game::setting().*key).value_or(false) ? yes : no; };
}
// Asked for anew at each call, so a later change of consent reaches the next call.
Arg gdpr_consent() {
    return [](const Ctx&) { return json(lib_ads_utils::get().gdpr_consent); };
}
Arg gdpr_request() {
    return [](const Ctx&) { return json(lib_ads_utils::get().gdpr_request); };
}
Arg test_devices() {
    return [](const Ctx& c) {
        const auto& list = c.adapter.test_devices();
        return list ? json(*list) : json();
    };
}
Arg value(json v) {
    return [v](const Ctx&) { return v; };
}
Arg unset() {
    return [](const Ctx&) { return json(); };
}
}  // namespace arg

// Fills one half of the route and leaves the other empty; callable refuses a route whose half for
// the current carrier has no method.
Route plugin_call(std::string method, std::vector<Arg> args) { return {{std::move(method), std::move(args)}, {}}; }

// Shortens an ad id for the debug log to its last four characters. "abcdef12" gives "...ef12", a
// text of four or fewer gives just "...", and a list is masked one by one: ["abcdef", null] gives
// "[...cdef, (unset)]".
std::string masked(const json& id) {
    if (id.is_array()) {
        std::string out;
        for (const auto& one : id) out += (out.empty() ? "" : ", ") + masked(one);
        return "[" + out + "]";
    }
    if (id.is_null()) return "(unset)";
    const std::string text = id.is_string() ? id.get<std::string>() : id.dump();
    return text.size() > 4 ? "..." + text.substr(text.size() - 4) : "...";
}

namespace step {
Step plugin(Op op, std::string action, std::string method, std::vector<std::string> ids) {
    std::vector<Arg> args;
    // The ids serve twice, as the fields the hook must have and as the arguments in the same
    // order. They are copied into args here because the return below moves them away.
    for (const auto& id : ids) args.push_back(arg::hook(id));
    return {.op = op, .needs = std::move(ids), .action = std::move(action),
            .route = plugin_call(std::move(method), std::move(args))};
}
// Since clears_flag is set, a second show under Ready::OwnFlag waits for a new "loaded" answer.
Step rewarded_show(Ready ready, std::vector<Arg> args) {
    return {.op = Op::ShowRewardedVideo, .action = "rewarded_show",
            .route = plugin_call("show_video", std::move(args)), .ready = ready, .clears_flag = true};
}
// Without a method the answer comes from the adapter's own flag; with one, the carrier is asked
// each time.
Step rewarded_ready(std::string method, std::vector<Arg> args) {
    if (method.empty()) return {.op = Op::IsRewardedVideoReady, .ready = Ready::OwnFlag};
    return {.op = Op::IsRewardedVideoReady, .route = plugin_call(std::move(method), std::move(args))};
}
// For networks whose plug-in may lack banners: a call it does not offer ends in the missing line.
// A hook without yAlign asks for "top".
std::vector<Step> optional_banner(const std::string& id) {
    return {
        {.op = Op::LoadBanner, .needs = {id}, .action = "banner_load",
         .route = plugin_call("load_banner", {arg::hook(id), arg::hook_or("yAlign", "top")}),
         .missing_line = "load_banner not implemented"},
        {.op = Op::HideBanner, .route = plugin_call("hide_banner"), .missing_line = "hide_banner not implemented"},
    };
}
}  // namespace step

namespace row {
// Has no action, so the click is logged but no engine event follows.
EventRow rewarded_clicked() {
    return {.type = "rewardedVideo", .status = "clicked", .analytics = "rewarded_clicked"};
}
// Gives the same action and analytics as the base row for "opened", for networks that say
// "displayed".
EventRow interstitial_displayed() {
    return {.type = "interstitial", .status = "displayed", .action = "displayed",
            .analytics = "interstitial_displayed"};
}
// Sets no flag, unlike the base rows for the same statuses. A profile that lists it replaces the
// base row whole, so rewarded_video_preloaded is then left alone by that answer.
EventRow rewarded_preload(bool loaded) {
    return {.type = "rewardedVideo", .status = loaded ? "loaded" : "noads", .action = "preload", .success = loaded,
            .analytics = loaded ? "rewarded_loaded" : "rewarded_noads"};
}
}  // namespace row

// Rows with no action are for analytics alone. Just the rewarded "loaded" and "noads" rows touch
// the preload flag, and just the interstitial "noads" row passes the carrier's info on.
const std::vector<EventRow>& base_events() {
    static const std::vector<EventRow> rows = {
        {.type = "interstitial", .status = "loaded", .action = "preload", .success = true,
         .analytics = "interstitial_loaded"},
        {.type = "interstitial", .status = "noads", .action = "preload", .success = false, .info = true,
         .analytics = "interstitial_noads"},
        {.type = "interstitial", .status = "closed", .action = "closed", .analytics = "interstitial_closed"},
        {.type = "interstitial", .status = "opened", .action = "displayed", .analytics = "interstitial_displayed"},
        {.type = "interstitial", .status = "clicked", .analytics = "interstitial_clicked"},
        {.type = "banner", .status = "loaded", .action = "show", .success = true, .analytics = "banner_loaded"},
        {.type = "banner", .status = "noads", .action = "show", .success = false, .analytics = "banner_noads"},
        {.type = "banner", .status = "clicked", .analytics = "banner_clicked"},
        {.type = "rewardedVideo", .status = "loaded", .action = "preload", .success = true,
         .analytics = "rewarded_loaded", .flag = true},
        {.type = "rewardedVideo", .status = "noads", .action = "preload", .success = false,
         .analytics = "rewarded_noads", .flag = false},
        {.type = "rewardedVideo", .status = "show_video_finished", .action = "playback_ended", .success = true,
         .analytics = "rewarded_finished"},
        {.type = "rewardedVideo", .status = "show_video_error", .action = "playback_ended", .success = false,
         .analytics = "rewarded_error"},
        {.type = "rewardedVideo", .status = "show_video_aborted", .action = "playback_ended", .success = false,
         .analytics = "rewarded_aborted"},
        {.type = "rewardedVideo", .status = "show_video_started", .action = "displayed",
         .analytics = "rewarded_displayed"},
        {.type = "rewardedVideo", .status = "left_app", .analytics = "rewarded_clicked"},
    };
    return rows;
}

// The store is tested before the Android switch. With needs_native set and nativeBuild unset,
// "itunes" gives None, while "windows" still gives its own carrier, as the native test does not
// apply there.
Carrier carrier_for(const CarrierRule& rule) {
    const std::string store = game::setting().targetPlatform.value_or("");
    const bool native = !rule.needs_native || game::setting().nativeBuild.value_or(false);
    if (store == "itunes") return native ? rule.itunes : Carrier::None;
    if (store == "windows") return rule.windows;
    if (lib_ads_utils::get().use_android_plugins) return native ? rule.android : Carrier::None;
    return rule.elsewhere;
}

Adapter::Adapter(engine::Engine& engine, const Profile& profile)
    : Provider(offered(profile)), engine_(engine), profile_(profile), tag_("LIB_ADS_" + upper(profile.key)) {
    if (profile_.base)
        for (const EventRow& r : base_events()) rows_[{r.type, r.status}] = r;
    // The order of the three passes matters: base rows go in, unmapped ones come out, then the
    // profile's own rows are added. A profile can so drop a whole type with "*" and still put back
    // one status of it.
    for (const auto& [type, status] : profile_.unmapped) {
        // erase returns the next element, so the iterator moves on by itself just when nothing was
        // erased.
        for (auto it = rows_.begin(); it != rows_.end();) {
            if (it->first.first == type && (status == "*" || it->first.second == status)) it = rows_.erase(it);
            else ++it;
        }
    }
    for (const EventRow& r : profile_.events) rows_[{r.type, r.status}] = r;

    carrier_ = carrier_for(profile_.carrier);
    auto& registry = engine_.service<plugins::Registry>();
    switch (carrier_) {
        case Carrier::Plugin:
            // The plug-in is found by the profile's key behind a common prefix, so the key must
            // match the registered name exactly.
            plugin_ = registry.require<plugins::AdNetwork>(std::string(plugins::AdNetwork::kPrefix) + profile_.key);
            if (!plugin_) debug("no plug-in for this build");
            break;
        case Carrier::KestroLib:
            // Kept in the globals, not in the adapter, so adapters on this carrier share one
            // library; native_lib fetches it from there.
            game::G().kestroLib = registry.require<plugins::KestroLib>(plugins::KestroLib::kName);
            break;
        case Carrier::KestroWin:
            game::G().kestroLib = registry.require<plugins::KestroLib>(plugins::KestroLib::kWindowsName);
            break;
        case Carrier::Binding:
            binding_ = registry.require<plugins::AppodealBinding>(plugins::AppodealBinding::kName);
            break;
        case Carrier::None:
            break;
    }
    // Sent once, while the adapter is built and so before init makes any call.
    if (plugin_ && profile_.debug_mode && plugin_->offers("SetDebugMode"))
        plugin_->call("SetDebugMode", json::array({game::setting().debug.value_or(false)}));
    if (profile_.test_devices) test_devices_ = lib_ads_utils::get().get_test_devices();
}

// Its timers, its listener and the callbacks handed to its carrier end with its owner.
Adapter::~Adapter() = default;

// A name holds one timer at most: starting it again cancels the one still pending.
void Adapter::start_timer(const std::string& name, int64_t ms, std::function<void(Adapter&)> fn) {
    cancel_timer(name);
    timers_[name] = owner_.timer(
        ms,
        [this, name, fn = std::move(fn)](const engine::TimerEvent&) {
            // The entry goes before fn runs, so fn may start a timer of the same name and have it
            // kept.
            timers_.erase(name);
            fn(*this);
        },
        1, tag_ + ":" + name);
}

// Returns false when no such timer is pending, which includes one that has already fired.
bool Adapter::cancel_timer(const std::string& name) {
    auto it = timers_.find(name);
    if (it == timers_.end()) return false;
    engine_.timers().cancel(it->second);
    timers_.erase(it);
    return true;
}

// A plug-in or binding rules the shared library out, even if another adapter has put one in the
// globals.
plugins::KestroLib* Adapter::native_lib() const {
    if (plugin_ || binding_ || profile_.native.empty() || !game::has_globals()) return nullptr;
    return game::G().kestroLib;
}

void Adapter::debug(const std::string& text) { game::debug(tag_, text); }

void Adapter::log(const std::string& action) {
    lib_ads_utils::get().log({{"category", "ads_" + profile_.key}, {"action", action}});
}

// An empty field list passes for any record, even one that is not an object. A null field counts
// as missing.
bool Adapter::has(const json& record, const std::vector<std::string>& fields) {
    for (const auto& f : fields)
        if (!record.is_object() || !record.contains(f) || record[f].is_null()) return false;
    return true;
}

// The empty name for an unknown type makes dispatch drop the event.
std::string Adapter::event_name(const std::string& type) {
    if (type == "interstitial") return "interstitial_event";
    if (type == "banner") return "banner_event";
    if (type == "rewardedVideo") return "video_event";
    if (type == "panelView") return "panel_event";
    return {};
}

// If a profile lists an Op twice, the first step wins. The pointer leads into the profile's own
// list.
const Step* Adapter::step(Op op) const {
    for (const Step& s : profile_.steps)
        if (s.op == op) return &s;
    return nullptr;
}

// Can be called again until it succeeds; after that it does nothing but write the debug line. A
// call that lacks ids may still log "init" when log_needs_ids is off.
void Adapter::init(const json& params) {
    debug("init");
    if (initialized) return;
    const Init& in = profile_.init;
    const bool ids = has(params, in.ids);
    if (!in.log_needs_ids || ids) log("init");
    // FirstCall needs nothing, Ids needs the ids, and the remaining case needs both the ids and a
    // carrier. When this fails, `initialized` stays false and a later call with the ids can still
    // go through.
    const bool go = in.initialized_by == Init::By::FirstCall ||
                    (ids && (in.initialized_by == Init::By::Ids || has_carrier()));
    if (!go) return;
    initialized = true;
    // Listening starts before any route is called, so an answer given during those calls is heard.
    if (in.listen && (!in.listen_needs_carrier || has_carrier())) listen();
    if (in.first) in.first(*this, params);
    // Under FirstCall the adapter may be initialized without ids: it listens and runs `first`, but
    // the routes and the hook are skipped, and later calls no longer reach them.
    if (!ids) return;
    for (const Route& r : in.routes) call(r, empty_object(), params);
    if (in.hook) in.hook(*this, params);
}

void Adapter::listen() {
    // Removing the old listener first keeps one answer from being handled twice.
    if (listener_) engine_.events().remove(listener_);
    listener_ = owner_.listen(profile_.event, [this](const engine::Event& ev) {
        on_adsRequest(ev.data);
        return false;
    });
}

// For carriers that take a callback instead of sending an engine event; both ways end in
// on_adsRequest.
std::function<void(const json&)> Adapter::listener() {
    return owner_.bind([this](const json& event) { on_adsRequest(event); });
}

// A binding has no calls by route; its profile works through functions such as Step::run and the
// init hook.
bool Adapter::callable(const Route& route) const {
    if (plugin_) return !route.plugin.method.empty() && plugin_->offers(route.plugin.method);
    if (binding_) return false;
    return native_lib() && !route.native.method.empty() && !profile_.native.empty();
}

// Gives null when the route cannot be called, and the callback is then never run. Arguments are
// worked out here, at the moment of the call, so they carry the current settings.
json Adapter::call(const Route& route, const json& hook, const json& params, std::function<void(bool)> callback) {
    if (!callable(route)) return nullptr;
    const Ctx ctx{*this, hook, params};
    plugins::AdCallback cb;
    if (callback) cb = owner_.bind(std::move(callback));
    if (plugin_) return plugin_->call(route.plugin.method, eval(route.plugin.args, ctx), std::move(cb));
    return native_lib()->call(profile_.native, route.native.method, eval(route.native.args, ctx), std::move(cb));
}

// Takes one operation through its step: required fields, analytics, the `before` function, the
// carrier, then proceed. Each test that fails ends it quietly, with at most a debug line.
void Adapter::run(Op op, const json& hook) {
    const Step* s = step(op);
    if (!s) return;
    debug(op_name(op));
    if (!has(hook, s->needs)) return;
    // A step with its own function takes over from here and must do its own logging.
    if (s->run) return s->run(*this, hook);
    if (!s->action.empty()) log(s->action);
    if (s->before) s->before(*this, hook);
    // Tested after the log and `before`, so a request that lacks these fields is still counted and
    // prepared though no call is made.
    if (!has(hook, s->call_needs)) return;
    if (!has_carrier()) {
        if (!s->missing_line.empty()) debug(s->missing_line);
        return;
    }
    proceed(*s, hook);
}

// Readiness is settled first, then the optional check route, and just a yes from both leads to
// finish. Ready::OwnFlag reads the flag directly; a value other than that or Always goes through
// the full readiness step, with its debug lines.
void Adapter::proceed(const Step& s, const json& hook) {
    const bool ready = s.ready == Ready::Always || (s.ready == Ready::OwnFlag ? rewarded_video_preloaded
                                                                               : is_rewarded_video_ready(hook));
    if (!ready) {
        if (!s.not_ready.empty())
            debug(s.not_ready + (s.not_ready_field.empty() ? "" : masked(hook.value(s.not_ready_field, json()))));
        return;
    }
    // A check this carrier cannot answer is passed over, not taken as a no.
    if (!callable(s.check)) return finish(s, hook);
    if (s.check_async) {
        // The answer may come after this function has returned, so the hook is captured by copy
        // and the step by pointer to the profile's entry.
        const Step* sp = &s;
        call(s.check, hook, empty_object(), [this, sp, hook](bool answer) {
            if (!sp->check_line.empty()) debug(sp->check_line + yes_no(answer));
            if (answer) finish(*sp, hook);
        });
        return;
    }
    const bool answer = truthy(call(s.check, hook));
    if (!s.check_line.empty()) debug(s.check_line + yes_no(answer));
    if (answer) finish(s, hook);
}

void Adapter::finish(const Step& s, const json& hook) {
    // Cleared before the call, so a "loaded" answer arriving during it is not wiped out. It is
    // cleared even if the route turns out not to be callable.
    if (s.clears_flag) rewarded_video_preloaded = false;
    if (!callable(s.route)) {
        if (!s.missing_line.empty()) debug(s.missing_line);
        return;
    }
    call(s.route, hook);
}

// Without a readiness step the answer is false. Otherwise the step's own function comes first,
// then the flag, then the carrier; missing hook fields or a route that cannot be called mean not
// ready.
bool Adapter::is_rewarded_video_ready(const json& hook) {
    const Step* s = step(Op::IsRewardedVideoReady);
    if (!s) return false;
    debug("is_rewarded_video_ready");
    bool ready = false;
    if (s->answer) ready = s->answer(*this, hook);
    else if (s->ready == Ready::OwnFlag) ready = rewarded_video_preloaded;
    else ready = has(hook, s->needs) && has(hook, s->call_needs) && truthy(call(s->route, hook));
    debug(std::string("is_rewarded_video_ready: ") + yes_no(ready));
    return ready;
}

void Adapter::onSystemEvent(const engine::Event& event) {
    if (!profile_.system_events) return;
    // Data that is not an object gives the end iterator, so the type becomes an empty text.
    auto t = event.data.is_object() ? event.data.find("type") : event.data.end();
    const std::string type = t != event.data.end() && t->is_string() ? t->get<std::string>() : "";
    debug(type);
    if (auto h = profile_.system.find(type); h != profile_.system.end() && h->second) h->second(*this);
}

// The name and provider overwrite any such fields passed in. The carrier's raw answer travels
// along as "_event" when there is one.
void Adapter::dispatch(const std::string& type, json fields, const json* carrier_event) {
    const std::string name = event_name(type);
    if (name.empty()) return;
    fields["name"] = name;
    fields["provider"] = profile_.key;
    if (carrier_event) fields["_event"] = *carrier_event;
    engine_.events().dispatch(engine::Event(name, std::move(fields)));
}

// Gives listeners a preload result without a carrier's answer. It logs no analytics and leaves
// rewarded_video_preloaded as it is.
void Adapter::answer_preload(const std::string& type, bool success) {
    dispatch(type, {{"action", "preload"}, {"success", success}});
}

void Adapter::on_adsRequest(const json& event) {
    const std::string label = profile_.dump_label.empty() ? upper(profile_.key) + " ADS EVENT:" : profile_.dump_label;
    if (!profile_.dump_rule.empty()) debug(profile_.dump_rule);
    utils::print_r(event, label);
    if (!profile_.dump_rule.empty()) debug(profile_.dump_rule);

    // A carrier speaks {name, provider, type, status, info}; a binding {type, phase, data}. Plug-ins add
    // fields of their own and send info in other forms: what is known is read, the rest is left alone.
    if (!event.is_object()) {
        debug("ignored a carrier answer that is no record");
        return;
    }
    const char* status_key = carrier_ == Carrier::Binding ? "phase" : "status";
    auto text = [&event](const char* k) -> std::optional<std::string> {
        auto it = event.find(k);
        return it != event.end() && it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt;
    };
    // Tells a field of the wrong kind from an absent one: name and provider may be missing, but if
    // present must be text. Type and status must be there.
    auto malformed = [&event, &text](const char* k) { return event.contains(k) && !text(k); };
    if (malformed("name") || malformed("provider") || !text("type") || !text(status_key)) {
        debug("ignored a carrier answer without a text type and status");
        return;
    }
    std::optional<std::string> info = text("info");
    if (!info && event.contains("info") && !event["info"].is_null()) {
        // Info in another form is turned into its JSON text, so {"code":3} reaches listeners as a
        // string.
        info = event["info"].dump();
        debug("info: " + *info);
    }
    // With check_origin on, an answer that lacks its name or provider is dropped too, as an empty
    // optional equals no text.
    if (profile_.check_origin && (text("name") != profile_.event || text("provider") != profile_.key)) return;

    const std::string type = *text("type"), status = *text(status_key);
    auto row = rows_.find({type, status});
    if (row == rows_.end()) {
        // Tells an unknown type from a known type with an unmapped status, as the profile may have
        // a line of its own for the first.
        const bool known_type = std::any_of(rows_.begin(), rows_.end(), [&type](const auto& r) {
            return r.first.first == type;
        });
        if (!known_type && !profile_.other_type_line.empty()) debug(profile_.other_type_line);
        else debug("not handled: " + type + " " + status);
        return;
    }
    // With the base rows, "rewardedVideo" and "noads" log "rewarded_noads", set the flag to false
    // and dispatch "video_event" with action "preload" and success false.
    const EventRow& r = row->second;
    if (!r.analytics.empty()) log(r.analytics);
    // This tests whether the row sets the flag at all, not its value. It is done before the
    // dispatch, so listeners asking for readiness see the new state.
    if (r.flag) rewarded_video_preloaded = *r.flag;
    if (r.also) r.also(*this, event);
    if (!r.action) return;
    json fields = {{"action", *r.action}};
    if (r.success) fields["success"] = *r.success;
    if (r.info && info) fields["info"] = *info;
    if (r.data && event.contains("data")) fields["data"] = event["data"];
    dispatch(type, std::move(fields), &event);
}

// The profile is captured by reference and must outlive the factory.
lib_ads::ProviderFactory factory(const Profile& profile) {
    return [&profile](engine::Engine& e, const std::string&) -> std::shared_ptr<lib_ads::Provider> {
        return std::make_shared<Adapter>(e, profile);
    };
}

}  // namespace game::lib_ads_adapter
