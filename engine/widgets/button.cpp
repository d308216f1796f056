/*
 * Builds a push button from two stacked looks, one visible at a time, with an optional label on
 * top, and turns touch phases into listener calls. A press takes the input focus, and after the
 * listeners for "began" and "moved" have run the focus is checked again: if another object holds
 * it, the press ends without an event.
 */
#include "engine/widgets/button.hpp"

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"

namespace engine {

namespace {
// A shape name other than "roundedRect" gives a plain rectangle.
std::shared_ptr<Shape> make_shape(const ButtonOptions& o, Color fill, Color stroke) {
    std::shared_ptr<Shape> s;
    if (o.shape == "roundedRect") s = RoundedRect::make(o.width, o.height, o.cornerRadius);
    else s = Rect::make(o.width, o.height);
    s->fill = Paint::solid(fill);
    s->stroke = stroke;
    s->strokeWidth = o.strokeWidth;
    return s;
}
}  // namespace

std::shared_ptr<Button> Button::make(Engine& e, ButtonOptions opts) {
    auto b = std::shared_ptr<Button>(new Button(e, std::move(opts)));
    b->build();
    return b;
}

void Button::build() {
    id = opts_.id;
    if (!id.empty()) name = id;
    x = opts_.x;
    y = opts_.y;
    enabled_ = opts_.isEnabled;
    if (!opts_.defaultFile.empty()) {
        const std::string& over = opts_.overFile.empty() ? opts_.defaultFile : opts_.overFile;
        default_ = Image::make(e_.resources(), opts_.defaultFile, opts_.width, opts_.height, opts_.baseDir);
        over_ = Image::make(e_.resources(), over, opts_.width, opts_.height, opts_.baseDir);
    } else {
        default_ = make_shape(opts_, opts_.fillDefault, opts_.strokeDefault);
        over_ = make_shape(opts_, opts_.fillOver, opts_.strokeOver);
    }
    over_->isVisible = false;
    insert(default_);
    insert(over_);
    if (!opts_.label.empty()) setLabel(opts_.label);
    add_touch([this](TouchEvent& ev) { return on_touch(ev); });
}

// The text object is made on the first non-empty label or the first call and then reused. That
// first call may come during a press, hence the choice of colour.
void Button::setLabel(const std::string& text) {
    if (!label_) {
        label_ = Text::make(e_.resources(), text, opts_.labelStyle);
        label_->x = opts_.labelXOffset;
        label_->y = opts_.labelYOffset;
        label_->color = pressed_ ? opts_.labelColorOver : opts_.labelColorDefault;
        insert(label_);
        return;
    }
    label_->set_text(text);
}

void Button::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Disabling in mid-press sends no event, and the rest of the touch is ignored. The focus is
    // given up only if the button still has it.
    if (!on && pressed_) {
        if (e_.input().focus().get() == this) e_.input().set_focus(nullptr);
        end_press();
    }
}

// Either look counts, whichever is showing, so images of different extent give a touch area that
// is their union.
bool Button::lies_on(const TouchEvent& ev) const {
    Vec2 p{ev.x, ev.y};
    return default_->hit_self(p) || over_->hit_self(p);
}

void Button::show_over(bool on) {
    default_->isVisible = !on;
    over_->isVisible = on;
    if (label_) label_->color = on ? opts_.labelColorOver : opts_.labelColorDefault;
}

void Button::end_press() {
    pressed_ = false;
    show_over(false);
}

// An empty focus doesn't count as handed over; only another holder does.
bool Button::handed_over() const {
    auto f = e_.input().focus();
    return f && f.get() != this;
}

void Button::emit(const ButtonListener& fn, const std::string& phase, const TouchEvent& ev) {
    if (!fn) return;
    ButtonEvent be{phase, std::static_pointer_cast<Button>(shared_from_this()), ev};
    fn(be);
}

bool Button::on_touch(TouchEvent& ev) {
    if (!enabled_) return false;
    // Keeps the button alive until the return, even if a listener drops the last other reference.
    auto keep = shared_from_this();
    if (ev.phase == "began") {
        pressed_ = true;
        show_over(true);
        e_.input().set_focus(keep);
        emit(opts_.onPress, "began", ev);
        // onPress may have disabled the button, which clears pressed_; onEvent then gets no
        // "began".
        if (pressed_) emit(opts_.onEvent, "began", ev);
        if (pressed_ && handed_over()) end_press();
        return true;
    }
    if (!pressed_) return false;
    if (ev.phase == "moved") {
        show_over(lies_on(ev));
        emit(opts_.onEvent, "moved", ev);
        if (pressed_ && handed_over()) end_press();
        return true;
    }
    if (ev.phase == "ended" || ev.phase == "cancelled") {
        bool released = ev.phase == "ended" && lies_on(ev);
        // The press and the focus are cleared before the listeners run, so they see isPressed() as
        // false and a focus they set stays.
        end_press();
        if (e_.input().focus().get() == this) e_.input().set_focus(nullptr);
        if (released) emit(opts_.onRelease, "ended", ev);
        emit(opts_.onEvent, released ? "ended" : "cancelled", ev);
        return true;
    }
    return false;
}

}  // namespace engine
