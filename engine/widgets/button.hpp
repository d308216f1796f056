#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/display/display_object.hpp"
#include "engine/display/text.hpp"
#include "engine/render/resources.hpp"

namespace engine {

class Engine;
class Button;

struct ButtonEvent {
    std::string phase;  // began, moved, ended (released on the button), cancelled (lifted elsewhere, or cancelled)
    std::shared_ptr<Button> target;
    TouchEvent touch;   // the finger's own event, e.g. to hand on to a scroll view
};
using ButtonListener = std::function<void(const ButtonEvent&)>;

struct ButtonOptions {
    std::string id;  // also the object's name when given
    double x = 0, y = 0;
    double width = 0, height = 0;  // units; 0 takes an image's natural size
    // Two images: the default look and the pressed ("over") look; no over file reuses the default.
    std::string defaultFile, overFile;
    BaseDir baseDir = BaseDir::Resource;
    // Without images: a shape, "rect" or "roundedRect".
    std::string shape = "rect";
    double cornerRadius = 0;
    Color fillDefault{1, 1, 1, 1}, fillOver{0.8, 0.8, 0.8, 1};
    Color strokeDefault{0, 0, 0, 0}, strokeOver{0, 0, 0, 0};
    double strokeWidth = 0;
    // A label drawn over either look, centred plus the offsets.
    std::string label;
    TextStyle labelStyle;
    Color labelColorDefault{0, 0, 0, 1}, labelColorOver{0, 0, 0, 1};
    double labelXOffset = 0, labelYOffset = 0;
    ButtonListener onPress;    // the touch began on it
    ButtonListener onRelease;  // the touch ended on it
    ButtonListener onEvent;    // every phase
    bool isEnabled = true;
};

// A push button: shows the over look while a touch that began on it lies on it, and reports a
// release when that touch ends on it. It holds the focus of its touch; when a listener hands the
// touch to someone else (a scroll view) the press ends quietly.
class Button : public Group {
public:
    static std::shared_ptr<Button> make(Engine& e, ButtonOptions opts);

    std::string id;

    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    bool isPressed() const { return pressed_; }
    void setLabel(const std::string& text);
    std::string getLabel() const { return label_ ? label_->text() : std::string(); }

    const DisplayPtr& defaultLook() const { return default_; }
    const DisplayPtr& overLook() const { return over_; }

private:
    Button(Engine& e, ButtonOptions opts) : e_(e), opts_(std::move(opts)) {}
    void build();
    bool on_touch(TouchEvent& ev);
    bool lies_on(const TouchEvent& ev) const;
    void show_over(bool on);
    void end_press();
    void emit(const ButtonListener& fn, const std::string& phase, const TouchEvent& ev);
    bool handed_over() const;

    Engine& e_;
    ButtonOptions opts_;
    DisplayPtr default_, over_;
    std::shared_ptr<Text> label_;
    bool enabled_ = true;
    bool pressed_ = false;
};

}  // namespace engine
