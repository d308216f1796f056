#include "game/lib_ads/lib_ads_kestro_client.hpp"

#include <filesystem>
#include <strings.h>
#include <system_error>

#include "engine/core/engine.hpp"
#include "engine/crypto/cipher.hpp"
#include "engine/input/screen.hpp"
#include "engine/net/http.hpp"
#include "engine/render/resources.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json.hpp"
#include "engine/util/printable.hpp"
#include "engine/util/url_encode.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/load_save.hpp"
#include "game/framework/utils.hpp"
#include "game/lib_ads/lib_ads_kestro_view.hpp"
#include "game/lib_ads/json_number.hpp"
#include "plugins/kestro_lib.hpp"
#include "plugins/registry.hpp"

namespace game::lib_ads_kestro_client {

using nlohmann::json;

namespace {

constexpr const char* kTag = "LIB_ADS_KESTRO";

void say(const std::string& text) { game::debug(kTag, text); }

bool status_ok(int status) { return status == 200 || status == 304; }

// Present and neither null nor false.
bool truthy(const json& record, const char* key) {
    if (!record.is_object()) return false;
    auto it = record.find(key);
    return it != record.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
}

std::string text_of(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "nil";
    if (v.is_number_float()) return engine::query_number(v.get<double>());
    if (v.is_number()) return v.dump();
    return engine::dump_json(v);
}

std::string header(const engine::HttpResponse& r, const char* name) {
    for (const auto& [k, v] : r.headers)
        if (strcasecmp(k.c_str(), name) == 0) return v;
    return {};
}

// The address for a debug line: the advertising token, the installed apps and the enciphered sku are
// tracking data, so their values never reach the log.
std::string loggable(const std::string& url) {
    const size_t mark = url.find('?');
    if (mark == std::string::npos) return engine::printable(url);
    std::string out = url.substr(0, mark + 1);
    size_t pos = mark + 1;
    while (pos <= url.size()) {
        size_t amp = url.find('&', pos);
        if (amp == std::string::npos) amp = url.size();
        const std::string pair = url.substr(pos, amp - pos);
        const std::string key = pair.substr(0, pair.find('='));
        if (pos > mark + 1) out += '&';
        out += key == "aaid" || key == "ia" || key == "asku" ? key + "=(hidden)" : pair;
        pos = amp + 1;
    }
    return engine::printable(out);
}

std::string cache_name(const std::string& file) { return std::string(kCacheFolder) + "/" + file; }

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string common_query(engine::Engine& e, const Common& c, const std::string& app_id) {
    const auto& sys = e.system();
    std::string q =
        "?o=" + engine::url_encode(game::setting().orientation.value_or("portrait")) +
        "&s=" + engine::url_encode(game::setting().targetPlatform.value_or("")) +
        "&aaid=" + engine::url_encode(c.aaid) + "&w=" + engine::query_number(c.W) + "&h=" + engine::query_number(c.H) +
        "&a=" + engine::url_encode(app_id) + "&q=" + engine::url_encode(c.suffix) +
        "&app_version=" + engine::url_encode(game::setting().app_version.value_or("")) +
        "&app_version_string=" + engine::url_encode(sys.app_version_string) + "&build=" + engine::url_encode(sys.build);
    if (sys.platform == "android") q += "&api=" + std::to_string(sys.api_level);
    return q;
}

// For the run: whether a creative is up.
struct KeyBlock {
    explicit KeyBlock(engine::Engine&) {}
    bool on = false;
};

}  // namespace

bool keys_blocked(engine::Engine& e) { return e.service<KeyBlock>().on; }
void block_keys(engine::Engine& e, bool on) { e.service<KeyBlock>().on = on; }

std::string cipher(std::string_view text, std::string_view key) {
    auto out = engine::aes256cbc_encrypt_base64(text, key);
    if (!out) say("cipher failed");
    return out.value_or("");
}

std::shared_ptr<Common> make_common(engine::Engine& e, std::string adid) {
    auto c = std::make_shared<Common>();
    c->adid = adid.empty() ? game::setting().kestro_xp_placeholder_id.value_or(kPlaceholderId) : std::move(adid);
    c->network_mode = game::setting().network_mode.value_or("https://");
    c->service_address = c->network_mode + game::setting().kestro_xp_host.value_or(kHost) + kPath;
    c->aaid = cipher(c->adid, c->adid);
    c->referrer = cipher(c->adid + game::setting().sku.value_or(""), c->adid);
    c->suffix = utils::getSuffix().suffix;
    c->W = e.screen().actualContentWidth;
    c->H = e.screen().actualContentHeight;
    return c;
}

Interstitial::Interstitial(engine::Engine& e, Options o)
    : app_id(o.app_id),
      request_url(o.common->service_address + common_query(e, *o.common, o.app_id)),
      engine_(e),
      common_(std::move(o.common)),
      timeout_ms_(o.timeout_ms),
      owner_(e) {
    owner_.hold(*this);
}

Interstitial::~Interstitial() {
    if (download_request) engine_.http().cancel(*download_request);
}

std::shared_ptr<Interstitial> new_interstitial(Options o) {
    if (!o.common) return nullptr;
    return std::make_shared<Interstitial>(game::G().engine, std::move(o));
}

void Interstitial::cancel_request() {
    if (download_request) engine_.http().cancel(*download_request);
    download_request.reset();
}

void Interstitial::get(const std::string& url, Step on_done) {
    download_request =
        engine_.http().request({.url = url, .timeout_ms = timeout_ms_, .max_body_bytes = kMaxDocumentBytes},
                               owner_.bind([this, on_done, url](const engine::HttpResponse& r) {
                                   if (download_request != r.id) return;
                                   download_request.reset();
                                   (this->*on_done)(r, url);
                               }));
}

void Interstitial::load_creative(const json& hook) {
    cancel_request();
    _is_ready = false;
    request_id = nullptr;
    sku.reset();
    download_queue.clear();
    std::string url = request_url;
    if (!common_->ia.empty()) url += "&ia=" + engine::url_encode(common_->ia);
    if (hook.is_object())
        if (auto p = hook.find("url_params"); p != hook.end() && p->is_string()) url += engine::encode_query_pairs(p->get<std::string>());
    say("creative request " + loggable(url));
    get(url, &Interstitial::on_creative);
}

void Interstitial::on_creative(const engine::HttpResponse& r, const std::string& url) {
    if (r.is_error) return fail({{"info", r.error}});
    if (!status_ok(r.status)) return fail({{"info", "creative status: " + std::to_string(r.status)}, {"url", url}});
    auto doc = engine::parse_json(r.body);
    if (!doc || !truthy(*doc, "success")) {
        json extra = {{"info", "Creative request failed"}};
        if (doc && doc->is_object() && doc->contains("info")) extra["details"] = (*doc)["info"];
        return fail(extra);
    }
    creative_data = doc->value("assets", json());
    request_id = doc->value("request_id", json());
    if (creative_data.is_object())
        if (auto s = creative_data.find("sku"); s != creative_data.end() && !s->is_null()) sku = text_of(*s);
    template_step();
}

std::string Interstitial::template_name() const {
    if (!creative_data.is_object()) return {};
    auto t = creative_data.find("template");
    if (t == creative_data.end() || !t->is_string()) return {};
    std::string name = t->get<std::string>();
    return engine::is_plain_name(name) ? name : std::string();
}

void Interstitial::template_step() {
    const std::string name = template_name();
    if (name.empty()) {
        say("refused or missing template name");
        return fail({{"info", "Error: template failed"}});
    }
    if (auto cached = utils::loadTable(cache_name(name)); cached && cached->is_object()) {
        auto version = lib_ads::as_number(cached->value("version", json()));
        auto wanted = lib_ads::as_number(creative_data.value("tpl_version", json()));
        if (version && wanted && *wanted <= *version) return image_step();
    }
    get(request_url + "&tpl=" + engine::url_encode(name), &Interstitial::on_template);
}

void Interstitial::on_template(const engine::HttpResponse& r, const std::string& url) {
    if (r.is_error) return fail({{"info", r.error}});
    if (!status_ok(r.status)) return fail({{"info", "template status: " + std::to_string(r.status)}, {"url", url}});
    auto doc = engine::parse_json(r.body);
    if (!doc || !truthy(*doc, "success") || !(*doc)["template"].is_object()) {
        json extra = {{"info", "Error: layout template failed"}};
        if (doc && doc->is_object() && doc->contains("info")) extra["details"] = (*doc)["info"];
        return fail(extra);
    }
    if (!utils::saveTable((*doc)["template"], cache_name(template_name()))) say("cannot write the template to the cache");
    image_step();
}

void Interstitial::image_step() {
    const json assets = creative_data.value("assets", json());
    if (!assets.is_object()) return fail({{"info", "Error: missing assets data"}});
    download_queue.clear();
    for (const auto& [key, value] : assets.items()) {
        const std::string address = value.is_string() ? value.get<std::string>() : text_of(value);
        const size_t slash = address.rfind('/');
        std::string filename = slash == std::string::npos ? address : address.substr(slash + 1);
        if (!value.is_string() || !engine::is_plain_name(filename)) {
            say("refused image address " + engine::printable(address));
            download_queue.clear();
            return fail({{"info", "Error: bad asset data" + address}});
        }
        std::string url = address;
        if (!common_->suffix.empty()) {
            replace_all(filename, ".png", common_->suffix + ".png");
            replace_all(url, ".png", common_->suffix + ".png");
        }
        if (utils::fileExists(cache_name(filename))) continue;
        download_queue.push_back({filename, url});
    }
    download_next();
}

void Interstitial::download_next() {
    if (download_queue.empty()) {
        _is_ready = true;
        return notify("loaded");
    }
    const QueuedImage& next = download_queue.front();
    auto path = engine::join_plain(engine_.dirs().documents / kCacheFolder, next.filename);
    if (!path) return fail({{"info", "Error: bad asset data" + next.url}});
    const std::string url = common_->network_mode + next.url;
    say("image " + engine::printable(url));
    download_request =
        engine_.http().download({.url = url, .timeout_ms = timeout_ms_, .max_body_bytes = kMaxImageBytes}, *path,
                                owner_.bind([this, url](const engine::HttpResponse& r) {
                                    if (download_request != r.id) return;
                                    download_request.reset();
                                    on_image(r, url);
                                }),
                                [](const std::filesystem::path& file) { return engine::refuse_picture(file); });
}

void Interstitial::on_image(const engine::HttpResponse& r, const std::string& url) {
    if (r.is_error) return fail({{"info", r.error}});
    if (!status_ok(r.status)) return fail({{"info", "asset status: " + std::to_string(r.status)}, {"url", url}});
    // "Not modified" is only good news when there is a cached copy to keep using.
    if (r.status == 304) {
        if (!utils::fileExists(cache_name(download_queue.front().filename)))
            return fail({{"info", "asset status: 304 without a cached copy"}, {"url", url}});
        download_queue.erase(download_queue.begin());
        return download_next();
    }
    const std::string type = header(r, "Content-Type");
    if (type != "image/png") {
        if (auto path = engine::join_plain(engine_.dirs().documents / kCacheFolder, download_queue.front().filename)) {
            std::error_code ec;
            std::filesystem::remove(*path, ec);
        }
        return fail({{"info", "asset content_type error: " + type}, {"url", url}});
    }
    download_queue.erase(download_queue.begin());
    download_next();
}

void Interstitial::fail(const json& extra) {
    _is_ready = false;
    download_queue.clear();
    say("no ad: " + engine::printable(extra.value("info", std::string())));
    notify("noads", extra);
}

void Interstitial::notify(const std::string& status, const json& extra) {
    // A listener may let this interstitial go; it stays for the statistics that follow.
    auto keep = shared_from_this();
    json data = {{"name", "KestroAdsEvent"}, {"type", "interstitial"}, {"provider", "kestro"},
                 {"status", status},         {"request_id", request_id}};
    for (const auto& [k, v] : extra.items()) data[k] = v;
    engine_.events().dispatch(engine::Event("KestroAdsEvent", std::move(data)));
    notify_ad_server(status);
}

void Interstitial::notify_ad_server(const std::string& status) {
    if (status != "loaded" && status != "displayed" && status != "clicked" && status != "installed") return;
    std::string url =
        request_url + "&cn=" + engine::url_encode(status) + "&rid=" + engine::url_encode(text_of(request_id));
    if (status == "clicked" && sku && !sku->empty())
        url += "&asku=" + engine::url_encode(cipher(common_->adid + *sku, common_->adid));
    engine_.http().request({.url = url, .timeout_ms = timeout_ms_, .max_body_bytes = kMaxReportBytes},
                           [](const engine::HttpResponse&) {});
}

void Interstitial::show_creative() {
    _is_ready = false;
    if (view) {
        view->destroy();
        view.reset();
        block_keys(engine_, false);
    }
    const std::string name = template_name();
    std::optional<json> tpl;
    if (!name.empty() && utils::fileExists(cache_name(name))) tpl = utils::loadTable(cache_name(name));
    if (!tpl) return notify("display_error", {{"info", "Creative data error"}});
    auto made = lib_ads_kestro_view::new_creative_view(creative_data, *tpl);
    if (!made) return notify("display_error", {{"info", "Creative creation error"}});
    view = made;
    block_keys(engine_, true);
    view->on_close = owner_.bind([this](bool action) { on_view_closed(action); });
    view->obj->x = engine::kContentWidth / 2;
    view->obj->y = engine::kContentHeight / 2;
    engine_.overlay()->insert(view->obj);
    notify("displayed");
    creative_data = nullptr;
}

void Interstitial::on_view_closed(bool action) {
    block_keys(engine_, false);
    if (action) notify("clicked");
    notify("closed");
    view.reset();
}

void check_referrer(const std::shared_ptr<const Common>& common) {
    if (!common) return;
    if (auto marker = utils::loadTable(kReferrerFile); marker && marker->is_object()) {
        auto checked = marker->find("checked");
        if (checked != marker->end() && checked->is_boolean() && checked->get<bool>()) return;
    }
    const std::string url = common->service_address + "?ref=ref&asku=" + engine::url_encode(common->referrer);
    std::weak_ptr<const Common> weak = common;
    game::G().engine.http().request(
        {.url = url, .max_body_bytes = kMaxReportBytes}, [weak](const engine::HttpResponse& r) {
            if (weak.expired() || !game::has_globals()) return;
            auto doc = r.is_error || !status_ok(r.status) ? std::nullopt : engine::parse_json(r.body);
            if (!doc || !truthy(*doc, "success")) return say("referrer report not accepted; asked again next run");
            if (!utils::saveTable({{"checked", true}}, kReferrerFile))
                say("cannot write " + std::string(kReferrerFile));
        });
}

std::string get_packages_string() {
    if (!game::setting().nativeBuild.value_or(false)) return {};
    auto* lib = game::G().engine.service<plugins::Registry>().require<plugins::KestroLib>(plugins::KestroLib::kName);
    auto packages = lib ? lib->Packages("get") : std::nullopt;
    if (!packages) return {};
    std::string out;
    for (std::string id : load_save::split(*packages, ";")) {
        replace_all(id, "com.kestro.", "k.");
        replace_all(id, "si.vardon.apps.", "q.");
        if (out.size() + id.size() + 1 > kMaxInstalledLength) break;
        out += id + ";";
    }
    return out;
}

}  // namespace game::lib_ads_kestro_client
