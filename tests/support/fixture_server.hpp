#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

struct RecordedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::string header(std::string_view name) const;  // case-insensitive; empty when absent
};

// A real HTTP server on 127.0.0.1 and a free port, answering from its own
// thread for as long as the object lives. Unknown paths answer 404.
class FixtureServer {
public:
    enum class Behaviour {
        Normal,
        Error500Html,  // status 500 with an HTML page
        Garbage,       // status 200 with garbage_body()
        Slow,          // the normal answer after slow_ms
        CutShort,      // announces more bytes than it sends, then closes the connection
        Huge,          // 64 MiB, chunked
    };

    FixtureServer();
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    int port() const;
    std::string url(std::string_view path) const;  // "http://127.0.0.1:PORT" + path

    // Routes match the path exactly; the query string is ignored unless a
    // serve_query route for that path matches, which then wins.
    void serve(std::string path, std::string body, std::string content_type = "application/json", int status = 200);
    void serve_query(std::string path, std::string query_key, std::string query_value, std::string body,
                     std::string content_type = "application/json", int status = 200);
    // Read at each request, so a test may change the file in between.
    void serve_file(std::string path, std::filesystem::path file);
    // Answers status with a Location header naming location.
    void serve_redirect(std::string path, std::string location, int status = 302);
    void set_behaviour(std::string path, Behaviour behaviour, int slow_ms = 2000);

    std::vector<RecordedRequest> requests() const;

    static int refused_port();  // a loopback port with nothing listening
    static std::string_view garbage_body();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A whole 1 x 1 PNG: what an icon or a creative's image must at least be to be kept and drawn.
inline std::string tiny_png() {
    static const unsigned char k[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00,
        0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
        0x0d, 0x0a, 0x2d, 0xb4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(k), sizeof k);
}

}  // namespace testsupport
