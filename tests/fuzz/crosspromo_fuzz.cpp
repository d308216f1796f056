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
    r.put(lib_crosspromo_v2::kListFile, t);
    r.put(lib_crosspromo_v2::kVersionFile, "{\"version\":1,\"last_update\":4102444800}");
    lib_crosspromo_v2::init({.parent_group = parent});
    r.engine.step();
    lib_crosspromo_v2::destroy();
    r.put(crosspromo::kListFile, t);
    r.put(crosspromo::kVersionFile, "version<=>1~last_update<=>4102444800~");
    crosspromo::init({.parent_group = parent});
    r.engine.step();
    crosspromo::destroy();
    parent->remove_self();
    return 0;
}
