/*
 * Runs an HTTP server on a loopback port in its own thread, answering from routes the tests
 * register and logging what was asked. A request is logged first, then matched to a route, and
 * last shaped by the behaviour set for its path, such as a delay, an error page or a dropped
 * connection. Test threads and request handlers share the tables, the log and the stopping flag
 * under one mutex, and lookups return copies so that it is not held while a response is built. The
 * constructor returns once the server is accepting; the destructor raises the flag before it stops
 * the server, which cuts delays short.
 */
#include "tests/support/fixture_server.hpp"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {

struct Route {
    std::string body;
    std::string content_type;
    int status = 200;
    // When set, the file's contents replace body on each request.
    std::optional<std::filesystem::path> file;
    std::string location{};  // sent as the Location header when set
};

// Matches on one query parameter; others in the URL are ignored. With key "id" and value "1",
// "?id=1&x=2" matches and "?id=2" does not.
struct QueryRoute {
    std::string path;
    std::string key;
    std::string value;
    Route route;
};

struct PathBehaviour {
    FixtureServer::Behaviour behaviour = FixtureServer::Behaviour::Normal;
    int slow_ms = 0;
};

// 64 MiB in chunks of 64 KiB, which makes 1024 writes.
constexpr size_t kHugeBytes = size_t{64} << 20;
constexpr size_t kHugeChunk = size_t{64} << 10;
// An array rather than a pointer, so that sizeof also counts what follows the zero byte inside.
constexpr char kGarbage[] = "\x89PN\x00G}{]] not json \xff\xfe\x01 <<<";

std::optional<std::string> read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Gives the first header of that name in any letter case, or an empty string when there is none.
// Lengths are compared first because strncasecmp alone would accept a mere prefix.
std::string RecordedRequest::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (k.size() == name.size() && strncasecmp(k.data(), name.data(), k.size()) == 0) return v;
    return {};
}

struct FixtureServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    // Guards stopping, the three tables and the recorded requests.
    mutable std::mutex mutex;
    std::condition_variable stop_cv;
    bool stopping = false;
    std::map<std::string, Route> routes;
    std::vector<QueryRoute> query_routes;
    std::map<std::string, PathBehaviour> behaviours;
    std::vector<RecordedRequest> recorded;

    // The URL's own query only: httplib also mixes form fields of a POST body into its params.
    static std::map<std::string, std::string> query_of(const httplib::Request& req) {
        std::map<std::string, std::string> query;
        auto mark = req.target.find('?');
        if (mark == std::string::npos) return query;
        httplib::Params params;
        httplib::detail::parse_query_text(req.target.substr(mark + 1), params);
        // emplace keeps the first value of a repeated key: "a=1&a=2" yields a=1.
        for (const auto& [k, v] : params) query.emplace(k, v);
        return query;
    }

    void record(const httplib::Request& req, const std::map<std::string, std::string>& query) {
        RecordedRequest r;
        r.method = req.method;
        r.path = req.path;
        r.query = query;
        for (const auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
        r.body = req.body;
        std::lock_guard lock(mutex);
        recorded.push_back(std::move(r));
    }

    // Query routes win over plain ones, and among them the earliest registered. The behaviour
    // depends on the path alone, so it covers both kinds; without an entry the caller's default
    // stays.
    std::optional<Route> find_route(const httplib::Request& req, const std::map<std::string, std::string>& query,
                                    PathBehaviour& behaviour) {
        std::lock_guard lock(mutex);
        if (auto b = behaviours.find(req.path); b != behaviours.end()) behaviour = b->second;
        for (const auto& q : query_routes) {
            auto it = query.find(q.key);
            if (q.path == req.path && it != query.end() && it->second == q.value) return q.route;
        }
        if (auto it = routes.find(req.path); it != routes.end()) return it->second;
        return std::nullopt;
    }

    // Returns false when the server is shutting down, so the destructor never waits out a delay.
    bool wait(int ms) {
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's value, true once stopping is set, hence the negation.
        // The mutex is released while waiting, so other requests go on.
        return !stop_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    bool is_stopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        auto query = query_of(req);
        record(req, query);
        PathBehaviour behaviour;
        std::optional<Route> route = find_route(req, query, behaviour);
        // Read anew for each request, so a changed file shows at once; one that cannot be opened
        // ends as a 404.
        if (route && route->file) {
            auto data = read_file(*route->file);
            if (data) route->body = std::move(*data);
            else route.reset();
        }
        // Comes before the behaviours, which therefore take effect only on paths that have a
        // route.
        if (!route) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        switch (behaviour.behaviour) {
        case Behaviour::Normal:
            break;
        case Behaviour::Error500Html:
            res.status = 500;
            res.set_content("<html><body><h1>500 Internal Server Error</h1></body></html>", "text/html");
            return;
        case Behaviour::Garbage:
            res.status = 200;
            res.set_content(std::string(garbage_body()), route->content_type);
            return;
        case Behaviour::Slow:
            if (!wait(behaviour.slow_ms)) return;
            break;
        case Behaviour::CutShort: {
            // Shared ownership, because the provider runs after this method has returned and its
            // route is gone.
            auto sent = std::make_shared<std::string>(route->body);
            res.status = 200;
            // Promises 1024 bytes more than exist: for a body of 100 the length says 1124, 100 are
            // sent, and the next call, at offset 100, gives up.
            res.set_content_provider(sent->size() + 1024, route->content_type,
                                     [sent](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset >= sent->size()) return false;  // drops the connection
                                         return sink.write(sent->data() + offset, sent->size() - offset);
                                     });
            return;
        }
        case Behaviour::Huge:
            res.status = 200;
            res.set_chunked_content_provider(route->content_type, [this](size_t offset, httplib::DataSink& sink) {
                if (offset >= kHugeBytes) {
                    sink.done();
                    return true;
                }
                // Checked before each chunk so that shutdown need not wait for the whole body.
                if (is_stopping()) return false;
                static const std::string chunk(kHugeChunk, 'h');
                return sink.write(chunk.data(), chunk.size());
            });
            return;
        }
        res.status = route->status;
        if (!route->location.empty()) res.set_header("Location", route->location);
        res.set_content(route->body, route->content_type);
    }
};

FixtureServer::FixtureServer() : impl_(std::make_unique<Impl>()) {
    Impl* impl = impl_.get();
    auto handler = [impl](const httplib::Request& req, httplib::Response& res) { impl->handle(req, res); };
    impl->server.Get(".*", handler);
    impl->server.Post(".*", handler);
    impl->server.Put(".*", handler);
    impl->server.Patch(".*", handler);
    impl->server.Delete(".*", handler);
    impl->server.Options(".*", handler);
    // Bound here rather than in the thread, so the port is known and a failure throws from the
    // constructor.
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    if (impl->port <= 0) throw std::runtime_error("fixture server: cannot bind a loopback port");
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // stop() is a no-op before the accept loop runs, so wait for it.
    while (!impl->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FixtureServer::~FixtureServer() {
    {
        // Setting the flag under the mutex keeps a handler from missing the wake-up between
        // testing it and going to sleep.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stop_cv.notify_all();
    impl_->server.stop();
    // Must come before impl_ is destroyed, since the thread and its handlers use it through a raw
    // pointer.
    impl_->thread.join();
}

int FixtureServer::port() const { return impl_->port; }

// The path is appended as it stands, so it has to bring its own leading slash.
std::string FixtureServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

void FixtureServer::serve(std::string path, std::string body, std::string content_type, int status) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[std::move(path)] = Route{std::move(body), std::move(content_type), status, std::nullopt};
}

void FixtureServer::serve_query(std::string path, std::string query_key, std::string query_value, std::string body,
                                std::string content_type, int status) {
    std::lock_guard lock(impl_->mutex);
    impl_->query_routes.push_back(QueryRoute{std::move(path), std::move(query_key), std::move(query_value),
                                             Route{std::move(body), std::move(content_type), status, std::nullopt}});
}

// The file is not opened here, so it may be written after this call.
void FixtureServer::serve_file(std::string path, std::filesystem::path file) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[std::move(path)] = Route{{}, "application/octet-stream", 200, std::move(file)};
}

void FixtureServer::serve_redirect(std::string path, std::string location, int status) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[std::move(path)] = Route{"moved", "text/plain", status, std::nullopt, std::move(location)};
}

void FixtureServer::set_behaviour(std::string path, Behaviour behaviour, int slow_ms) {
    std::lock_guard lock(impl_->mutex);
    impl_->behaviours[std::move(path)] = PathBehaviour{behaviour, slow_ms};
}

// Returns a copy, which requests arriving later do not change.
std::vector<RecordedRequest> FixtureServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->recorded;
}

// Lets the system pick a free port, notes its number and closes the socket without listening.
// Connections are refused as long as nothing else takes the port, which is not reserved.
int FixtureServer::refused_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("fixture server: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("fixture server: cannot find a free port");
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

// The subtraction drops the literal's terminating zero; the explicit length keeps the one inside.
std::string_view FixtureServer::garbage_body() { return std::string_view(kGarbage, sizeof kGarbage - 1); }

}  // namespace testsupport
