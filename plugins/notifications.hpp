#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/timers.hpp"
#include "plugins/stand_in.hpp"

namespace plugins {

// Local notifications kept on the engine's clock. A notification that comes due arrives as the bus event
// "notification" {name, type "local", source (the stand-in's name), and what it was scheduled with}; a
// cancelled one never arrives. A schedule call set to fail ("failures": {"schedule": ...}) schedules nothing
// and gives an empty handle.
class LocalNotifier : public StandIn {
public:
    using StandIn::StandIn;
    ~LocalNotifier() override;

    struct Pending {
        std::string handle;
        int64_t due = 0;          // engine ms
        nlohmann::json event;     // what arrives when due
    };
    const std::vector<Pending>& pending() const { return pending_; }

    static constexpr std::string_view kEvent = "notification";

protected:
    std::string add(double seconds, nlohmann::json event);
    // Drops the pending ones that keep returns true for; the rest are cancelled.
    template <typename Keep>
    void cancel_unless(Keep keep) {
        std::vector<Pending> left;
        for (Pending& p : pending_) {
            if (keep(p)) left.push_back(std::move(p));
            else forget(p.handle);
        }
        pending_ = std::move(left);
    }

private:
    void forget(const std::string& handle);
    void arrive(const std::string& handle);
    std::vector<Pending> pending_;
    std::map<std::string, engine::TimerHandle> timers_;
    uint64_t next_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The maker's notification plug-in of the Android builds. Every argument is text, as the plug-in's bridge
// takes them: the delay in whole seconds, the text shown, the reminder's number and its category.
class KestroNotifications : public LocalNotifier {
public:
    static constexpr std::string_view kName = "plugin.kestro.notifications";
    using LocalNotifier::LocalNotifier;

    // Empty when the delay is not a number of seconds or the call is set to fail.
    std::string schedule(const std::string& delay, const std::string& text, const std::string& index,
                         const std::string& category);
    // Cancels the reminders numbered 1 to count.
    void cancel_all(const std::string& count);
};

// The platform's own notification service: a notification some seconds ahead, with the options record
// (alert, badge, custom, category) handed back in the arriving event.
class PlatformNotifications : public LocalNotifier {
public:
    static constexpr std::string_view kName = "notifications";
    using LocalNotifier::LocalNotifier;

    std::string schedule(double seconds, const nlohmann::json& options);
    void cancel_all();
};

}  // namespace plugins
