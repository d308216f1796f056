#include "game/promo/lib_gdpr_notice.hpp"

#include "game/framework/globals.hpp"

namespace lib_gdpr_notice {

namespace {
void say(const char* text) { game::debug("GDPR NOTICE", text); }
}  // namespace

void load() {
    auto& g = game::G();
    if (g.gdpr_notice_loaded) return;
    g.gdpr_notice_loaded = true;
    init();
}

void init() { say("init"); }

void destroy() { say("destroy"); }

}  // namespace lib_gdpr_notice
