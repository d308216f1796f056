/*
 * Checks which addresses the opener accepts and how it hands one to the system. The first test
 * leaves launching off and reads only the recorded lists. The second puts a script in place of
 * xdg-open, launches it for real, and reads back the arguments it received.
 */
#include "engine/util/url_opener.hpp"

#include "engine/util/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::UrlOpener;

TEST(UrlOpener, RefusesAllButWebAddressesAndStoreLinks) {
    // The length 21 keeps the NUL that follows the 20 characters of the address. Built from the
    // bare literal, the string would end before it and be an ordinary web address.
    const std::string refused[] = {
        "javascript:alert(1)", "file:///etc/passwd", "data:text/html,<b>x</b>", "ftp://example.com/",
        "http://", "https://", "http:///path", "http://@/", "http://:80/", "example.com",
        "http//example.com", "https://exa mple.com/", "https://example.com/a b",
        "https://example.com/\n", "https://example.com/\r\nX: y", "https://example.com/\t",
        std::string("https://example.com/\0x", 21), "https://[::1/", "",
        "zune:", "zune:-x", "zune:a b", "market://details?id=x", "itms-apps://x", "ms-windows-store://x",
    };
    const std::string accepted[] = {
        "https://example.com", "http://example.com/privacy.html", "HTTPS://Example.COM/a?b=c#d",
        "HtTp://127.0.0.1:8080/", "https://user@host/", "https://[::1]:443/x",
        "https://example.com/?q=$(id)&x=`id`;|", "zune:www.microsoft.com/store/apps/9nkestro00011",
    };
    UrlOpener urls;
    for (const auto& u : refused) EXPECT_FALSE(urls.open(u)) << u;
    for (const auto& u : accepted) EXPECT_TRUE(urls.open(u)) << u;
    // Refused text is recorded unchanged and in call order, control characters and the empty
    // string included.
    EXPECT_EQ(urls.refused(), std::vector<std::string>(std::begin(refused), std::end(refused)));
    EXPECT_EQ(urls.opened(), std::vector<std::string>(std::begin(accepted), std::end(accepted)));
    EXPECT_EQ(urls.running(), 0u);
}

// Puts a stand-in opener first on PATH that writes its arguments to a file.
class LaunchingUrlOpener : public ::testing::Test {
protected:
    void SetUp() override {
        dirs_ = engine::Directories::for_test("resources");
        bin_ = dirs_.root / "bin";
        std::filesystem::create_directory(bin_);
        out_ = dirs_.root / "args.txt";
        // The script writes the argument count and then each argument, with a bar after each. It
        // fills a .part file and renames it, so args.txt appears only once complete.
        const std::string script = "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + out_.string() + ".part'\nmv '" +
                                   out_.string() + ".part' '" + out_.string() + "'\n";
        ASSERT_TRUE(engine::write_file_atomic(bin_ / "xdg-open", script));
        ::chmod((bin_ / "xdg-open").c_str(), 0755);
        const char* path = std::getenv("PATH");
        // Copied into a string because setenv may invalidate the pointer from getenv. An unset
        // PATH counts as empty.
        old_path_ = path ? path : "";
        ::setenv("PATH", (bin_.string() + ":" + old_path_).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", old_path_.c_str(), 1);
        engine::remove_tree_quietly(dirs_.root);
    }
    engine::Directories dirs_;
    std::filesystem::path bin_, out_;
    std::string old_path_;
};

TEST_F(LaunchingUrlOpener, PassesTheAddressAsOneArgumentAndReapsTheChild) {
    UrlOpener urls;
    urls.set_launch(true);
    // A shell would expand or split this text at $( ), ${IFS}, the backquotes, & and ;, so it
    // arrives whole only if none interprets it.
    const std::string url = "https://example.com/?q=$(touch${IFS}pwned)&x=`id`;|";
    ASSERT_TRUE(urls.open(url));
    EXPECT_EQ(urls.running(), 1u);
    // Waiting for the child's exit, not measuring it: the bound only keeps a broken run from hanging.
    for (int i = 0; i < 10000 && urls.running() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        urls.reap();
    }
    EXPECT_EQ(urls.running(), 0u);
    // The leading 1 is the argument count. No running child is left by now, so the script has
    // finished its rename.
    EXPECT_EQ(engine::read_file(out_), "1|" + url + "|");
}

}  // namespace
