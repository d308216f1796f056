/*
 * Asks a small addition before letting the caller go on, and reports the outcome through one of
 * two callbacks. The setting is read once and then kept in the run state, so a later change to it
 * has no effect in that run.
 */
#include "game/framework/parental_gate.hpp"

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "game/framework/globals.hpp"

namespace game::parental_gate {

void show_dialog(const Options& options) {
    auto& g = game::G();
    if (!g.run.parental_gate_on) g.run.parental_gate_on = game::setting().parental_gate.value_or(false);
    if (!*g.run.parental_gate_on) {
        if (options.success_callback) options.success_callback();
        return;
    }
    auto& rnd = g.engine.random();
    const int a = rnd(10), b = rnd(10);
    const int sum = a + b;
    // The second answer adds at least 1 to the sum, so just one button is right: 3 + 4 may offer 7
    // and 12.
    std::vector<int> answers = {sum, sum + rnd(10)};
    std::vector<std::string> buttons;
    int right = 0;  // 1-based button position of the sum
    while (!answers.empty()) {
        // rnd counts from 1, hence the subtraction for an index.
        const size_t i = static_cast<size_t>(rnd(static_cast<int>(answers.size()))) - 1;
        buttons.push_back(std::to_string(answers[i]));
        if (answers[i] == sum) right = static_cast<int>(buttons.size());
        answers.erase(answers.begin() + static_cast<long>(i));
    }
    buttons.push_back("Cancel");
    const std::string question = std::to_string(a) + " + " + std::to_string(b) + " = ?";
    // The answer comes after this function returns, so the options are captured by copy.
    g.engine.alerts().show("Adult Verification", question, buttons, [options, right](int index) {
        if (index == right) {
            if (options.success_callback) options.success_callback();
        } else if (options.fail_callback) {
            options.fail_callback();
        }
    });
}

}  // namespace game::parental_gate
