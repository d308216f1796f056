/*
 * Reports ad steps to the debug log and analytics, looks up test devices by store and carries the
 * advertising id between memory and a JSON file. get() makes the one object in the game globals,
 * and its constructor copies the settings at that moment, so later changes to them do not reach
 * its const fields. load_adid and save_adid share ADID, which mirrors the text last read or
 * written.
 */
#include "game/lib_ads/lib_ads_utils.hpp"

#include <memory>

#include "game/framework/globals.hpp"
#include "game/framework/stored_files.hpp"
#include "game/framework/utils.hpp"

namespace game::lib_ads_utils {

namespace {

constexpr const char* kTag = "LIB_ADS_UTILS";

// There is no "amazon" key, because get_test_devices turns that name into "play" before it
// searches.
std::map<std::string, std::vector<std::string>> test_devices() {
    return {
        {"play",
         {"566BF9D7C55A45F8D1A6E55E9B9B1325", "5D96CF7F265BEDA9CF0C26EF4243ED52", "5E6A0A2EDD70E34DC1D77CFFB7DECC0C",
          "B37523A53B4A3EE20463513755AC0ECD", "9823BEB1E6BA3AD74DE45321AD915A36", "683447C10CC8AF11DD4EABBD1FCFB980",
          "AED09B824CA87FC2BFB637DD5BAE2D26", "1FF135342E825CE1158D003D9A0B2361", "00D9F4AD53A2F2B633F5F28807F0CBD4",
          "D330A5494D14CF1A4CC346363C234038", "D178403035C9A8C4668DC8F46A423CF9", "AF5D8BB09F2E9EA4765890E0F94855D0",
          "699F071A5FD8E665A9DFDEC6BAECDE5B", "FDFB462FD6FAD8DBF82D5644EF7D9967", "0E46C215B5FA5B0CDB18BD763F20134C",
          "422ACAB59248B974BF416C30F1F0742A", "3A7CFB366088155F476354B65ED08D6B", "26AD41EF88C279D937C990FAD57DCAFD",
          "0E0BC896AFBEC9A66DBB8CB8EF65ED78", "DA0AEA0EAA72870BDD63D2A5D1764460", "D17737815438A5B507BDA21C604AF42A",
          "84D0C3F0B2E73AE0EEE45145F585675F", "AA5BF36518677DB75C80F9BE67FD4C1E", "70FAF36FB78EDA4FEA394ABA6A42ED19",
          "0F4BF777E1030FE1CA1AB21554C6C4B3", "2E0126319A72180D908A3E291DD257D5", "CC31D7B90FF191F0FED5CE26AF1AC6DA",
          "4A66B263AB8474CCF768F221A91B4E9D"}},
        {"itunes",
         {"535f2002b9f7f89ec689c846b6b81ec6", "857ce06bf9a21be1355cca5db3c7b88e", "d6442260559d7e7902c89680e98c5884",
          "3cc89b41f339a6840473b8248ac03649", "5f4e45815c00d3d2d68c20053f91ed95", "d2e06b36b9ea43d486f4f14cc599fac7",
          "8d1eac030bab1534b2a57e606d09cf94"}},
    };
}

bool android_store() {
    const std::string store = game::setting().targetPlatform.value_or("");
    return store == "play" || store == "amazon";
}

}  // namespace

// gdpr_request starts true only when the debug and gdpr_request settings are both true; with debug
// unset it starts false whatever the other says.
LibAdsUtils::LibAdsUtils()
    : TEST_DEVICES(test_devices()),
      use_android_plugins(android_store()),
      gdpr_request(game::setting().debug.value_or(false) && game::setting().gdpr_request.value_or(false)),
      logging_disabled_(game::setting().lib_ads_logging_disabled.value_or(false)) {}

void LibAdsUtils::log(const nlohmann::json& params) {
    // The switch silences the debug print as well as analytics.
    if (logging_disabled_) return;
    game::debug_raw("-- LIB_ADS_UTILS.log -------------------------------");
    utils::print_r(params, "LIB_ADS_UTILS.log");
    game::debug_raw(std::string(52, '-'));
    if (!params.is_object()) return;
    auto category = params.find("category"), action = params.find("action");
    if (category == params.end() || category->is_null() || action == params.end() || action->is_null()) return;
    auto label = params.find("label");
    // A step without a label passes a null JSON value in its place.
    utils::logEvent(*category, *action, label == params.end() ? nlohmann::json() : *label);
}

std::optional<std::vector<std::string>> LibAdsUtils::get_test_devices(std::optional<std::string> store) const {
    // A given store wins over the build's, so "itunes" returns that list even in a "play" build.
    std::string name = store.value_or(game::setting().targetPlatform.value_or(""));
    if (name == "amazon") name = "play";
    auto it = TEST_DEVICES.find(name);
    if (it == TEST_DEVICES.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> LibAdsUtils::load_adid() {
    auto saved = utils::fileExists(ADID_FILENAME) ? utils::loadTable(ADID_FILENAME) : std::nullopt;
    if (!saved) {
        game::debug(kTag, "ADID not saved");
        return std::nullopt;
    }
    auto it = saved->is_object() ? saved->find("adid") : saved->end();
    // A file that loads without a usable "adid" clears ADID and returns an empty text rather than
    // nullopt, so a caller has to test for both, as LibAds::adid_step does. When nothing loads,
    // ADID keeps its former value.
    ADID = it != saved->end() && it->is_string() ? it->get<std::string>() : std::string();
    if (it != saved->end() && !it->is_string()) stored_files::refuse_stored(ADID_FILENAME, "the id is not a text");
    game::debug(kTag, "using saved ADID");  // the id itself is a tracking identifier: never printed
    return ADID;
}

void LibAdsUtils::save_adid(const std::optional<std::string>& id, bool uuid) {
    // Without an id both the file and ADID stay as they were.
    if (!id) return;
    // A tracking identifier: readable by this user only.
    utils::saveTable({{"adid", *id}, {"uuid", uuid}}, ADID_FILENAME, 0600);
    ADID = *id;
    game::debug(kTag, "saved new ADID");
}

LibAdsUtils& get() {
    auto& g = game::G();
    if (!g.lib_ads_utils) g.lib_ads_utils = game::make_owned<LibAdsUtils>();
    return *g.lib_ads_utils;
}

}  // namespace game::lib_ads_utils
