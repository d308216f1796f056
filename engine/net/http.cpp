/*
 * Runs HTTP transfers on one curl multi handle, driven by poll() and never blocking. A request
 * gets its id in start() and waits in queued_, pump() launches it into transfers_ when a place is
 * free, and poll() moves it to ready_, where deliver() hands the answer to its callback. Refusals
 * and launch failures go straight to ready_, so callers hear of them by the same path. A redirect
 * is relaunched on a new easy handle while its transfer keeps its place in transfers_. Downloads
 * are written to a temporary file that is renamed over the destination only when everything has
 * succeeded.
 */
#include "engine/net/http.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string_view>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Global curl setup must happen once per process, before any handle is made, however many Http
// objects there are or whichever threads make them.
void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* as_multi(void* p) { return static_cast<CURLM*>(p); }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // curl passes header lines with their line end still on, so CR and LF are cut from the back as
    // well.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool has_line_break(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

constexpr int kMaxRedirects = 5;
// Transfers at once; the rest wait in order. A long icon list must not open hundreds of sockets and files.
constexpr size_t kMaxRunning = 4;

bool is_redirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool is_https(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return false;
    // The cast matters: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

}  // namespace

// One request from queue to answer, owning its curl handle, header lists and temporary file. curl
// keeps raw pointers to it and to its error buffer, so it must stay at one address while launched;
// it is therefore not copyable and lives behind a unique_ptr.
struct Http::Transfer {
    uint64_t id = 0;
    HttpRequest request;
    int redirects = 0;
    // Null until launch() and again after release_easy().
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_slist* connect_to = nullptr;
    Callback on_done;
    HttpResponse response;
    size_t max_body = 0;
    // Body bytes of the current answer, dropped ones included. It never exceeds max_body, so the
    // subtraction in on_body cannot wrap.
    size_t received = 0;
    bool too_large = false;
    bool write_failed = false;
    std::optional<fs::path> destination;
    Accept accept;
    fs::path temp;  // made only when a 2xx answer begins
    std::FILE* file = nullptr;
    bool open_failed = false;
    char error[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        release_easy();
        discard_temp();
    }

    // The easy handle goes first because curl does not copy the lists it was given. Everything is
    // nulled, so a second call does nothing; the handle must already be out of the multi handle.
    void release_easy() {
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        curl_slist_free_all(headers);
        headers = nullptr;
        curl_slist_free_all(connect_to);
        connect_to = nullptr;
    }

    long status() const {
        long code = 0;
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    // Makes the file next to the destination, so the later rename stays in one folder and can
    // replace the old file in one step. For "icon.png" the name is ".icon.png.part-" and six
    // characters chosen by mkostemp.
    bool open_temp() {
        if (file) return true;
        if (open_failed || !temp.empty()) return false;  // one temporary per transfer
        // mkstemp creates with O_EXCL: a link or a FIFO someone put in the folder is never opened.
        std::string name =
            (destination->parent_path() / ("." + destination->filename().string() + ".part-XXXXXX")).string();
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        // mkostemp creates the file readable by its owner only; 0644 gives the finished download
        // ordinary permissions.
        if (fd >= 0 && ::fchmod(fd, 0644) == 0) file = ::fdopen(fd, "wb");
        // Remembered even when fchmod or fdopen failed, so discard_temp() still removes the file.
        if (fd >= 0) temp = name;
        if (fd >= 0 && !file) ::close(fd);
        open_failed = !file;
        return !open_failed;
    }

    // fclose flushes what is still buffered, so a full disk may show only here; the result must
    // count as a write error.
    bool close_file() {
        if (!file) return true;
        bool ok = std::fclose(file) == 0;
        file = nullptr;
        return ok;
    }

    void discard_temp() {
        close_file();
        if (temp.empty()) return;
        std::error_code ec;
        fs::remove(temp, ec);
        temp.clear();
    }

    // Returning less than len makes curl abort with a write error. The flag set beforehand tells
    // finish() the real cause.
    static size_t on_body(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t len = size * count;
        if (len > t->max_body - t->received) {
            t->too_large = true;
            return 0;
        }
        if (t->destination) {
            // Only a successful answer goes to the file; the body of an error or a redirect is dropped.
            const long status = t->status();
            if (status < 200 || status >= 300) {
                // Dropped bytes still count, so the size limit and the announced length check in
                // finish() hold for error answers too.
                t->received += len;
                return len;
            }
            if (!t->open_temp()) return 0;
            if (std::fwrite(data, 1, len, t->file) != len) {
                t->write_failed = true;
                return 0;
            }
        } else {
            t->response.body.append(data, len);
        }
        t->received += len;
        return len;
    }

    // Called once for each header line, including the status line and the blank last line, which
    // has no colon and is skipped.
    static size_t on_header(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t len = size * count;
        std::string_view line(data, len);
        if (line.starts_with("HTTP/")) {
            t->response.headers.clear();  // a new answer begins, after a redirect or an interim 1xx
        } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            t->response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                             std::string(trim(line.substr(colon + 1))));
        }
        return len;
    }
};

Http::Http() {
    init_curl_once();
    multi_ = curl_multi_init();
}

// Every easy handle has to leave the multi handle before that is cleaned up.
Http::~Http() {
    cancel_all();
    if (multi_) curl_multi_cleanup(as_multi(multi_));
}

uint64_t Http::request(HttpRequest req, Callback on_done) {
    return start(std::move(req), std::nullopt, std::move(on_done));
}

uint64_t Http::download(HttpRequest req, fs::path destination, Callback on_done, Accept accept) {
    return start(std::move(req), std::move(destination), std::move(on_done), std::move(accept));
}

// Queues a failure as a finished answer, so the callback runs from deliver() and never inside the
// caller's own call.
void Http::fail_soon(uint64_t id, std::string error, Callback on_done) {
    HttpResponse r;
    r.id = id;
    r.is_error = true;
    r.error = std::move(error);
    ready_.push_back(Ready{id, std::move(r), std::move(on_done)});
}

// Lets curl parse the URL, so the host judged here is read by the same rules as the one connected
// to. A URL that does not parse counts as leaving the machine.
bool Http::stays_on_machine(const std::string& url) const {
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = false;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        std::string h = host, prefix = h + ":" + port + ":";
        // A name that merely starts like a loopback address ("127.0.0.1.example") would be looked up.
        const bool numeric = h.find_first_not_of("0123456789.") == std::string::npos;
        ok = h == "localhost" || h == "[::1]" || (numeric && h.rfind("127.", 0) == 0);
        for (const auto& entry : connect_to_) ok = ok || entry.rfind(prefix, 0) == 0;
    }
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(u);
    return ok;
}

uint64_t Http::start(HttpRequest req, std::optional<fs::path> destination, Callback on_done, Accept accept) {
    // Taken before the checks, so a refused request also has an id to be answered or cancelled by.
    uint64_t id = next_id_++;
    if (loopback_only_ && !stays_on_machine(req.url)) {
        fail_soon(id, "offline: the host is not on this machine", std::move(on_done));
        return id;
    }
    for (const auto& [name, value] : req.headers) {
        // A line break inside a name or value would end the header early and put a further line
        // into the request.
        if (name.empty() || has_line_break(name) || has_line_break(value)) {
            fail_soon(id, "bad header", std::move(on_done));
            return id;
        }
    }
    if (!multi_) {
        fail_soon(id, "cannot start the transfer", std::move(on_done));
        return id;
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->response.id = id;
    t->max_body = req.max_body_bytes;
    if (destination) {
        // A path such as "icons/" names only a folder, leaving nothing to build the temporary name
        // from or to rename onto.
        if (!destination->has_filename()) {
            fail_soon(id, "download destination has no file name", std::move(on_done));
            return id;
        }
        t->destination = std::move(destination);
        t->accept = std::move(accept);
    }
    t->request = std::move(req);
    t->on_done = std::move(on_done);
    queued_.push_back(std::move(t));
    pump();
    return id;
}

// A transfer that cannot be launched is answered as failed and takes no place, so the loop goes on
// to the next one waiting.
void Http::pump() {
    while (transfers_.size() < kMaxRunning && !queued_.empty()) {
        std::unique_ptr<Transfer> t = std::move(queued_.front());
        queued_.pop_front();
        if (!launch(*t)) {
            fail_soon(t->id, "cannot start the transfer", std::move(t->on_done));
            continue;
        }
        transfers_.push_back(std::move(t));
    }
}

// Sets up a new easy handle from t.request and adds it to the multi handle. Used for the first
// address and again for each redirect, so it must depend only on the request and on fields
// follow_redirect() has reset. On false, t.easy is null.
bool Http::launch(Transfer& transfer) {
    Transfer* t = &transfer;
    const HttpRequest& req = t->request;
    t->easy = curl_easy_init();
    if (!t->easy) return false;

    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
    // Keeps curl from using signals for timeouts, which would be unsuitable in a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t);
    // Redirects are followed here, not by curl, so each target is checked first (see follow_redirect).
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
#endif
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 also requires the certificate to match the URL's host, even when add_connect_to sends the
    // connection elsewhere.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (req.timeout_ms > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(req.timeout_ms));
    // Lets curl give up early when the announced length is too big; on_body enforces the limit on
    // what really arrives. A limit beyond curl_off_t would turn negative in the cast, so it is
    // left to on_body alone.
    if (req.max_body_bytes <= static_cast<size_t>(std::numeric_limits<curl_off_t>::max()))
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.max_body_bytes));

    if (req.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (req.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        // The body options below make the request a POST; for methods such as PUT only the word
        // sent is replaced.
        if (req.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, req.method.c_str());
        // Always hand curl the body, even an empty one, or it would read the body from stdin.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
        // The size must be set before this call: curl then copies that many bytes, where it would
        // otherwise stop at the first zero byte.
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, req.body.data());
    }

    bool has_expect = false;
    for (const auto& [name, value] : req.headers) {
        // In curl's syntax "Name;" sends a header with an empty value, while "Name:" would remove
        // the header.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headers = curl_slist_append(t->headers, line.c_str());
        if (curl_strequal(name.c_str(), "Expect")) has_expect = true;
    }
    // A waiting "100-continue" round trip would only slow small posts down.
    if (!has_expect) t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    for (const auto& entry : connect_to_) t->connect_to = curl_slist_append(t->connect_to, entry.c_str());
    if (t->connect_to) curl_easy_setopt(e, CURLOPT_CONNECT_TO, t->connect_to);

    if (curl_multi_add_handle(as_multi(multi_), e) != CURLM_OK) {
        t->release_easy();
        return false;
    }
    return true;
}

// Restarts the transfer at the target of a 3xx answer. When it returns a reason, the old handle
// may still be in the multi handle, and the caller takes it out.
std::optional<std::string> Http::follow_redirect(Transfer& t, int curl_code) {
    const long status = t.status();
    if (curl_code != CURLE_OK || !is_redirect(status)) return std::nullopt;
    char* target = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &target);
    if (!target) return std::nullopt;  // no Location: the 3xx is the answer
    // Copied because target belongs to the easy handle, which release_easy() frees below. curl has
    // already resolved a relative Location to a full address.
    const std::string url = target;
    // With a limit of 5, the fifth redirect is followed and the sixth fails.
    if (++t.redirects > kMaxRedirects) return std::string("too many redirects");
    // A redirect must never take a request down to plain http, or to another scheme.
    if (!is_https(url)) return std::string("redirect to a non-https address refused");
    if (loopback_only_ && !stays_on_machine(url)) return std::string("offline: the redirect leaves this machine");
    HttpRequest& req = t.request;
    req.url = url;
    // A POST answered with 301, 302 or 303 goes on as a GET without a body, and a PUT does so only
    // on 303. 307 and 308 repeat method and body unchanged.
    if ((status == 303 && req.method != "HEAD") || ((status == 301 || status == 302) && req.method == "POST")) {
        req.method = "GET";
        req.body.clear();
    }
    curl_multi_remove_handle(as_multi(multi_), t.easy);
    t.release_easy();
    // Clears what the redirect answer left, so the next answer is measured and reported alone.
    t.response.headers.clear();
    t.response.body.clear();
    t.received = 0;
    t.error[0] = 0;
    if (!launch(t)) return std::string("cannot start the transfer");
    return std::string();
}

// Turns a transfer already out of the multi handle into its answer. An HTTP status such as 404 is
// not an error here: is_error covers only failures of the transfer, of the file or of accept.
Http::Ready Http::finish(std::unique_ptr<Transfer> t, int curl_code) {
    auto code = static_cast<CURLcode>(curl_code);
    HttpResponse r = std::move(t->response);
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);

    // An empty successful download still makes its (empty) file.
    if (t->destination && code == CURLE_OK && status >= 200 && status < 300) t->open_temp();
    // Closed before accept and the rename, so both see the whole file on disk.
    bool file_ok = t->close_file() && !t->open_failed;
    // Our own flags come before the curl code, because an abort from on_body reaches curl only as
    // a general write error.
    if (t->too_large || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "body too large";
    } else if (t->write_failed || !file_ok) {
        r.error = "cannot write the download's temporary file";
    } else if (code != CURLE_OK) {
        r.error = t->error[0] ? std::string(t->error) : std::string(curl_easy_strerror(code));
    } else if (t->destination) {
        curl_off_t announced = -1;
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced >= 0 && static_cast<size_t>(announced) != t->received) r.error = "body shorter than announced";
    }
    const bool complete = r.error.empty() && t->destination && r.status >= 200 && r.status < 300;
    if (complete && t->accept)
        if (auto refused = t->accept(t->temp)) r.error = "refused: " + *refused;
    r.is_error = !r.error.empty();
    if (r.is_error) r.body.clear();

    if (t->destination && !r.is_error && r.status >= 200 && r.status < 300) {
        std::error_code ec;
        fs::rename(t->temp, *t->destination, ec);
        if (ec) {
            r.is_error = true;
            r.error = "cannot move the download into place";
        } else {
            // The temporary name no longer exists; clearing it leaves discard_temp() nothing to
            // remove.
            t->temp.clear();
            r.file = *t->destination;
        }
    }
    t->discard_temp();
    return Ready{t->id, std::move(r), std::move(t->on_done)};
}

void Http::poll() {
    // A callback or accept may call poll() again; the nested call returns at once, as the outer
    // one is still walking its lists.
    if (polling_) return;
    polling_ = true;
    // Clears the flag even when a callback throws, or every later poll() would return early.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{polling_};

    if (multi_ && (!transfers_.empty() || !queued_.empty())) {
        pump();
        CURLM* multi = as_multi(multi_);
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copied at once, since removing the handle from the multi handle makes msg invalid.
            CURL* easy = msg->easy_handle;
            int code = msg->data.result;
            auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                   [easy](const auto& t) { return t->easy == easy; });
            if (it == transfers_.end()) continue;
            if (auto redirect = follow_redirect(**it, code)) {
                if (redirect->empty()) continue;  // under way again, at the new address
                // The handle is null when the relaunch itself failed, as launch() has then
                // released it.
                if ((*it)->easy) curl_multi_remove_handle(multi, (*it)->easy);
                std::unique_ptr<Transfer> t = std::move(*it);
                transfers_.erase(it);
                fail_soon(t->id, std::move(*redirect), std::move(t->on_done));
                continue;
            }
            curl_multi_remove_handle(multi, easy);
            std::unique_ptr<Transfer> t = std::move(*it);
            transfers_.erase(it);
            ready_.push_back(finish(std::move(t), code));
        }
        // Fills the places just freed; these transfers make their first progress at the next poll.
        pump();
    }
    deliver();
}

// Goes by id and searches afresh each time, because a callback may start or cancel requests and so
// change ready_.
void Http::deliver() {
    // Only what finished before this round: answers to requests made by callbacks wait for the next poll.
    std::vector<uint64_t> batch;
    batch.reserve(ready_.size());
    for (const auto& r : ready_) batch.push_back(r.id);
    for (uint64_t id : batch) {
        auto it = std::find_if(ready_.begin(), ready_.end(), [id](const Ready& r) { return r.id == id; });
        if (it == ready_.end()) continue;  // cancelled by an earlier callback
        // Moved out before the call, so changes to ready_ made by the callback cannot touch the
        // response it is reading.
        Ready r = std::move(*it);
        ready_.erase(it);
        if (!r.on_done) continue;
        auto call = [&r] { r.on_done(r.response); };
        if (guard_) guard_(call);
        else call();
    }
}

// An id is in at most one of the three lists, so the search ends at the first hit. Unknown or
// already answered ids do nothing.
void Http::cancel(uint64_t id) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const auto& t) { return t->id == id; });
    if (it != transfers_.end()) {
        // Must come before the erase, whose destructor cleans up the easy handle.
        curl_multi_remove_handle(as_multi(multi_), (*it)->easy);
        transfers_.erase(it);
        // During a poll the free place is left for a later pump(), at the latest the one that
        // opens the next poll().
        if (!polling_) pump();
        return;
    }
    if (std::erase_if(queued_, [id](const auto& t) { return t->id == id; }) > 0) return;
    std::erase_if(ready_, [id](const Ready& r) { return r.id == id; });
}

void Http::cancel_all() {
    for (auto& t : transfers_) curl_multi_remove_handle(as_multi(multi_), t->easy);
    transfers_.clear();
    queued_.clear();
    ready_.clear();
}

size_t Http::active() const { return transfers_.size() + queued_.size() + ready_.size(); }

void Http::set_dispatch(std::function<void(const std::function<void()>&)> guard) { guard_ = std::move(guard); }

void Http::add_connect_to(std::string host, int port, std::string target_host, int target_port) {
    connect_to_.push_back(host + ":" + std::to_string(port) + ":" + target_host + ":" + std::to_string(target_port));
}

}  // namespace engine
