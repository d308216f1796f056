#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace engine {

// Opens web pages in the system browser. Only http and https with a host, and the store links of the
// game's builds ("zune:"), nothing a shell or browser could read as more than one argument. Records every request; launches only when asked.
class UrlOpener {
public:
    UrlOpener() = default;
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    static bool acceptable(std::string_view url);

    // False when refused or when the opener could not be started; never waits for it.
    bool open(std::string_view url);
    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<std::string>& refused() const { return refused_; }

    // Off (record only) by default; the window turns it on.
    void set_launch(bool launch) { launch_ = launch; }
    bool launching() const { return launch_; }

    // Collects openers that have exited, without waiting; open() also does it.
    void reap();
    size_t running() const { return children_.size(); }

private:
    bool launch_ = false;
    std::vector<std::string> opened_, refused_;
    std::vector<pid_t> children_;
};

}  // namespace engine
