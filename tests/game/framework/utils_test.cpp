/*
 * Exercises how game tables are stored in and read from the documents directory, plus the table
 * copy and print helpers. saveTable hands its work to the engine's file writer, so tests that look
 * at the disk itself flush the writer first. Reading gives either a table or nothing, and names,
 * sizes or file kinds that are not accepted count as nothing. Several tests prepare files directly
 * on the disk, to see what loading and saving do with content the game did not write.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/util/file_writer.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/load_save.hpp"
#include "game/framework/settings.hpp"
#include "game/framework/stored_files.hpp"
#include "game/framework/utils.hpp"
#include "tests/support/harness.hpp"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class UtilsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        auto& g = game::make_globals(h.engine());
        // print_r writes only in a debug build, so the fixture turns debug on and the print test
        // turns it off again for its last check.
        g.kestro_settings = game::settings::build({.debug = true}, h.engine().system());
        g.debug_state.keep_log = true;
    }
    void TearDown() override { game::drop_globals(); }
    fs::path docs() { return h.engine().dirs().documents; }
    // Writes past the file writer. The temporary stream closes at the end of the statement, so the
    // file is complete on return.
    void put(const std::string& name, const std::string& text) { std::ofstream(docs() / name) << text; }
    // Directory order is unspecified, so the result is compared as a list only where one file is
    // expected.
    std::vector<std::string> listing() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(docs())) out.push_back(e.path().filename().string());
        return out;
    }
    testsupport::Harness h;
};

// Objects and arrays count as tables. A bare number, string or null is valid JSON but is refused
// just like broken or empty text.
TEST_F(UtilsFiles, LoadTableGivesTablesOnly) {
    struct Row { const char* content; std::optional<json> expect; };
    const std::vector<Row> rows = {
        {"{}", json::object()},
        {"[1,2]", json::array({1, 2})},
        {"{\"a\":{\"b\":[true]}}", json({{"a", {{"b", {true}}}}})},
        {"{\"a\":", std::nullopt},
        {"", std::nullopt},
        {"5", std::nullopt},
        {"\"text\"", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Row& r : rows) {
        put("t.json", r.content);
        EXPECT_EQ(game::utils::loadTable("t.json"), r.expect) << r.content;
    }
    EXPECT_EQ(game::utils::loadTable("missing.json"), std::nullopt);
}

TEST_F(UtilsFiles, SaveThenLoadRoundTripsAndReplacesByRename) {
    ASSERT_TRUE(game::utils::saveTable({{"coins", 3}}, "coins.dat"));
    // The save may still be waiting in the writer; without the flush, stat could find no file or
    // the previous one.
    engine::file_writer().flush();
    struct stat before{};
    ASSERT_EQ(::stat((docs() / "coins.dat").c_str(), &before), 0);
    // The two escaped bytes are one UTF-8 letter, which has to come back unchanged.
    ASSERT_TRUE(game::utils::saveTable({{"coins", 4}, {"name", "\xC3\xA9"}}, "coins.dat"));
    engine::file_writer().flush();
    struct stat after{};
    ASSERT_EQ(::stat((docs() / "coins.dat").c_str(), &after), 0);
    // A new file took the old one's place: nobody ever reads a half-written file.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(game::utils::loadTable("coins.dat"), json({{"coins", 4}, {"name", "\xC3\xA9"}}));
    // No temporary file may be left beside the finished one.
    EXPECT_EQ(listing(), std::vector<std::string>{"coins.dat"});
    EXPECT_EQ(game::G().debug_state.table_writes, 2);
}

TEST_F(UtilsFiles, FolderPartNeedsTheFolder) {
    // saveTable does not create folders, and it reports the missing one straight away through its
    // return value.
    EXPECT_FALSE(game::utils::saveTable({{"a", 1}}, "xpcache/a.json"));
    fs::create_directory(docs() / "xpcache");
    EXPECT_TRUE(game::utils::saveTable({{"a", 1}}, "xpcache/a.json"));
    // There is no flush in between: a save that returned true must be visible at once to
    // fileExists and loadTable.
    EXPECT_TRUE(game::utils::fileExists("xpcache/a.json"));
    EXPECT_EQ(game::utils::loadTable("xpcache/a.json"), json({{"a", 1}}));
}

TEST_F(UtilsFiles, NamesThatFormNoPath) {
    fs::create_directory(docs() / "sub");
    put("ok.json", "{}");
    // Some of these would lead to the existing ok.json if they were resolved, such as its absolute
    // path or "./ok.json". The length 9 keeps the zero byte and the x after it; as a plain C
    // string the name would end at "ok.json".
    const std::vector<std::string> names = {
        "", "/etc/passwd", (docs() / "ok.json").string(), "../ok.json", "sub/../ok.json", "..",
        "a..b.json", "sub\\ok.json", std::string("ok.json\0x", 9), "sub/", "./ok.json"};
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(game::utils::fileExists(n));
        EXPECT_EQ(game::utils::loadTable(n), std::nullopt);
        EXPECT_FALSE(game::utils::saveTable({{"x", 1}}, n));
    }
    // This is where "../ok.json" would have landed had it been followed out of the documents
    // directory.
    EXPECT_FALSE(fs::exists(docs().parent_path() / "ok.json"));
    EXPECT_EQ(game::G().debug_state.table_writes, 0);
}

TEST_F(UtilsFiles, FileExistsPerDirectory) {
    put("here.json", "{}");
    fs::create_directory(docs() / "folder");
    EXPECT_TRUE(game::utils::fileExists("here.json"));
    // A folder is not a file, even though the name is there.
    EXPECT_FALSE(game::utils::fileExists("folder"));
    EXPECT_FALSE(game::utils::fileExists("here.json", engine::BaseDir::Resource));
    EXPECT_FALSE(game::utils::fileExists("nothing.json"));
}

// A file that is there but refused reads as nothing, and the first save over it keeps it aside, whole, as
// NAME.damaged (the newest one kept): what it held is never lost to the defaults.
TEST_F(UtilsFiles, ARefusedFileIsKeptAsideBeforeASaveReplacesIt) {
    // The text is valid JSON followed by blanks, so size is the only ground for refusing it.
    const std::string huge = "{\"patient_count\":42}" + std::string(game::stored_files::kMaxStoredFile, ' ');
    struct Row {
        std::string name;
        std::function<void(const fs::path&)> make;
        std::function<void(const fs::path&)> check_aside;
    };
    // Takes a copy of the text, because the returned check is stored in a row and runs later.
    const auto same_text = [this](std::string text) {
        return [text](const fs::path& p) { EXPECT_EQ(engine::read_file(p), text); };
    };
    // Besides two unusable texts there is a link to itself, a folder with content and a named
    // pipe. Opening a pipe for reading normally waits for a writer, so a plain open there could
    // hang.
    std::vector<Row> rows = {
        {"loop.dat", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         [](const fs::path& p) { EXPECT_EQ(fs::read_symlink(p), "loop.dat"); }},
        {"folder.dat", [](const fs::path& p) { fs::create_directories(p / "inside"); },
         [](const fs::path& p) { EXPECT_TRUE(fs::is_directory(p / "inside")); }},
        {"fifo.dat", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         [](const fs::path& p) { EXPECT_TRUE(fs::is_fifo(p)); }},
        {"huge.json", [&](const fs::path& p) { put(p.filename(), huge); }, same_text(huge)},
        {"broken.json", [&](const fs::path& p) { put(p.filename(), "{\"coins\":7"); }, same_text("{\"coins\":7")},
    };
    if (::geteuid() != 0)  // root reads whatever the permissions say
        rows.push_back({"locked.dat",
                        [&](const fs::path& p) {
                            put(p.filename(), "{\"coins\":77}");
                            fs::permissions(p, fs::perms::none);
                        },
                        [](const fs::path& p) {
                            // The file moved aside keeps its missing permissions, so the owner's
                            // read right has to be restored before its text can be compared.
                            fs::permissions(p, fs::perms::owner_read);
                            EXPECT_EQ(engine::read_file(p), "{\"coins\":77}");
                        }});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path p = docs() / r.name, aside = docs() / (r.name + ".damaged");
        // An older copy is already there, so the save has to replace it with the newly refused
        // file.
        put(aside.filename(), "an older damaged copy");
        r.make(p);
        // Only regular files that can be opened count as existing. The two with bad content do;
        // the link, the folder, the pipe and the locked file do not.
        EXPECT_EQ(game::utils::fileExists(r.name), r.name == "huge.json" || r.name == "broken.json");
        EXPECT_EQ(game::utils::loadTable(r.name), std::nullopt);
        EXPECT_TRUE(game::utils::saveTable({{"coins", 10}}, r.name));
        engine::file_writer().flush();
        EXPECT_EQ(game::utils::loadTable(r.name), json({{"coins", 10}}));
        r.check_aside(aside);
        // Once aside, later saves go straight over the good new file.
        EXPECT_TRUE(game::utils::saveTable({{"coins", 11}}, r.name));
        engine::file_writer().flush();
        // Had the second save moved a file aside again, the copy would now hold 10 coins in place
        // of the original content.
        r.check_aside(aside);
    }
    EXPECT_TRUE(game::utils::saveTable({{"coins", 10}}, "fresh.dat"));  // a missing file is made afresh
    engine::file_writer().flush();
    EXPECT_FALSE(fs::exists(docs() / "fresh.dat.damaged"));
}

// The disk's refusal comes after the frame that saved (here a file size limit, which binds root as well): one
// line per file however often it is saved, the old file stays, and the save lands with the next save of any
// file once the disk takes it.
TEST_F(UtilsFiles, ASaveThatFailsOnTheDiskIsToldOnceAndTriedAgain) {
    struct Writer {
        const char* name;
        bool (*save)(const json&, const std::string&);
    };
    const Writer writers[] = {
        {"table.dat", [](const json& t, const std::string& n) { return game::utils::saveTable(t, n); }},
        {"pairs.dat", [](const json& t, const std::string& n) { return game::load_save::Save(t, n); }},
    };
    put("table.dat", "{\"coins\":0}");
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Crossing the size limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the writer can handle.
    auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 2048;  // room for the lines told, not for the saves
    const std::string pad(4096, 'p');
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Twenty saves fail in all, ten for each file. Each still returns true, because the disk's
    // answer comes only with the flush.
    for (int i = 1; i <= 10; ++i)
        for (const Writer& w : writers) {
            EXPECT_TRUE(w.save({{"coins", i}, {"pad", pad}}, w.name));
            engine::file_writer().flush();
        }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    const std::string told = ::testing::internal::GetCapturedStderr();
    for (const Writer& w : writers) {
        size_t lines = 0;
        // The full path is part of the searched text, so each file's lines are counted separately.
        const std::string piece = "cannot write " + (docs() / w.name).string();
        for (size_t at = told.find(piece); at != std::string::npos; at = told.find(piece, at + 1)) ++lines;
        EXPECT_EQ(lines, 1u) << w.name << "\n" << told;
    }
    // Reads the file itself and not through loadTable, as the question is what has really reached
    // the disk.
    auto on_disk = [this](const char* name) {
        std::ifstream in(docs() / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(on_disk("table.dat"), "{\"coins\":0}");
    EXPECT_FALSE(fs::exists(docs() / "pairs.dat"));

    // Saving an unrelated file is enough to bring the two waiting ones along. What lands is their
    // latest content, 10 coins, not the first failed attempt.
    EXPECT_TRUE(game::utils::saveTable({{"coins", 1}}, "other.dat"));
    engine::file_writer().flush();
    EXPECT_EQ(engine::parse_json(on_disk("table.dat")), json({{"coins", 10}, {"pad", pad}}));
    EXPECT_NE(on_disk("pairs.dat").find("coins<=>10~"), std::string::npos);
    // None of the failed attempts may leave its temporary file behind.
    for (const auto& name : listing()) EXPECT_FALSE(engine::is_stale_temporary(name)) << name;
}

TEST_F(UtilsFiles, CopyTableIsDeep) {
    const json src = {{"hooks", {{"play_button", {{"p", "house"}}}}}};
    json copy = game::utils::copy_table(src);
    // Changes a value three levels down; if any level were shared, the source would change with
    // it.
    copy["hooks"]["play_button"]["p"] = "other";
    EXPECT_EQ(src["hooks"]["play_button"]["p"], "house");
}

// A given name stands at the head of each line, followed by four blanks per level. Without a name
// the top level has no indent at all.
TEST_F(UtilsFiles, PrintRNestsByFourBlanks) {
    game::utils::print_r({{"a", 1}, {"b", {{"c", true}}}}, "X");
    EXPECT_EQ(game::G().debug_state.log, (std::vector<std::string>{"X    [a] => 1", "X    [b] => {", "X        [c] => true",
                                                         "X    }"}));
    game::G().debug_state.log.clear();
    // The inner braces make an array of two values, not a key with a value, and its entries are
    // printed with numbers from 1.
    game::utils::print_r({{"list", {"p", 2.5}}});
    EXPECT_EQ(game::G().debug_state.log, (std::vector<std::string>{"[list] => {", "    [1] => p", "    [2] => 2.5", "}"}));
    game::G().debug_state.log.clear();
    game::G().kestro_settings.debug = false;
    game::utils::print_r({{"a", 1}}, "X");
    EXPECT_TRUE(game::G().debug_state.log.empty());
}

}  // namespace
