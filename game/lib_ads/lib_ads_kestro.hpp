#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/event_bus.hpp"
#include "engine/core/owner.hpp"
#include "game/lib_ads/lib_ads_kestro_client.hpp"
#include "game/lib_ads/provider.hpp"

namespace engine {
class Engine;
}

// The provider of the maker's own house ads, key "kestro": full-screen interstitials only. It turns the
// house-ad client's "KestroAdsEvent" into the manager's "interstitial_event", and announces each init as
// "lib_ads_event" {action "initialize", provider, success, ADID, AAID, AppId, info}.
namespace game::lib_ads_kestro {

class LibAdsKestro : public lib_ads::Provider, public std::enable_shared_from_this<LibAdsKestro> {
public:
    // Fixes the run's house-ad values: the advertising id as it stands now, its ciphered forms, the image
    // suffix and the visible area.
    explicit LibAdsKestro(engine::Engine& e);
    ~LibAdsKestro() override;

    // Makes "xpcache/", then once per run: the installed apps, the status listener, the referrer report.
    void init(const nlohmann::json& init_params) override;
    // Needs the hook's pid; answered by "interstitial_event" "preload".
    void load_interstitial(const nlohmann::json& hook) override;
    // Only while a creative is ready; answered by "displayed", then ("clicked") and "closed".
    void show_interstitial(const nlohmann::json& hook) override;
    void onSystemEvent(const engine::Event& event) override;
    void on_adsRequest(const engine::Event& event);

    bool initialized = false;
    // Made by the first load with a pid and kept for the run.
    std::shared_ptr<lib_ads_kestro_client::Interstitial> interstitial;
    const lib_ads_kestro_client::Common& common() const { return *common_; }

private:
    void dispatch(nlohmann::json data);
    engine::Engine& engine_;
    std::shared_ptr<lib_ads_kestro_client::Common> common_;
    engine::ListenerId listener_ = 0;
    engine::Owner owner_;  // the status listener ends with it
};

std::shared_ptr<lib_ads::Provider> make(engine::Engine& e, const std::string& key);

}  // namespace game::lib_ads_kestro
