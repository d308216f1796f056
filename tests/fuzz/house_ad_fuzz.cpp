// A house ad's creative and template, as the server answers them: the input is the creative, a NUL, then the
// template. The view is built, run for a few frames and taken down.
#include "engine/util/json.hpp"
#include "game/lib_ads/lib_ads_kestro_view.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& r = fuzz::run();
    const std::string_view t = fuzz::text(data, size);
    const size_t cut = t.find('\0');
    auto creative = engine::parse_json(t.substr(0, cut));
    auto tpl = cut == std::string_view::npos ? std::nullopt : engine::parse_json(t.substr(cut + 1));
    if (!creative || !tpl) return 0;
    if (auto view = game::lib_ads_kestro_view::new_creative_view(*creative, *tpl)) {
        r.engine.overlay()->insert(view->obj);
        for (int i = 0; i < 3; ++i) r.engine.step();
        view->destroy();
    }
    return 0;
}
