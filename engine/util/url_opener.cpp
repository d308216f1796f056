/*
 * Checks an address, records it as opened or refused, and hands an accepted one to a separate
 * program. Each started process id goes into children_, and reap later collects the finished ones
 * without blocking. Opening reaps first, so ended processes do not pile up from one call to the
 * next.
 */
#include "engine/util/url_opener.hpp"

#include "engine/util/printable.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

// POSIX leaves this declaration to the program; the child is given the same environment.
extern char** environ;

namespace engine {

namespace {

constexpr const char* kOpener = "xdg-open";
// Store pages of the game's own builds that are no web address: the "windows" build's store links.
constexpr std::string_view kStoreSchemes[] = {"zune:"};

// Only s is folded to lower case, so prefix must already be lower case. The folding is ASCII and
// ignores the locale.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool UrlOpener::acceptable(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    for (std::string_view scheme : kStoreSchemes)
        if (starts_with_nocase(url, scheme)) return url.size() > scheme.size() && url[scheme.size()] != '-';
    size_t start;
    if (starts_with_nocase(url, "http://"))
        start = 7;
    else if (starts_with_nocase(url, "https://"))
        start = 8;
    else
        return false;
    std::string_view authority = url.substr(start);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host;
    if (!authority.empty() && authority.front() == '[') {
        // A bracketed IPv6 host holds colons of its own, so it is cut at ']' and not at the first
        // ':'.
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    return !host.empty();
}

// Does not wait: a child still running is left to run on.
UrlOpener::~UrlOpener() { reap(); }

bool UrlOpener::open(std::string_view url) {
    reap();
    if (!acceptable(url)) {
        refused_.emplace_back(url);
        std::fprintf(stderr, "url: refused \"%s\"\n", printable(url).c_str());
        return false;
    }
    // Recorded before the launch, so an address stays in opened_ even when the program cannot be
    // started.
    opened_.emplace_back(url);
    if (!launch_) return true;
    std::string program = kOpener;
    std::string arg = opened_.back();
    // argv wants writable strings, hence the copies. No shell is involved here, so '&' or ';' in
    // the address reaches the program unchanged.
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno.
    const int err = ::posix_spawnp(&pid, kOpener, nullptr, nullptr, argv, environ);
    if (err != 0) {
        std::fprintf(stderr, "url: cannot start %s: %s\n", kOpener, std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlOpener::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        // An interrupted call says nothing about the child, so it is kept for the next reap.
        if (r < 0 && errno == EINTR) return false;
        // 0: still running. Anything else (done, or not ours to wait for any more) lets it go.
        return r != 0;
    });
}

}  // namespace engine
