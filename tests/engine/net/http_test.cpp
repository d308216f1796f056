/*
 * Runs the HTTP client against a fixture server on this machine and checks what its callbacks
 * receive and what its downloads leave on disk. Requests are started without waiting and make
 * progress as the test polls, so the helpers poll until a callback has stored its answer. A
 * transport failure sets is_error, whereas a status such as 404 or 500 counts as an ordinary
 * answer. Download tests also list the directory, since neither a lost old file nor a stray
 * temporary would show in the response. The last test checks that engines made for headless runs
 * refuse hosts beyond this machine.
 */
#include "engine/net/http.hpp"
#include "engine/core/engine.hpp"
#include "tests/support/fixture_server.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <strings.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::Http;
using engine::HttpRequest;
using engine::HttpResponse;
using testsupport::FixtureServer;
using Behaviour = FixtureServer::Behaviour;

// Finds a header whatever its letter case and returns the first match, or an empty string if there
// is none. Sizes are compared first because strncasecmp with a length would also accept a longer
// key that merely starts with the name.
std::string header(const HttpResponse& r, std::string_view name) {
    for (const auto& [k, v] : r.headers)
        if (k.size() == name.size() && strncasecmp(k.data(), name.data(), k.size()) == 0) return v;
    return {};
}

// Reads the bytes unchanged. A file that cannot be opened reads as an empty string, so comparing
// with the expected text also catches a missing file.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the bytes are written out before the next line of a test runs.
void write(const fs::path& p, std::string_view text) { std::ofstream(p, std::ios::binary) << text; }

// Lists one directory without descending. Names starting with a dot are included, so a hidden
// temporary shows up in the comparisons.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "http_test_XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and
        // tmpl holds the real directory name only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw if something cannot be removed. Symbolic links are
        // removed themselves, not followed.
        fs::remove_all(dir, ec);
    }

    // Polls as the frame loop would; the deadline only keeps a broken build from hanging.
    template <class Done>
    bool pump_until(Done done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before polling, so one that already holds returns without
        // another poll. A false result means the deadline passed.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Sends one request and polls until it is answered, also checking that the answer carries the
    // id request() returned. If none comes, the test is marked failed and an empty response is
    // returned, so the caller's checks go on without reading an empty optional.
    HttpResponse fetch(HttpRequest req) {
        std::optional<HttpResponse> got;
        uint64_t id = http.request(std::move(req), [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(pump_until([&] { return got.has_value(); }));
        EXPECT_EQ(got.value_or(HttpResponse{}).id, id);
        return got.value_or(HttpResponse{});
    }

    // The same for a download, without a check on the finished file.
    HttpResponse fetch_to(HttpRequest req, const fs::path& destination) {
        std::optional<HttpResponse> got;
        http.download(std::move(req), destination, [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(pump_until([&] { return got.has_value(); }));
        return got.value_or(HttpResponse{});
    }

    // Members are destroyed in reverse order, so the client and its transfers go before the server
    // they talk to.
    FixtureServer server;
    Http http;
    fs::path dir;
};

TEST_F(HttpTest, SuccessCarriesStatusBodyAndHeaders) {
    server.serve("/doc", R"({"ok":true})");
    HttpResponse r = fetch({.url = server.url("/doc")});
    EXPECT_FALSE(r.is_error) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"ok":true})");
    EXPECT_EQ(header(r, "content-type"), "application/json");
    // By the time the caller sees an answer, its transfer no longer counts as active.
    EXPECT_EQ(http.active(), 0u);
}

TEST_F(HttpTest, AnswersOtherThanSuccess) {
    // One row for each kind of outcome. An empty body option means the body is not compared with a
    // fixed text; it does not mean the body must be empty.
    struct Case {
        const char* name;
        const char* path;  // nullptr: a port where nothing listens
        Behaviour behaviour;
        int timeout_ms;
        size_t max_body;
        bool is_error;
        int status;  // checked when not a transport error
        std::optional<std::string> body;
    };
    const Case cases[] = {
        {"refused", nullptr, Behaviour::Normal, 30000, 1 << 20, true, 0, std::nullopt},
        {"not found", "/absent", Behaviour::Normal, 30000, 1 << 20, false, 404, std::nullopt},
        {"server error page", "/broken", Behaviour::Error500Html, 30000, 1 << 20, false, 500, std::nullopt},
        {"garbage", "/garbage", Behaviour::Garbage, 30000, 1 << 20, false, 200,
         std::string(FixtureServer::garbage_body())},
        {"timeout", "/slow", Behaviour::Slow, 100, 1 << 20, true, 0, std::nullopt},
        {"body too large", "/huge", Behaviour::Huge, 30000, 1 << 20, true, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This address stays in use only for the row without a path; the other rows replace it
        // with the server's.
        std::string url = "http://127.0.0.1:" + std::to_string(FixtureServer::refused_port()) + "/x";
        if (c.path) {
            // "/absent" is left unregistered so that the server answers 404. The string_view makes
            // this a comparison of text, not of pointers.
            if (std::string_view(c.path) != "/absent") server.serve(c.path, "{}");
            server.set_behaviour(c.path, c.behaviour);
            url = server.url(c.path);
        }
        HttpResponse r = fetch({.url = url, .timeout_ms = c.timeout_ms, .max_body_bytes = c.max_body});
        EXPECT_EQ(r.is_error, c.is_error) << r.error;
        if (c.is_error) {
            EXPECT_FALSE(r.error.empty());
            // A failed request hands over no part of a body, even when bytes had already arrived,
            // as with the one that goes over the 1 << 20 byte limit.
            EXPECT_TRUE(r.body.empty());
        } else {
            EXPECT_EQ(r.status, c.status);
        }
        if (c.body) {
            EXPECT_EQ(r.body, *c.body);
        }
        if (c.behaviour == Behaviour::Error500Html) {
            EXPECT_NE(r.body.find("<html>"), std::string::npos);
        }
        if (c.behaviour == Behaviour::Huge) {
            EXPECT_EQ(r.error, "body too large");
        }
    }
}

TEST_F(HttpTest, CancelledRequestIsNeverAnswered) {
    server.serve("/slow", "late");
    server.set_behaviour("/slow", Behaviour::Slow, 100);
    bool answered = false;
    uint64_t id = http.request({.url = server.url("/slow")}, [&](const HttpResponse&) { answered = true; });
    // Waiting until the server has seen the request makes sure the cancel meets a transfer under
    // way, not one still to be sent.
    ASSERT_TRUE(pump_until([&] { return server.requests().size() == 1; }));
    http.cancel(id);
    // The cancel takes effect at once: no poll comes between it and this check.
    EXPECT_EQ(http.active(), 0u);

    // A later request on the same slow path gives the cancelled answer time to arrive.
    std::optional<HttpResponse> second;
    http.request({.url = server.url("/slow")}, [&](const HttpResponse& r) { second = r; });
    ASSERT_TRUE(pump_until([&] { return second.has_value(); }));
    EXPECT_EQ(second->body, "late");
    EXPECT_FALSE(answered);
}

TEST_F(HttpTest, DestroyingDropsPendingAnswers) {
    server.serve("/slow", "late");
    server.set_behaviour("/slow", Behaviour::Slow, 100);
    auto own = std::make_unique<Http>();
    bool answered = false;
    own->request({.url = server.url("/slow")}, [&](const HttpResponse&) { answered = true; });
    // pump_until polls the fixture's client, not this one, so the loop is written out here.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.requests().empty() && std::chrono::steady_clock::now() < deadline) {
        own->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The server has the request but holds its answer back, so the client is destroyed in
    // mid-transfer and must drop the callback without calling it.
    own.reset();
    EXPECT_FALSE(answered);
}

TEST_F(HttpTest, CallbacksMayCancelAndRequestDuringDispatch) {
    // The first answer's callback cancels the second transfer, which the server holds back so it is still
    // under way then however the machine's load spreads the answers over polls.
    server.serve("/doc", "fresh");
    server.serve("/held", "late");
    server.set_behaviour("/held", FixtureServer::Behaviour::Slow, 1500);
    // The parent directory does not exist, so the download fails on its file although the server
    // answers. That gives the callback an error to see.
    fs::path nowhere = dir / "missing" / "file";
    uint64_t second = 0;
    bool second_answered = false;
    std::optional<HttpResponse> follow_up;
    http.download({.url = server.url("/doc")}, nowhere, [&](const HttpResponse& r) {
        EXPECT_TRUE(r.is_error);
        // The id is read by reference. It is assigned after this download is started, but before
        // the first poll, which is when the callback can run.
        http.cancel(second);
        // Starting a request from inside a callback changes the client's transfers while it is
        // handing out answers; the new one is finished by later polls.
        http.request({.url = server.url("/doc")}, [&](const HttpResponse& f) { follow_up = f; });
    });
    second = http.download({.url = server.url("/held")}, nowhere, [&](const HttpResponse&) { second_answered = true; });
    ASSERT_TRUE(pump_until([&] { return follow_up.has_value(); }));
    EXPECT_EQ(follow_up->body, "fresh");
    EXPECT_FALSE(second_answered);
}

TEST_F(HttpTest, AnswersRunInsideTheDispatchWrapper) {
    server.serve("/doc", "{}");
    bool inside = false;
    bool answered_inside = false;
    // The flag is true only while the wrapper is running the function it was given, so a callback
    // that sees it set was called through the wrapper.
    http.set_dispatch([&](const std::function<void()>& fn) {
        inside = true;
        fn();
        inside = false;
    });
    std::optional<HttpResponse> got;
    http.request({.url = server.url("/doc")}, [&](const HttpResponse& r) {
        answered_inside = inside;
        got = r;
    });
    ASSERT_TRUE(pump_until([&] { return got.has_value(); }));
    EXPECT_TRUE(answered_inside);
}

TEST_F(HttpTest, FailedDownloadLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* name;
        Behaviour behaviour;
        bool registered;
        bool is_error;
        int status;
    };
    // The status is compared only for rows that are not errors, so the numbers in the first and
    // last rows have no effect.
    const Case cases[] = {
        {"cut short", Behaviour::CutShort, true, true, 0},
        {"server error", Behaviour::Error500Html, true, false, 500},
        {"not found", Behaviour::Normal, false, false, 404},
        {"refused by the caller", Behaviour::Normal, true, true, 200},
    };
    fs::path destination = dir / "creative.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, so that damage done by one cannot pass unseen or spill into
        // the next.
        write(destination, "old");
        // The index comes from the element's address, so the loop variable has to stay a reference
        // into the array; a copy would give a meaningless number.
        std::string path = "/case" + std::to_string(&c - cases);
        if (c.registered) server.serve(path, "partial new bytes", "image/png");
        server.set_behaviour(path, c.behaviour);
        std::optional<HttpResponse> got;
        http.download(
            {.url = server.url(path)}, destination, [&](const HttpResponse& r) { got = r; },
            [](const fs::path& file) -> std::optional<std::string> {
                // Returning a text rejects the finished file with that reason, and nullopt accepts
                // it. The served text is 17 bytes long, so the complete download in the last row
                // is turned down here.
                if (fs::file_size(file) == 17) return "not a picture";  // "partial new bytes"
                return std::nullopt;
            });
        ASSERT_TRUE(pump_until([&] { return got.has_value(); }));
        const HttpResponse r = *got;
        EXPECT_EQ(r.is_error, c.is_error) << r.error;
        if (!c.is_error) {
            EXPECT_EQ(r.status, c.status);
        }
        EXPECT_FALSE(r.file.has_value());
        EXPECT_EQ(read(destination), "old");
        // An exact match of the whole directory, so a temporary left behind under whatever name
        // fails the test.
        EXPECT_EQ(names_in(dir), std::set<std::string>{"creative.png"});
    }
}

TEST_F(HttpTest, CompletedDownloadReplacesTheOldFile) {
    // The served file has a directory of its own, so that listing "docs" shows only what was
    // planted there and what the download did.
    fs::create_directory(dir / "src");
    fs::create_directory(dir / "docs");
    // The length is given because the text holds a zero byte; without it the string would end
    // after "new".
    write(dir / "src" / "served.png", std::string("new\0bytes", 9));
    server.serve_file("/creative.png", dir / "src" / "served.png");
    fs::path destination = dir / "docs" / "creative.png";
    write(destination, "old");
    // What a hand may put where an older run named its temporaries: a link to a file elsewhere, a FIFO that
    // would hold an opening writer for ever. Neither is opened, and neither is what lands.
    write(dir / "victim.dat", "kept");
    // Writing through this link would change victim.dat, which is why its content is checked after
    // the download.
    fs::create_symlink(dir / "victim.dat", dir / "docs" / ".creative.png.part-1");
    ASSERT_EQ(::mkfifo((dir / "docs" / ".creative.png.part-2").c_str(), 0644), 0);

    HttpResponse r = fetch_to({.url = server.url("/creative.png")}, destination);
    EXPECT_FALSE(r.is_error) << r.error;
    EXPECT_EQ(r.status, 200);
    ASSERT_TRUE(r.file.has_value());
    EXPECT_EQ(*r.file, destination);
    EXPECT_EQ(read(destination), std::string("new\0bytes", 9));
    EXPECT_EQ(read(dir / "victim.dat"), "kept");
    // Both planted entries are still there under their names, and the download's own temporary is
    // gone.
    EXPECT_EQ(names_in(dir / "docs"),
              (std::set<std::string>{"creative.png", ".creative.png.part-1", ".creative.png.part-2"}));
    // The mode is compared exactly: a temporary with mode 0600 moved into place unchanged would
    // fail here.
    EXPECT_EQ((fs::status(destination).permissions() & fs::perms::all), fs::perms(0644));
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyToHttps) {
    server.serve("/doc", "plain http body");
    // The second target is relative and resolves against the server's own address, so it is plain
    // http as well.
    const std::string cases[] = {server.url("/doc"), "/doc", "ftp://127.0.0.1/doc", "file:///etc/passwd"};
    for (const auto& location : cases) {
        SCOPED_TRACE(location);
        const std::string path = "/moved" + std::to_string(&location - cases);
        server.serve_redirect(path, location);
        // The recorded requests add up over the loop, so the count is taken afresh for each target
        // and only the redirecting path itself may add one.
        const size_t before = server.requests().size();
        HttpResponse r = fetch({.url = server.url(path)});
        EXPECT_TRUE(r.is_error);
        EXPECT_NE(r.error.find("non-https"), std::string::npos) << r.error;
        EXPECT_TRUE(r.body.empty());
        EXPECT_EQ(server.requests().size(), before + 1);  // the target was never asked

        write(dir / "icon.png", "old");
        // The same redirect met by a download must leave the old file alone and create nothing
        // beside it.
        HttpResponse d = fetch_to({.url = server.url(path)}, dir / "icon.png");
        EXPECT_TRUE(d.is_error);
        EXPECT_EQ(read(dir / "icon.png"), "old");
        EXPECT_EQ(names_in(dir), std::set<std::string>{"icon.png"});
    }
    // A 3xx without a target is an ordinary answer.
    server.serve("/bare", "", "text/plain", 302);
    // Without a Location there is nothing to follow, so the caller gets the 302 itself and no
    // error.
    HttpResponse bare = fetch({.url = server.url("/bare")});
    EXPECT_FALSE(bare.is_error) << bare.error;
    EXPECT_EQ(bare.status, 302);
}

TEST_F(HttpTest, FewTransfersRunAtOnceAndDownloadsOpenNoFileBeforeTheirAnswer) {
    constexpr int kDownloads = 24;
    for (int i = 0; i < kDownloads; ++i) server.serve("/icon" + std::to_string(i), "png " + std::to_string(i));
    server.serve("/missing", "gone", "text/plain", 404);
    int answered = 0;
    for (int i = 0; i < kDownloads; ++i)
        http.download({.url = server.url("/icon" + std::to_string(i))}, dir / ("icon" + std::to_string(i) + ".png"),
                      [&](const HttpResponse& r) {
                          EXPECT_FALSE(r.is_error) << r.error;
                          ++answered;
                      });
    std::optional<HttpResponse> missing;
    http.download({.url = server.url("/missing")}, dir / "missing.png", [&](const HttpResponse& r) { missing = r; });
    // Nothing has been polled yet, so starting 25 downloads has created no file at all.
    EXPECT_TRUE(names_in(dir).empty());
    // active() counts waiting transfers too, while running() below counts only those being carried
    // out.
    EXPECT_EQ(http.active(), size_t{kDownloads} + 1);
    size_t most = 0;
    ASSERT_TRUE(pump_until([&] {
        most = std::max(most, http.running());
        size_t parts = 0;
        // Adding the comparison's result counts 1 for each name that contains the temporary
        // marker.
        for (const auto& name : names_in(dir)) parts += name.find(".part-") != std::string::npos;
        // Checked before each poll: if files were opened for waiting downloads, their number would
        // go above the running transfers.
        EXPECT_LE(parts, http.running());
        return answered == kDownloads && missing.has_value();
    }));
    EXPECT_GT(most, 0u);
    // With 25 transfers asked for, staying at four or fewer means the others were made to wait.
    EXPECT_LE(most, 4u);
    EXPECT_EQ(missing->status, 404);
    // One file for each icon and none for the 404, whose body is not saved.
    EXPECT_EQ(names_in(dir).size(), size_t{kDownloads});
    // The contents differ by number, so this also catches answers written to the wrong
    // destination.
    EXPECT_EQ(read(dir / "icon7.png"), "png 7");
}

TEST_F(HttpTest, PostCarriesBodyHeadersAndQuery) {
    server.serve("/submit", "plain");
    // The path has a plain answer and another for k=v, so receiving "matched" proves that the
    // query reached the server.
    server.serve_query("/submit", "k", "v", "matched");
    HttpResponse r = fetch({.method = "POST",
                            .url = server.url("/submit?k=v"),
                            .headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"X-Token", "abc"}},
                            .body = "a=1&b=2"});
    EXPECT_FALSE(r.is_error) << r.error;
    EXPECT_EQ(r.body, "matched");

    auto seen = server.requests();
    // An ASSERT, because the lines below index the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/submit");
    EXPECT_EQ(seen[0].query, (std::map<std::string, std::string>{{"k", "v"}}));
    EXPECT_EQ(seen[0].body, "a=1&b=2");
    // Sent as "X-Token" and looked up in lower case, since header names do not depend on case.
    EXPECT_EQ(seen[0].header("x-token"), "abc");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpTest, ConnectToAliasSendsTheMakersHostToTheFixture) {
    server.serve("/x", "aliased");
    // Only the connection is redirected; the URL keeps its host name, so nothing has to resolve
    // maker.test.
    http.add_connect_to("maker.test", 80, "127.0.0.1", server.port());
    HttpResponse r = fetch({.url = "http://maker.test:80/x"});
    EXPECT_FALSE(r.is_error) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "aliased");
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    // rfind with position 0 tests for a prefix, which leaves room for a port after the name.
    EXPECT_EQ(seen[0].header("Host").rfind("maker.test", 0), 0u);
}

// Every way the tests, tools and benchmarks run the engine reaches only this machine: a request for any other
// host is refused before curl sees it, so not even its name is looked up, while the fixture server answers.
TEST(Loopback, HeadlessRunsRefuseEveryHostBeyondThisMachine) {
    // The last two names begin like this machine's but belong to another domain, so a check of the
    // prefix alone would let them through.
    const char* outside[] = {"https://maker.example/ads/get_settings_v3.php", "http://8.8.8.8/",
                             "http://[2001:db8::1]/", "http://127.0.0.1.example/", "http://localhost.example/"};
    FixtureServer server;
    server.serve("/here", "on this machine");
    testsupport::Harness harness;
    engine::Engine bare;  // as the fuzz targets and the drawing fixtures make it
    // The harness's engine and the bare one go through the same checks, so neither may depend on
    // setup that only the other gets.
    for (Http* http : {&harness.engine().http(), &bare.http()}) {
        for (const char* url : outside) {
            SCOPED_TRACE(url);
            std::optional<HttpResponse> got;
            http->request({.url = url}, [&](const HttpResponse& r) { got = r; });
            // Checked before any polling: the refused request never became a running transfer.
            EXPECT_EQ(http->running(), 0u);
            // The refusal still arrives through poll() like other answers, and a single poll is
            // enough.
            http->poll();
            ASSERT_TRUE(got);
            EXPECT_TRUE(got->is_error);
            EXPECT_NE(got->error.find("offline"), std::string::npos) << got->error;
        }
        std::optional<HttpResponse> here;
        http->request({.url = server.url("/here")}, [&](const HttpResponse& r) { here = r; });
        // At 1 ms or more a turn this waits at least 20 s before giving up; pump_until belongs to
        // the fixture class, which this test does not use.
        for (int i = 0; i < 20000 && !here; ++i) {
            http->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(here);
        EXPECT_EQ(here->body, "on this machine");
    }
}

}  // namespace
