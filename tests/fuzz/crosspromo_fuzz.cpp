// Both cross-promotion lists, stored (the second view's JSON list, the first view's text record), read by
// their views as they open.
#include "game/promo/crosspromo.hpp"
#include "game/promo/lib_crosspromo_v2.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& r = fuzz::run();
    const std::string_view t = fuzz::text(data, size);
    auto parent = engine::Group::make();
    r.engine.stage()->insert(parent);
    r.put(game::lib_crosspromo_v2::kListFile, t);
    r.put(game::lib_crosspromo_v2::kVersionFile, "{\"version\":1,\"last_update\":4102444800}");
    game::lib_crosspromo_v2::init({.parent_group = parent});
    r.engine.step();
    game::lib_crosspromo_v2::destroy();
    r.put(game::crosspromo::kListFile, t);
    r.put(game::crosspromo::kVersionFile, "version<=>1~last_update<=>4102444800~");
    game::crosspromo::init({.parent_group = parent});
    r.engine.step();
    game::crosspromo::destroy();
    parent->remove_self();
    return 0;
}
