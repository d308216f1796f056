#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::lib_ads_utils {

// What the ad manager, the house ads and the network adapters share: the analytics front of ad steps,
// the store's test devices, the saved advertising id and the consent flags. Made on first use in a run
// (get()); its fields are fixed then, except ADID and gdpr_request.
class LibAdsUtils {
public:
    LibAdsUtils();

    // Store name -> device ids (32 hexadecimal digits each).
    const std::map<std::string, std::vector<std::string>> TEST_DEVICES;
    const std::string ADID_FILENAME = "adid.json";
    // Empty until load_adid or save_adid gives one.
    std::string ADID;
    // The Android stores reach the networks through their native plug-ins.
    const bool use_android_plugins;
    // Overwritten by the ad manager at each reading of its settings document.
    bool gdpr_request;
    bool gdpr_consent = false;

    // One ad step to analytics: {category, action, label?}; nothing without both category and action.
    void log(const nlohmann::json& params);
    // The build's store when none is given; "amazon" shares the "play" list; other stores have none.
    std::optional<std::vector<std::string>> get_test_devices(std::optional<std::string> store = std::nullopt) const;
    // The saved id (possibly empty when the file holds none), or nothing when no file can be read.
    std::optional<std::string> load_adid();
    // Nothing happens without an id; uuid marks an id the game made up.
    void save_adid(const std::optional<std::string>& id, bool uuid = false);

private:
    const bool logging_disabled_;
};

// The module of this run, made on first use.
LibAdsUtils& get();

}  // namespace game::lib_ads_utils
