/*
 * Shows modal alerts drawn with the engine's own shapes and keeps them in a stack, newest last.
 * show() builds the view and stores it with its callback; a tapped button leads to answer(), which
 * closes the newest alert and then runs its callback. cancel() closes any one by id.
 */
#include "engine/core/alerts.hpp"

#include <algorithm>

#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/input/screen.hpp"

namespace engine {

namespace {

// The game's palette: a cream card with the dark outline of every prop, mint buttons, dark words.
constexpr Color kCard{0.992, 0.973, 0.937, 1}, kInk{0.231, 0.184, 0.271, 1}, kButton{0.565, 0.882, 0.796, 1};
constexpr double kOutline = 3;

void outline(Shape& s, const Color& fill) {
    s.setFillColor(fill.r, fill.g, fill.b, fill.a);
    s.setStrokeColor(kInk.r, kInk.g, kInk.b, kInk.a);
    s.strokeWidth = kOutline;
}

}  // namespace

uint64_t Alerts::show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                      Callback cb) {
    // Buttons past the third are dropped, and an empty list becomes a single OK, so there is
    // always a way to close the alert.
    if (buttons.size() > 3) buttons.resize(3);
    if (buttons.empty()) buttons.push_back("OK");
    Open o{{next_++, title, message, std::move(buttons)}, std::move(cb), nullptr};
    build(o);
    open_.push_back(std::move(o));
    if (on_open_) on_open_();
    return open_.back().info.id;
}

// Only stores the area for the shade; alerts already open keep the shade they were built with.
void Alerts::layout(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void Alerts::build(Open& o) {
    auto g = Group::make();
    g->name = "native_alert";
    auto shade = Rect::make(width_, height_);
    shade->anchorX = shade->anchorY = 0;
    shade->x = left_;
    shade->y = top_;
    shade->setFillColor(0, 0, 0, 0.5);
    // The shade swallows every touch: the alert is modal.
    shade->add_touch([](TouchEvent&) { return true; });
    shade->add_tap([](TouchEvent&) { return true; });
    g->insert(shade);

    const double pw = 260, cx = kContentWidth / 2;
    auto title = Text::make(res_, o.info.title, {"", 16, pw - 24, "center"});
    auto msg = Text::make(res_, o.info.message, {"", 13, pw - 24, "center"});
    // With two buttons this is 130 plus both text heights. The steps below use 16 above the title,
    // 10 and 12 between the parts and 40 per button, which leaves 20 under the last button. Change
    // them together.
    double ph = 24 + title->get_height() + 10 + msg->get_height() + 16 + 40 * static_cast<double>(o.info.buttons.size());
    auto panel = RoundedRect::make(pw, ph, 12);
    panel->x = cx;
    panel->y = kContentHeight / 2;
    outline(*panel, kCard);
    g->insert(panel);
    double top = panel->y - ph / 2 + 16;
    title->setFillColor(kInk.r, kInk.g, kInk.b);
    title->anchorY = 0;
    title->x = cx;
    title->y = top;
    g->insert(title);
    top += title->get_height() + 10;
    msg->setFillColor(kInk.r, kInk.g, kInk.b);
    msg->anchorY = 0;
    msg->x = cx;
    msg->y = top;
    g->insert(msg);
    top += msg->get_height() + 12;
    for (size_t i = 0; i < o.info.buttons.size(); ++i) {
        auto b = RoundedRect::make(pw - 32, 32, 8);
        b->name = "native_alert_button_" + std::to_string(i + 1);
        b->x = cx;
        // The button is placed by its centre, hence half its height of 32; the step of 40 leaves a
        // gap of 8.
        b->y = top + 16 + 40 * static_cast<double>(i);
        outline(*b, kButton);
        // Counted from 1, like the number in the button's name; the callback receives this value.
        int index = static_cast<int>(i) + 1;
        b->add_tap([this, index](TouchEvent&) { return answer(index); });
        b->add_touch([](TouchEvent&) { return true; });
        g->insert(b);
        auto label = Text::make(res_, o.info.buttons[i], {"", 14, 0, "center"});
        label->setFillColor(kInk.r, kInk.g, kInk.b);
        label->x = b->x;
        label->y = b->y;
        g->insert(label);
    }
    overlay_->insert(g);
    o.view = g;
}

bool Alerts::cancel(uint64_t id) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.info.id == id; });
    if (it == open_.end()) return false;
    // The callback is dropped without being called.
    it->view->remove_self();
    open_.erase(it);
    return true;
}

bool Alerts::answer(int index) {
    if (open_.empty()) return false;
    // The entry leaves the stack before its callback runs, so a callback that calls show() finds
    // this alert already gone.
    Open o = std::move(open_.back());
    open_.pop_back();
    o.view->remove_self();
    if (o.cb) {
        auto cb = std::move(o.cb);
        // The guard, when set, receives the call as a function and decides how to run it.
        if (guard_) guard_([&] { cb(index); });
        else cb(index);
    }
    return true;
}

// Copies, oldest first, without the views or callbacks.
std::vector<Alerts::Info> Alerts::open() const {
    std::vector<Info> out;
    for (const auto& o : open_) out.push_back(o.info);
    return out;
}

}  // namespace engine
