#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/render/resources.hpp"

namespace engine {

// The native alert, drawn by the engine as a modal overlay. Answered later with the pressed button's
// position (1 first), never by blocking.
class Alerts {
public:
    using Callback = std::function<void(int index)>;  // 0 when cancelled
    Alerts(std::shared_ptr<Group> overlay, std::shared_ptr<Resources> res) : overlay_(std::move(overlay)), res_(std::move(res)) {}

    uint64_t show(const std::string& title, const std::string& message, std::vector<std::string> buttons, Callback cb);
    // Closes it without calling back.
    bool cancel(uint64_t id);
    // Presses a button of the alert on top (what a test or the finger does); false when none is open.
    bool answer(int index);
    bool is_open() const { return !open_.empty(); }
    struct Info { uint64_t id; std::string title, message; std::vector<std::string> buttons; };
    std::vector<Info> open() const;

    void set_dispatch(std::function<void(const std::function<void()>&)> guard) { guard_ = std::move(guard); }
    void layout(double left, double top, double width, double height);
    // Called when an alert opens (the engine cancels the running touch, so the finger that opened the
    // alert cannot press its button on release).
    void set_on_open(std::function<void()> fn) { on_open_ = std::move(fn); }

private:
    struct Open { Info info; Callback cb; std::shared_ptr<Group> view; };
    void build(Open& o);
    std::shared_ptr<Group> overlay_;
    std::shared_ptr<Resources> res_;
    std::vector<Open> open_;
    uint64_t next_ = 1;
    double left_ = -20, top_ = -45, width_ = 360, height_ = 570;
    std::function<void(const std::function<void()>&)> guard_;
    std::function<void()> on_open_;
};

}  // namespace engine
