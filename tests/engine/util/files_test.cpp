/*
 * Exercises the file helpers against real folders: which names may be joined to a folder, how a
 * write replaces a file whole or leaves things as they were, how a read tells its failures apart,
 * which leftovers a cleanup removes, and where the application's directories lie. The fixture
 * gives each of its tests a new directory tree and deletes it afterwards, so tests share no files.
 * ScopedEnv does the same for environment variables, which belong to the whole process and would
 * otherwise leak into later tests.
 */
#include "engine/util/files.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Directories;

class Files : public ::testing::Test {
protected:
    void SetUp() override { dirs_ = Directories::for_test("resources"); }
    void TearDown() override { engine::remove_tree_quietly(dirs_.root); }
    const fs::path& docs() const { return dirs_.documents; }
    Directories dirs_;
};

TEST(FileNames, PlainNamesAreOneHarmlessSegment) {
    struct Case {
        std::string name;
        bool plain;
    };
    // The last row needs its explicit length: as a plain literal it would end at the NUL and
    // become the acceptable name "a".
    const Case cases[] = {
        {"session.dat", true}, {"crossPromo.data", true}, {".hidden", true}, {"a.b.c", true},
        {"", false},           {".", false},              {"..", false},     {"a..b", false},
        {"../x", false},       {"a/b", false},            {"/etc", false},   {"a\\b", false},
        {"x/", false},         {std::string("a\0b", 3), false},
    };
    // Both functions are held to one table, so join_plain() cannot accept a name that
    // is_plain_name() refuses.
    for (const auto& c : cases) {
        EXPECT_EQ(engine::is_plain_name(c.name), c.plain) << '"' << c.name << '"';
        EXPECT_EQ(engine::join_plain("/d", c.name).has_value(), c.plain) << '"' << c.name << '"';
    }
    EXPECT_EQ(engine::join_plain("/d", "a.png"), fs::path("/d/a.png"));
}

TEST(FileNames, RelativePathsKeepToTheirFolder) {
    struct Case {
        std::string rel;
        const char* joined;  // nullptr: refused
    };
    // Refusal goes further than escapes from the folder: "a/./b", "a//b" and "a/" would stay
    // inside it, yet only a path made of proper segments is joined.
    const Case cases[] = {
        {"images/reception/bg.png", "/r/images/reception/bg.png"},
        {"xpcache/a.png", "/r/xpcache/a.png"},
        {"a.png", "/r/a.png"},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"../x", nullptr},
        {"a/../../x", nullptr},
        {"a/./b", nullptr},
        {"a//b", nullptr},
        {"a/", nullptr},
        {"a\\b", nullptr},
        {std::string("a/\0b", 4), nullptr},
    };
    for (const auto& c : cases) {
        const auto joined = engine::join_relative("/r", c.rel);
        if (c.joined)
            EXPECT_EQ(joined, fs::path(c.joined)) << c.rel;
        else
            EXPECT_EQ(joined, std::nullopt) << c.rel;
    }
}

TEST_F(Files, AtomicWriteReplacesTheOldContent) {
    const fs::path p = docs() / "session.dat";
    ASSERT_TRUE(engine::write_file_atomic(p, "old"));
    // The length of 9 carries the NUL and the bytes after it; a plain literal would be cut to
    // "new".
    ASSERT_TRUE(engine::write_file_atomic(p, std::string("new\0bytes", 9)));
    EXPECT_EQ(engine::read_file(p), std::string("new\0bytes", 9));
    // A single entry in the folder shows that the second write left no temporary file beside the
    // target.
    EXPECT_EQ(std::distance(fs::directory_iterator(docs()), fs::directory_iterator()), 1);
}

TEST_F(Files, FailedRenameLeavesTheTargetWholeAndNoTemporary) {
    // A folder stands where the file should go, so the rename must fail after the data is written.
    const fs::path target = docs() / "coins.dat";
    fs::create_directory(target);
    ASSERT_TRUE(engine::write_file_atomic(target / "inner.dat", "old"));
    EXPECT_FALSE(engine::write_file_atomic(target, "new"));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(engine::read_file(target / "inner.dat"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(docs()), fs::directory_iterator()), 1);
}

TEST_F(Files, WriteCreatesNoFolders) {
    EXPECT_FALSE(engine::write_file_atomic(docs() / "xpcache" / "a.png", "x"));
    EXPECT_FALSE(fs::exists(docs() / "xpcache"));
}

TEST_F(Files, ReadRefusesWhatIsNotARegularFile) {
    EXPECT_EQ(engine::read_file(docs() / "missing.dat"), std::nullopt);
    EXPECT_EQ(engine::read_file(docs()), std::nullopt);
    // An empty file reads as an empty string, which callers can tell from the nullopt of a missing
    // one.
    ASSERT_TRUE(engine::write_file_atomic(docs() / "empty.dat", ""));
    EXPECT_EQ(engine::read_file(docs() / "empty.dat"), "");
}

TEST_F(Files, ReadTellsMissingFromUnreadableAndRefusesTheHugeUnread) {
    using engine::ReadStatus;
    ASSERT_TRUE(engine::write_file_atomic(docs() / "small.dat", "12345"));
    ASSERT_TRUE(engine::write_file_atomic(docs() / "big.dat", std::string(6, 'x')));
    fs::create_directory(docs() / "folder.dat");
    fs::create_symlink("loop.dat", docs() / "loop.dat");  // cannot be opened, even by root
    ::mkfifo((docs() / "fifo.dat").c_str(), 0644);
    struct Case {
        const char* name;
        ReadStatus status;
    } cases[] = {{"small.dat", ReadStatus::Ok},          {"missing.dat", ReadStatus::Missing},
                 {"big.dat", ReadStatus::TooLarge},      {"folder.dat", ReadStatus::Unreadable},
                 {"loop.dat", ReadStatus::Unreadable},   {"fifo.dat", ReadStatus::Unreadable}};
    // The limit is inclusive: five bytes pass a limit of 5 and six do not. The FIFO has no writer,
    // so an ordinary blocking open for reading would hang here; the call has to report Unreadable
    // without waiting.
    for (const auto& c : cases) EXPECT_EQ(engine::read_file_limited(docs() / c.name, 5).status, c.status) << c.name;
    EXPECT_EQ(engine::read_file_limited(docs() / "small.dat", 5).text, "12345");
}

TEST_F(Files, StaleTemporariesGoAndEverythingElseStays) {
    // write_file_atomic() creates no folders, so this one must exist before the files below it are
    // written.
    fs::create_directory(docs() / "xpcache");
    const std::vector<std::string> stale = {"session.dat.tmp-a1B2c3", "xpcache/c.json.tmp-ZZZZZZ",
                                            ".icon.png.part-17", "xpcache/.t.json.part-3"};
    // Near misses of the temporary names: three or seven characters after ".tmp-" where six are
    // expected, a ".part-" name without the leading dot, one with nothing after the dash, and
    // "1a", which is neither all digits nor six characters long.
    const std::vector<std::string> kept = {"session.dat", "session.dat.tmp-abc", "notes.tmp-abcdefg",
                                           "icon.png.part-17", ".icon.png.part-", ".x.part-1a", "xpcache/c.json"};
    for (const auto& n : stale) ASSERT_TRUE(engine::write_file_atomic(docs() / n, "x")) << n;
    for (const auto& n : kept) ASSERT_TRUE(engine::write_file_atomic(docs() / n, "x")) << n;
    // Links in a temporary's place, dangling or not, go themselves; what they point to stays.
    const std::vector<std::string> links = {".gone.png.part-Ab3dE9", ".kept.png.part-4"};
    fs::create_symlink(docs() / "nowhere", docs() / links[0]);
    fs::create_symlink(docs() / "session.dat", docs() / links[1]);
    // Four files and two links make 6, including those inside xpcache, so the cleanup has to look
    // into subfolders and count links as well.
    EXPECT_EQ(engine::remove_stale_temporaries(docs()), static_cast<int>(stale.size() + links.size()));
    for (const auto& n : stale) EXPECT_FALSE(fs::exists(docs() / n)) << n;
    // is_symlink() looks at the link itself. exists() follows it, so it would call the dangling
    // link absent even if the link were still there.
    for (const auto& n : links) EXPECT_FALSE(fs::is_symlink(docs() / n)) << n;
    for (const auto& n : kept) EXPECT_TRUE(fs::exists(docs() / n)) << n;
    EXPECT_EQ(engine::remove_stale_temporaries(docs() / "none"), 0);
}

TEST_F(Files, TestDirectoriesAreFreshAndSeparate) {
    const Directories other = Directories::for_test("resources");
    EXPECT_NE(other.root, dirs_.root);
    for (const fs::path* p : {&dirs_.documents, &dirs_.temporary, &dirs_.caches}) {
        EXPECT_TRUE(fs::is_directory(*p)) << *p;
        EXPECT_TRUE(fs::is_empty(*p)) << *p;
        EXPECT_EQ(p->parent_path(), dirs_.root);
    }
    EXPECT_EQ(dirs_.resources, "resources");
    // The fixture removes only its own dirs_, so this second tree has to be deleted here.
    engine::remove_tree_quietly(other.root);
    EXPECT_FALSE(fs::exists(other.root));
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before the change, because a later setenv() may invalidate the
        // pointer from getenv(). nullopt records a variable that was unset, as distinct from one
        // set to an empty string.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // Undoing in reverse matters when a variable was set twice: going from a to b to c saves
        // a, then b, and restoring b, then a ends at the original.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first, it->second->c_str(), 1);
            else
                ::unsetenv(it->first);
        }
    }

private:
    // The names are kept as bare pointers, so they must outlive this object; the string literals
    // passed in do.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(Files, DesktopDirectoriesFollowTheXdgHomes) {
    const std::string home = (dirs_.root / "home").string();
    const std::string data = (dirs_.root / "data").string();
    struct Case {
        const char* data_home;  // nullptr: unset
        const char* cache_home;
        fs::path documents, caches;
    };
    // The first row takes an absolute data home as given and falls back to HOME for the unset
    // cache home. In the second, a relative path and an empty string are both ignored, as if
    // unset.
    const Case cases[] = {
        {data.c_str(), nullptr, fs::path(data) / "medlings3", fs::path(home) / ".cache/medlings3"},
        {"relative/data", "", fs::path(home) / ".local/share/medlings3", fs::path(home) / ".cache/medlings3"},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so one row's variables are put back before the next row sets its
        // own.
        ScopedEnv env;
        env.set("HOME", home.c_str());
        env.set("XDG_DATA_HOME", c.data_home);
        env.set("XDG_CACHE_HOME", c.cache_home);
        const Directories d = Directories::for_desktop("res");
        EXPECT_EQ(d.documents, c.documents);
        EXPECT_EQ(d.caches, c.caches);
        EXPECT_TRUE(fs::is_directory(d.documents));
        EXPECT_TRUE(fs::is_directory(d.caches));
        EXPECT_TRUE(fs::is_directory(d.temporary));
        EXPECT_EQ(d.temporary.filename(), "medlings3-" + std::to_string(::getpid()));
        // The documents and caches folders lie below dirs_.root and go with it in TearDown(). The
        // temporary folder is not checked to be there, so it is removed by hand.
        engine::remove_tree_quietly(d.temporary);
    }
}

}  // namespace
