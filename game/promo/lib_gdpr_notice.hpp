#pragma once
#include <functional>
#include <memory>

#include "game/framework/lib_object.hpp"
#include "game/promo/lib_crosspromo_v2.hpp"

// The privacy notice: a dark strip at the top of the screen when the maker's privacy-notice service asks for
// one. Tied to the scene on screen when it starts (the menu), it goes when that scene starts to hide. Once
// shown, or once the service says the player is outside the European Union, the marker "gdpr_notice.json"
// keeps it from asking again.
namespace game::lib_gdpr_notice {

struct State;

// The service host; requests go to the setting `network_mode` + this.
inline constexpr const char* kServiceHost = "services.kestro.example";
inline constexpr const char* kServicePath = "/get_gdpr_config.php";
inline constexpr const char* kMarkerFile = "gdpr_notice.json";
inline constexpr int kFadeMs = 50;
// A notice is a few lines: one text object is made per line, so a longer text is refused (nothing shows and
// nothing is saved), and so is an answer past a few kilobytes.
inline constexpr size_t kMaxLines = 10;
inline constexpr size_t kMaxTextBytes = 1000;
inline constexpr size_t kMaxAnswerBytes = 16 * 1024;

// The first load of a run starts the notice (init); later loads do nothing.
void load();
// Asks the service unless the marker exists, and ties the notice to the scene on screen (or the one
// coming on screen).
void init();
// Stops the request and takes the strip down. Safe when nothing was started.
void destroy();

// The strip on show; null when none is up.
std::shared_ptr<lib_object::BaseObject> notice();

using lib_crosspromo_v2::my_split;

// What the strip does to the ad banner while it is up; the ad manager's hide_banner() and show_banner()
// unless replaced.
struct BannerCalls {
    std::function<void()> hide_banner, show_banner;
};
void set_banner_calls(BannerCalls calls);

}  // namespace game::lib_gdpr_notice
