#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/event_bus.hpp"
#include "engine/core/owner.hpp"
#include "engine/display/display_object.hpp"
#include "game/framework/lib_object.hpp"
#include "game/framework/piece_table.hpp"

// The full-screen house ad. The maker's server designs each creative through a template: items laid over
// the visible area in blocks, layers and groups, drawn from the cached images, rectangles and a rating
// widget, with three touch ids ("close", "action", "block") and the back key. Templates are data: an item
// can only name the kinds, filters and display properties listed here; anything else is skipped.
namespace game::lib_ads_kestro_view {

inline constexpr const char* kCacheFolder = "xpcache";
inline constexpr const char* kArtFolder = "lib_ads/lib_ads_kestro/";
inline constexpr const char* kFont = "open_sans_regular_64";
// Shown when a template brings no close button of its own.
inline constexpr const char* kCloseButtonFile = "images/interface/menu_close_11.png";
inline constexpr int64_t kBackButtonDelayMs = 1000;

class CreativeView : public std::enable_shared_from_this<CreativeView> {
public:
    CreativeView(engine::Engine& e, double W, double H);
    ~CreativeView();
    CreativeView(const CreativeView&) = delete;
    CreativeView& operator=(const CreativeView&) = delete;

    // A clipping container of (W + 2) x (H + 2) whose origin is the centre of the visible area. Its
    // items table keeps the template items' objects under their place in z order ("1", "2", ...).
    lib_object::BaseObjectPtr obj;
    std::string action_url;
    // Told once, when the view closes; true when the child took the action.
    std::function<void(bool action)> on_close;
    bool back_button_enabled = false;
    const double W, H;
    // The `touch_id` of each object that has one ("close" closes the view).
    lib_object::PieceTable<std::string> touch_ids;

    // on_close, then the view is destroyed; once per view.
    void close(bool action = false);
    // Gone without telling on_close.
    void destroy();
    bool destroyed() const { return !obj || obj->destroyed(); }
    // true listens to keys and arms the timer enable_back_button; false stops both.
    void start(bool flag);
    // Claimed keys return true.
    bool key(const std::string& keyName, const std::string& phase);
    bool touch(const engine::DisplayPtr& target, const std::string& touch_id, engine::TouchEvent& ev);
    // Gives a piece of the view its touch id; its touches go to touch() until the view is destroyed.
    void set_touch_id(const engine::DisplayPtr& piece, const std::string& touch_id);

private:
    friend std::shared_ptr<CreativeView> new_creative_view(const nlohmann::json& creative, const nlohmann::json& tpl);

    engine::Engine& engine_;
    engine::ListenerId key_listener_ = 0;
    bool closing_ = false;
    // The key listener, the back key's delay, the gate and the pieces' touches; ended when the view's object
    // is destroyed.
    engine::Owner owner_;
};

// The view, built and started; nothing when the template has no layout or the creative no assets.
std::shared_ptr<CreativeView> new_creative_view(const nlohmann::json& creative, const nlohmann::json& tpl);

// The bands of a layout in the view's frame (the visible area spans -W/2..W/2, -H/2..H/2); always at
// least one, the whole area.
std::vector<engine::Bounds> make_blocks(const nlohmann::json& layout, double W, double H);

// The rating widget: five stars and a user count, its origin on the baseline centre. Options are a
// template item's rating keys with rating_value, users_value, rating_show and users_show.
lib_object::BaseObjectPtr new_rating_widget(const nlohmann::json& options);
// Sheet frames (1 empty .. 11 full) of the five stars for a rating.
std::array<int, 5> star_frames(double rating);
// The number as text with a space before each group of three digits of its whole part.
std::string group_digits(double value);

}  // namespace game::lib_ads_kestro_view
