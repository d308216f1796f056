// The ad settings document, downloaded or saved, through the check that decides whether it is used.
#include "engine/util/json.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run();
    if (auto doc = engine::parse_json(fuzz::text(data, size))) {
        for (const char* store : {"play", "itunes"}) {
            nlohmann::json copy = *doc;
            game::lib_ads_v2::validate_settings(copy, store, "medlings3");
        }
    }
    return 0;
}
