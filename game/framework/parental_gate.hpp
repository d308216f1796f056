#pragma once
#include <functional>

// Whatever leads a child out of the game goes through here first: an adult's sum where the setting
// `parental_gate` is on, nothing elsewhere. The gate itself opens nothing.
namespace game::parental_gate {

struct Options {
    std::function<void()> success_callback;
    std::function<void()> fail_callback;  // the wrong number, "Cancel" or a dismissal
};

// Gate off: success_callback before it returns. Gate on: an alert; the callbacks come with the answer.
void show_dialog(const Options& options = {});

}  // namespace game::parental_gate
