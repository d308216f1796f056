/*
 * Shows one of two views, each a picture or a text, and flips between them when a touch begins.
 * Toggle::make builds both views from the options, adds a hit area for a text toggle, then applies
 * the starting state and installs the touch handler. A touch goes through setState, which stores
 * the state, switches the visible view and then runs the callback. The hit area has to exist
 * before the handler is installed, because touch_target picks the object that takes the touches.
 */
#include "game/framework/toggle.hpp"

#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/utils.hpp"

namespace game::toggle {

namespace {

// Other values count as on too: 0 and "off" turn the toggle on just as null does.
bool is_on(const nlohmann::json& s) {
    if (s.is_boolean()) return s.get<bool>();
    return !(s.is_string() && s.get<std::string>() == "false");
}

engine::DisplayPtr make_view(const Options& o, const std::string& path, const std::optional<double>& w,
                             const std::optional<double>& h, const std::optional<std::string>& text,
                             const std::vector<double>& colour) {
    const auto& res = game::G().engine.resources();
    engine::DisplayPtr view;
    if (w && h) {
        view = engine::Image::make(res, path, *w, *h);
    } else if (text) {
        engine::TextStyle style{.font = o.font};
        if (o.textSize) style.size = *o.textSize;
        auto t = engine::Text::make(res, *text, style);
        const auto c = utils::rgb2unit(colour);
        t->setFillColor(c[0], c[1], c[2]);
        view = t;
    } else {
        view = engine::Image::make(res, path);
    }
    view->set_reference_point(o.referencePoint);
    return view;
}

// A rectangle nobody sees that still takes the finger, a little wider and flatter than the text.
std::shared_ptr<engine::Rect> hit_rect(const engine::DisplayObject& text) {
    // A 100 x 40 text gets a 125 x 24 area.
    auto r = engine::Rect::make(text.get_width() * 1.25, text.get_height() * 0.6);
    r->fill = engine::Paint::solid({1, 1, 1, 0});
    r->isHitTestable = true;
    return r;
}

}  // namespace

Toggle::Toggle(engine::Engine& e, Options o) : params_(std::move(o)), owner_(e) {
    owner_.hold(*this);
}

std::shared_ptr<Toggle> Toggle::make(Options o) {
    // The constructor is private, so std::make_shared cannot reach it. The options are moved in,
    // so from here on they are read from params_.
    auto t = std::shared_ptr<Toggle>(new Toggle(game::G().engine, std::move(o)));
    const Options& p = t->params_;
    t->on_view = make_view(p, p.on, p.onWidth, p.onHeight, p.onText, p.textColorOn);
    t->off_view = make_view(p, p.off, p.offWidth, p.offHeight, p.offText, p.textColorOff.value_or(p.textColorOn));
    t->insert(t->on_view);
    t->insert(t->off_view);
    // The kind of the on view alone decides. The area covers both texts, since they may differ in
    // size and either may be showing.
    if (std::dynamic_pointer_cast<engine::Text>(t->on_view)) {
        auto area = engine::Group::make();
        area->name = "toggle_hit_area";
        area->insert(hit_rect(*t->on_view));
        area->insert(hit_rect(*t->off_view));
        area->anchorChildren = true;
        area->set_reference_point(p.referencePoint);
        area->y += area->get_height() * 0.2;
        t->insert(area);
        t->hit_area = area;
    }
    t->state = is_on(p.state);
    t->show_state();
    t->setEnabled(true);
    return t;
}

engine::DisplayObject& Toggle::touch_target() { return hit_area ? static_cast<engine::DisplayObject&>(*hit_area) : *this; }

void Toggle::show_state() {
    on_view->isVisible = state;
    off_view->isVisible = !state;
}

void Toggle::setState(const nlohmann::json& s, bool notify) {
    state = is_on(s);
    show_state();
    if (notify && params_.callback) params_.callback(*this);
}

void Toggle::setEnabled(bool enabled) {
    // The old handler goes first, so enabling twice leaves one handler and a touch still flips
    // once.
    if (listener_) touch_target().remove_touch(listener_);
    listener_ = 0;
    if (!enabled) return;
    listener_ = touch_target().add_touch(owner_.bind([this](engine::TouchEvent& ev) {
        if (ev.phase == "began") setState(!state, true);
        return true;
    }));
}

std::shared_ptr<Toggle> new_(std::optional<Options> options) {
    if (!options) throw std::invalid_argument("You must supply parameters to make a new Toggle");
    return Toggle::make(std::move(*options));
}

}  // namespace game::toggle
