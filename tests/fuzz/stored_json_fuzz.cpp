// The JSON files the game keeps, each through the reader the game uses on it.
#include "engine/util/json.hpp"
#include "game/framework/utils.hpp"
#include "game/hub/lib_coins.hpp"
#include "game/lib_ads/lib_ads_utils.hpp"
#include "game/main.hpp"
#include "tests/fuzz/fuzz_support.hpp"

// Text that does not parse skips only the direct JSON calls. The three loaders get the raw text
// either way, so malformed files reach their own handling as well. Each file is put in place just
// before the loader meant for it, which keeps the three independent.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& r = fuzz::run();
    const std::string_view t = fuzz::text(data, size);
    if (auto doc = engine::parse_json(t)) {
        engine::dump_json(*doc);
        game::utils::copy_table(*doc);
        for (const char* key : {"coins", "patient_count", "last_update", "adid", "version"}) {
            engine::json_number(*doc, key);
            engine::json_int(*doc, key);
            engine::json_string(*doc, key);
        }
    }
    r.put("session.dat", t);
    game::main::load_session();
    r.put("coins.dat", t);
    game::lib_coins::_load_coins();
    r.put("adid.json", t);
    game::lib_ads_utils::get().load_adid();
    return 0;
}
