#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/owner.hpp"
#include "engine/display/display_object.hpp"

// The two-state button: one of two pictures (or texts) shows, and the start of every touch flips it.
namespace game::toggle {

class Toggle;

struct Options {
    std::string on, off;  // image paths of the two states
    // A state with both sizes shows its image at that size; otherwise its text when it has one, else the
    // image at its own size.
    std::optional<double> onWidth, onHeight, offWidth, offHeight;
    std::optional<std::string> onText, offText;
    std::string font;                  // empty: the platform's bold font
    std::optional<double> textSize;    // absent: the platform's default size
    std::vector<double> textColorOn = {255, 255, 255};  // components 0..255
    std::optional<std::vector<double>> textColorOff;    // absent: textColorOn
    nlohmann::json state;              // on unless false or "false"; null counts as on
    std::function<void(Toggle&)> callback;  // after a touch flipped it; reads the new state
    std::string referencePoint = "Center";  // anchors every picture, text and the hit area
};

class Toggle : public engine::Group {
public:
    const char* kind() const override { return "toggle"; }

    bool state = true;  // true: on
    engine::DisplayPtr on_view, off_view;
    // A text toggle takes its touches here, an image toggle on itself.
    std::shared_ptr<engine::Group> hit_area;
    const Options& params() const { return params_; }

    // On unless `state` is false or "false"; the callback only with notify.
    void setState(const nlohmann::json& state, bool notify = false);
    // Removes the touch handling and, when enabled, installs it again.
    void setEnabled(bool enabled);
    bool enabled() const { return listener_ != 0; }

    static std::shared_ptr<Toggle> make(Options options);

private:
    Toggle(engine::Engine& e, Options o);
    engine::DisplayObject& touch_target();
    void show_state();
    Options params_;
    uint64_t listener_ = 0;
    // The touch handler lives on the toggle (or its hit area), so it is bound to this rather than hold it.
    engine::Owner owner_;
};

// The game's `new`, a C++ keyword. Without options it throws "You must supply parameters to make a new Toggle".
std::shared_ptr<Toggle> new_(std::optional<Options> options);

}  // namespace game::toggle
