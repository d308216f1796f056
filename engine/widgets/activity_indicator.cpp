/*
 * Showing the spinner builds a fresh group of dots in the middle of the screen and starts the
 * timer that turns it; hiding cancels the timer and drops the group. The group pointer doubles as
 * the shown flag.
 */
#include "engine/widgets/activity_indicator.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/display/shapes.hpp"

namespace engine {

namespace {
constexpr double kRingRadius = 18, kDotRadius = 4;
}

ActivityIndicator::~ActivityIndicator() { show(false); }

void ActivityIndicator::show(bool on) {
    if (on == shown()) return;
    if (!on) {
        e_.timers().cancel(timer_);
        timer_ = {};
        group_->remove_self();
        group_.reset();
        return;
    }
    group_ = Group::make();
    group_->name = "activity_indicator";
    const auto& f = e_.screen();
    group_->x = f.screenOriginX + f.actualContentWidth / 2;
    group_->y = f.screenOriginY + f.actualContentHeight / 2;
    for (int i = 0; i < kDots; ++i) {
        double a = 2 * M_PI * i / kDots;
        auto dot = Circle::make(kDotRadius);
        dot->x = kRingRadius * std::sin(a);
        dot->y = -kRingRadius * std::cos(a);
        // A fading tail behind the leading dot.
        dot->setFillColor(1, 1, 1, 0.25 + 0.75 * (i + 1) / kDots);
        group_->insert(dot);
    }
    e_.overlay()->insert(group_);
    // The timer holds the group weakly, so it can't keep a hidden ring alive. Each step turns by
    // 360 / 8 = 45 degrees, which puts every dot on its neighbour's place.
    std::weak_ptr<Group> weak = group_;
    timer_ = e_.timers().add(
        kStepMs,
        [weak](const TimerEvent&) {
            if (auto g = weak.lock()) g->rotation = std::fmod(g->rotation + 360.0 / kDots, 360.0);
        },
        0);
}

}  // namespace engine
