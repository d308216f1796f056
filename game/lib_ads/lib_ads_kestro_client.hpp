#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/owner.hpp"

namespace engine {
class Engine;
struct HttpResponse;
}

namespace game::lib_ads_kestro_view {
class CreativeView;
}

// The client of the maker's house-ad service: one script asked for a creative (which game, which
// template, which images), the template and images cached in "xpcache/", the creative shown through the
// creative view, and the service told when it was loaded, displayed and clicked. Outcomes go out as the
// bus event "KestroAdsEvent" {name, type "interstitial", provider "kestro", status, request_id, info?,
// url?, details?} with status loaded, noads, displayed, clicked, closed or display_error.
namespace game::lib_ads_kestro_client {

// The maker's house-ad host unless the setting `kestro_xp_host` names another.
inline constexpr const char* kHost = "xp.kestro.example";
inline constexpr const char* kPath = "/kestro_xp.php";
inline constexpr const char* kCacheFolder = "xpcache";
inline constexpr const char* kReferrerFile = "lak_ref.json";
// Stands for the advertising id while the device has none; the setting `kestro_xp_placeholder_id`
// may name another, which the service must know as well.
inline constexpr const char* kPlaceholderId = "9b1e4c2a-5d7f-4e03-a6b8-2c4d6e8f0a1b";
inline constexpr size_t kMaxInstalledLength = 1250;
// Answers past these are refused: a creative or a template is a few kilobytes of JSON (its parse far below a
// frame), an image a full-screen picture at twice the screen, a report's answer a word.
inline constexpr size_t kMaxDocumentBytes = 256 * 1024;
inline constexpr size_t kMaxImageBytes = 4 * 1024 * 1024;
inline constexpr size_t kMaxReportBytes = 16 * 1024;

// While a creative covers the screen the key handler leaves keys alone, so back cannot reach the scene
// beneath it.
bool keys_blocked(engine::Engine& e);
void block_keys(engine::Engine& e, bool on);

// What a run fixes once, when the house-ad provider is first made. The advertising id is the cipher's
// key and is never printed.
struct Common {
    std::string network_mode;     // "https://" or "http://"
    std::string service_address;  // network_mode + host + path
    std::string adid;
    std::string aaid;      // the id enciphered with itself, Base64
    std::string referrer;  // the id and the game's sku enciphered with the id, Base64
    std::string suffix;    // "" or "-hd"
    double W = 320, H = 480;  // the visible area, units
    std::string ia;        // installed apps, set by the provider's init
};
std::shared_ptr<Common> make_common(engine::Engine& e, std::string adid);

// AES-256-CBC of text under the key text, as standard padded Base64; empty when the cipher fails.
std::string cipher(std::string_view text, std::string_view key);

struct Options {
    std::string app_id;                    // the hook's pid: the game's id at the house-ad service
    std::shared_ptr<const Common> common;
    int timeout_ms = 30000;                // per request or image
};

// One creative at a time: idle -> loading (creative, template when needed, images one by one) -> ready
// -> showing -> idle when the view closes. A new load cancels the request under way.
class Interstitial : public std::enable_shared_from_this<Interstitial> {
public:
    Interstitial(engine::Engine& e, Options o);
    ~Interstitial();
    Interstitial(const Interstitial&) = delete;
    Interstitial& operator=(const Interstitial&) = delete;

    struct QueuedImage {
        std::string filename, url;
    };

    const std::string app_id;
    // The service address with the common query, fixed when the object is made.
    const std::string request_url;
    bool _is_ready = false;
    std::optional<uint64_t> download_request;
    std::vector<QueuedImage> download_queue;
    nlohmann::json creative_data;  // null once shown
    nlohmann::json request_id;     // null when the answer carried none
    std::optional<std::string> sku;
    std::shared_ptr<lib_ads_kestro_view::CreativeView> view;

    // Ends with "loaded" or "noads". The hook's url_params text joins the creative request as it stands.
    void load_creative(const nlohmann::json& hook);
    // Only while ready: "displayed", later ("clicked") and "closed"; or "display_error".
    void show_creative();
    bool is_ready() const { return _is_ready; }
    void notify(const std::string& status, const nlohmann::json& extra = nlohmann::json::object());
    // Statistics for loaded, displayed, clicked and installed; the answer is not read.
    void notify_ad_server(const std::string& status);
    void cancel_request();

private:
    using Step = void (Interstitial::*)(const engine::HttpResponse&, const std::string& url);
    void get(const std::string& url, Step on_done);
    void on_creative(const engine::HttpResponse& r, const std::string& url);
    void template_step();
    void on_template(const engine::HttpResponse& r, const std::string& url);
    void image_step();
    void download_next();
    void on_image(const engine::HttpResponse& r, const std::string& url);
    void fail(const nlohmann::json& extra);
    void on_view_closed(bool action);
    std::string template_name() const;

    engine::Engine& engine_;
    std::shared_ptr<const Common> common_;
    int timeout_ms_;
    engine::Owner owner_;  // the answers to its requests and the view's close end with it
};

std::shared_ptr<Interstitial> new_interstitial(Options o);

// The one-time report of this game's first start on the device; made again at the next run until the
// service accepts it.
void check_referrer(const std::shared_ptr<const Common>& common);
// The installed package ids from the maker's native library, shortened and joined by ";", at most
// kMaxInstalledLength characters; empty without the library.
std::string get_packages_string();

}  // namespace game::lib_ads_kestro_client
