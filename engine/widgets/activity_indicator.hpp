#pragma once
#include <memory>

#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"

namespace engine {

class Engine;

// The platform's busy spinner: a ring of dots turning in the overlay layer above every scene.
// One per run: e.service<ActivityIndicator>().show(true).
class ActivityIndicator {
public:
    explicit ActivityIndicator(Engine& e) : e_(e) {}
    ~ActivityIndicator();
    ActivityIndicator(const ActivityIndicator&) = delete;
    ActivityIndicator& operator=(const ActivityIndicator&) = delete;

    void show(bool on);
    bool shown() const { return group_ != nullptr; }
    const std::shared_ptr<Group>& view() const { return group_; }

    static constexpr int kDots = 8;
    static constexpr int64_t kStepMs = 80;  // one dot further each step

private:
    Engine& e_;
    std::shared_ptr<Group> group_;
    TimerHandle timer_;
};

}  // namespace engine
