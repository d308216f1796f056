#include "game/lib_ads/lib_ads_kestro.hpp"

#include <filesystem>
#include <system_error>

#include "engine/core/engine.hpp"
#include "engine/util/json.hpp"
#include "engine/util/printable.hpp"
#include "game/framework/globals.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"

namespace game::lib_ads_kestro {

using nlohmann::json;
using lib_ads::Op;

namespace {

constexpr const char* kTag = "LIB_ADS_KESTRO";

void say(const std::string& text) { game::debug(kTag, text); }

void report(const char* action) { lib_ads_utils::get().log({{"category", "ads_kestro"}, {"action", action}}); }

std::string text_of(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return engine::dump_json(v);
}

// A record's field, null when the record is not an object or lacks it.
json field(const json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? json() : *it;
}

bool folder_ok(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

LibAdsKestro::LibAdsKestro(engine::Engine& e)
    : Provider({Op::Init, Op::LoadInterstitial, Op::ShowInterstitial, Op::OnSystemEvent}),
      engine_(e),
      common_(lib_ads_kestro_client::make_common(e, lib_ads_utils::get().ADID)),
      owner_(e) {
    owner_.hold(*this);
}

LibAdsKestro::~LibAdsKestro() = default;

void LibAdsKestro::init(const json& init_params) {
    std::string info;
    if (initialized) {
        info = "Already inititalized";
    } else {
        report("init");
        const auto& documents = engine_.dirs().documents;
        const auto cache = documents / lib_ads_kestro_client::kCacheFolder;
        if (!folder_ok(documents)) info = "Documents directory error";
        std::error_code ec;
        std::filesystem::create_directories(cache, ec);
        if (!folder_ok(cache)) {
            info = "Cache directory error";
        } else {
            initialized = true;
            common_->ia = lib_ads_kestro_client::get_packages_string();
            if (listener_) engine_.events().remove(listener_);
            listener_ = owner_.listen("KestroAdsEvent", [this](const engine::Event& ev) {
                on_adsRequest(ev);
                return false;
            });
            lib_ads_kestro_client::check_referrer(common_);
        }
    }
    if (!info.empty()) say("init: " + info);
    engine_.events().dispatch(engine::Event("lib_ads_event", {{"name", "lib_ads_event"},
                                                              {"action", "initialize"},
                                                              {"provider", "kestro"},
                                                              {"success", initialized},
                                                              {"ADID", common_->adid},
                                                              {"AAID", common_->aaid},
                                                              {"AppId", text_of(field(init_params, "pid"))},
                                                              {"info", info}}));
}

void LibAdsKestro::dispatch(json data) {
    data["name"] = "interstitial_event";
    data["provider"] = "kestro";
    engine_.events().dispatch(engine::Event("interstitial_event", std::move(data)));
}

void LibAdsKestro::load_interstitial(const json& hook) {
    if (!initialized) return dispatch({{"action", "preload"}, {"success", false}, {"info", "not initialized"}});
    const auto pid = hook.is_object() ? hook.find("pid") : hook.end();
    if (pid == hook.end() || pid->is_null()) return say("load_interstitial: no pid");
    report("interstitial_load");
    if (!interstitial)
        interstitial = lib_ads_kestro_client::new_interstitial({.app_id = text_of(*pid), .common = common_});
    if (interstitial->is_ready())
        return dispatch({{"action", "preload"}, {"success", true}, {"info", "already loaded"}});
    interstitial->load_creative(hook);
}

void LibAdsKestro::show_interstitial(const json&) {
    if (!interstitial || !interstitial->is_ready()) return say("show_interstitial: nothing ready");
    report("interstitial_show");
    interstitial->show_creative();
}

void LibAdsKestro::onSystemEvent(const engine::Event& event) {
    say("system event " + engine::printable(text_of(field(event.data, "type"))));
}

void LibAdsKestro::on_adsRequest(const engine::Event& event) {
    const json& d = event.data;
    if (field(d, "name") != "KestroAdsEvent" || field(d, "provider") != "kestro" || field(d, "type") != "interstitial")
        return;
    const std::string status = text_of(field(d, "status"));
    json out = {{"_event", d}};
    if (status == "loaded") {
        report("interstitial_loaded");
        out["action"] = "preload";
        out["success"] = true;
    } else if (status == "noads") {
        report("interstitial_noads");
        out["action"] = "preload";
        out["success"] = false;
        out["info"] = field(d, "info");
    } else if (status == "displayed" || status == "clicked" || status == "closed") {
        report(status == "displayed" ? "interstitial_displayed" : status == "clicked" ? "interstitial_clicked"
                                                                                       : "interstitial_closed");
        out["action"] = status;
    } else {
        return say("status " + engine::printable(status) + ": no answer");
    }
    dispatch(std::move(out));
}

std::shared_ptr<lib_ads::Provider> make(engine::Engine& e, const std::string&) {
    return std::make_shared<LibAdsKestro>(e);
}

}  // namespace game::lib_ads_kestro
