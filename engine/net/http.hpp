#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string method = "GET";
    std::string url{};
    std::vector<std::pair<std::string, std::string>> headers{};
    std::string body{};
    int timeout_ms = 30000;                    // whole transfer; 0 or less waits forever
    size_t max_body_bytes = 16 * 1024 * 1024;  // also caps downloads, so a runaway answer can't fill memory or disk
};

struct HttpResponse {
    uint64_t id = 0;
    int status = 0;
    bool is_error = false;  // transport error: refused, timeout, DNS, TLS, cut body, body too large
    std::string error{};
    std::string body{};     // empty for downloads: the body went to the file
    std::vector<std::pair<std::string, std::string>> headers{};  // of the last answer after redirects
    std::optional<std::filesystem::path> file{};               // set only when the download was moved into place
};

// HTTP over curl's multi interface. Nothing here blocks: poll() advances every
// transfer without waiting and answers the finished ones on the calling thread. A few transfers run at
// once and the rest wait their turn in order. Redirects are followed only to https addresses; any other
// redirect fails the request as a transport error.
class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    // Judges a complete download before it takes the destination's place: nothing to keep it, else the
    // reason it is refused (a transport error; the old file stays).
    using Accept = std::function<std::optional<std::string>(const std::filesystem::path& file)>;

    Http();
    ~Http();  // drops every transfer without answering it
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // An answer always arrives through a later poll(), never from inside these calls.
    uint64_t request(HttpRequest req, Callback on_done);
    // The body goes to a temporary file beside the destination, made afresh under an unpredictable name (never
    // through a link or into a file that was there), which replaces the destination only after a complete 2xx
    // answer that accept, when given, takes; otherwise any old file stays.
    uint64_t download(HttpRequest req, std::filesystem::path destination, Callback on_done, Accept accept = {});

    void cancel(uint64_t id);  // no answer arrives for it afterwards
    void cancel_all();
    void poll();
    size_t active() const;  // transfers whose answer has not been delivered yet
    size_t running() const { return transfers_.size(); }  // on the network now; the others wait their turn

    void set_dispatch(std::function<void(const std::function<void()>&)> guard);
    // Sends requests for host:port to target_host:target_port, keeping the URL's host name.
    void add_connect_to(std::string host, int port, std::string target_host, int target_port);
    // Tests: refuse (as a transport error) every request for a host that is neither on this machine nor
    // aliased to it with add_connect_to, so nothing, not even a name lookup, leaves the machine.
    void set_loopback_only(bool on) { loopback_only_ = on; }

private:
    struct Transfer;
    struct Ready {
        uint64_t id;
        HttpResponse response;
        Callback on_done;
    };

    uint64_t start(HttpRequest req, std::optional<std::filesystem::path> destination, Callback on_done,
                   Accept accept = {});
    void pump();  // starts waiting transfers while there is room
    bool launch(Transfer& t);
    // Nothing when the answer is no redirect to follow; "" when the transfer went on at the new address;
    // else the reason it fails.
    std::optional<std::string> follow_redirect(Transfer& t, int curl_code);
    void fail_soon(uint64_t id, std::string error, Callback on_done);
    Ready finish(std::unique_ptr<Transfer> t, int curl_code);
    void deliver();

    void* multi_ = nullptr;  // CURLM*, kept opaque so callers need no curl headers
    uint64_t next_id_ = 1;
    std::vector<std::unique_ptr<Transfer>> transfers_;  // running
    std::deque<std::unique_ptr<Transfer>> queued_;       // waiting for a free place
    std::vector<Ready> ready_;
    std::vector<std::string> connect_to_;
    std::function<void(const std::function<void()>&)> guard_;
    bool polling_ = false;
    bool loopback_only_ = false;
    bool stays_on_machine(const std::string& url) const;
};

}  // namespace engine
