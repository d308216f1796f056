#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/util/file_writer.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/load_save.hpp"
#include "game/framework/settings.hpp"
#include "game/framework/utils.hpp"
#include "tests/support/harness.hpp"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class UtilsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        auto& g = game::make_globals(h.engine());
        g.kestro_settings = game::settings::build({.debug = true}, h.engine().system());
        g.debug_state.keep_log = true;
    }
    void TearDown() override { game::drop_globals(); }
    fs::path docs() { return h.engine().dirs().documents; }
    void put(const std::string& name, const std::string& text) { std::ofstream(docs() / name) << text; }
    std::vector<std::string> listing() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(docs())) out.push_back(e.path().filename().string());
        return out;
    }
    testsupport::Harness h;
};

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
    engine::file_writer().flush();
    struct stat before{};
    ASSERT_EQ(::stat((docs() / "coins.dat").c_str(), &before), 0);
    ASSERT_TRUE(game::utils::saveTable({{"coins", 4}, {"name", "\xC3\xA9"}}, "coins.dat"));
    engine::file_writer().flush();
    struct stat after{};
    ASSERT_EQ(::stat((docs() / "coins.dat").c_str(), &after), 0);
    // A new file took the old one's place: nobody ever reads a half-written file.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(game::utils::loadTable("coins.dat"), json({{"coins", 4}, {"name", "\xC3\xA9"}}));
    EXPECT_EQ(listing(), std::vector<std::string>{"coins.dat"});
    EXPECT_EQ(game::G().debug_state.table_writes, 2);
}

TEST_F(UtilsFiles, FolderPartNeedsTheFolder) {
    EXPECT_FALSE(game::utils::saveTable({{"a", 1}}, "xpcache/a.json"));
    fs::create_directory(docs() / "xpcache");
    EXPECT_TRUE(game::utils::saveTable({{"a", 1}}, "xpcache/a.json"));
    EXPECT_TRUE(game::utils::fileExists("xpcache/a.json"));
    EXPECT_EQ(game::utils::loadTable("xpcache/a.json"), json({{"a", 1}}));
}

TEST_F(UtilsFiles, NamesThatFormNoPath) {
    fs::create_directory(docs() / "sub");
    put("ok.json", "{}");
    const std::vector<std::string> names = {
        "", "/etc/passwd", (docs() / "ok.json").string(), "../ok.json", "sub/../ok.json", "..",
        "a..b.json", "sub\\ok.json", std::string("ok.json\0x", 9), "sub/", "./ok.json"};
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(game::utils::fileExists(n));
        EXPECT_EQ(game::utils::loadTable(n), std::nullopt);
        EXPECT_FALSE(game::utils::saveTable({{"x", 1}}, n));
    }
    EXPECT_FALSE(fs::exists(docs().parent_path() / "ok.json"));
    EXPECT_EQ(game::G().debug_state.table_writes, 0);
}

TEST_F(UtilsFiles, FileExistsPerDirectory) {
    put("here.json", "{}");
    fs::create_directory(docs() / "folder");
    EXPECT_TRUE(game::utils::fileExists("here.json"));
    EXPECT_FALSE(game::utils::fileExists("folder"));
    EXPECT_FALSE(game::utils::fileExists("here.json", engine::BaseDir::Resource));
    EXPECT_FALSE(game::utils::fileExists("nothing.json"));
}

TEST_F(UtilsFiles, AFileThatCannotBeReadIsNeitherMissingNorSavedOver) {
    put("session.dat", "{\"patient_count\":42}");
    std::vector<std::string> unreadable = {"loop.dat", "folder.dat"};
    fs::create_symlink("loop.dat", docs() / "loop.dat");
    fs::create_directory(docs() / "folder.dat");
    if (::geteuid() != 0) {  // root reads whatever the permissions say
        put("locked.dat", "{\"coins\":77}");
        fs::permissions(docs() / "locked.dat", fs::perms::none);
        unreadable.push_back("locked.dat");
    }
    for (const auto& name : unreadable) {
        EXPECT_FALSE(game::utils::fileExists(name)) << name;
        EXPECT_EQ(game::utils::loadTable(name), std::nullopt) << name;
        EXPECT_FALSE(game::utils::saveTable({{"coins", 10}}, name)) << name;
    }
    EXPECT_TRUE(fs::is_symlink(docs() / "loop.dat"));
    EXPECT_TRUE(fs::is_directory(docs() / "folder.dat"));
    if (::geteuid() != 0) {
        fs::permissions(docs() / "locked.dat", fs::perms::owner_read);
        EXPECT_EQ(game::utils::loadTable("locked.dat"), json({{"coins", 77}}));
    }
    EXPECT_TRUE(game::utils::saveTable({{"coins", 10}}, "fresh.dat"));  // a missing file is made afresh

    put("huge.json", "{\"a\":\"" + std::string(game::utils::kMaxStoredFile, 'x') + "\"}");
    EXPECT_EQ(game::utils::loadTable("huge.json"), std::nullopt);
    EXPECT_TRUE(game::utils::saveTable({{"a", 1}}, "huge.json"));
}

// The disk's refusal comes after the frame that saved: it still gets its line, and the old file stays.
TEST_F(UtilsFiles, AWriteThatFailsOnTheDiskIsHeard) {
    struct Writer {
        const char* name;
        bool (*save)(const json&, const std::string&);
        std::string tag, line;
    };
    const Writer writers[] = {
        {"table.dat", [](const json& t, const std::string& n) { return game::utils::saveTable(t, n); }, "UTILS",
         "cannot write table.dat"},
        {"pairs.dat", [](const json& t, const std::string& n) { return game::load_save::Save(t, n); }, "LOAD_SAVE",
         "Save: cannot write pairs.dat"},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        fs::create_directory(docs() / w.name);  // nothing can be renamed over a folder
        game::G().debug_state.log.clear();
        EXPECT_TRUE(w.save({{"coins", 1}}, w.name));
        engine::file_writer().flush();
        ASSERT_EQ(game::G().debug_state.log.size(), 1u);
        const std::string& said = game::G().debug_state.log[0];
        EXPECT_TRUE(said.starts_with(w.tag + " (") && said.ends_with("): " + w.line)) << said;
        EXPECT_TRUE(fs::is_directory(docs() / w.name));
    }
    EXPECT_EQ(listing().size(), 2u);  // and no temporary is left
}

TEST_F(UtilsFiles, CopyTableIsDeep) {
    const json src = {{"hooks", {{"play_button", {{"p", "house"}}}}}};
    json copy = game::utils::copy_table(src);
    copy["hooks"]["play_button"]["p"] = "other";
    EXPECT_EQ(src["hooks"]["play_button"]["p"], "house");
}

TEST_F(UtilsFiles, PrintRNestsByFourBlanks) {
    game::utils::print_r({{"a", 1}, {"b", {{"c", true}}}}, "X");
    EXPECT_EQ(game::G().debug_state.log, (std::vector<std::string>{"X    [a] => 1", "X    [b] => {", "X        [c] => true",
                                                         "X    }"}));
    game::G().debug_state.log.clear();
    game::utils::print_r({{"list", {"p", 2.5}}});
    EXPECT_EQ(game::G().debug_state.log, (std::vector<std::string>{"[list] => {", "    [1] => p", "    [2] => 2.5", "}"}));
    game::G().debug_state.log.clear();
    game::G().kestro_settings.debug = false;
    game::utils::print_r({{"a", 1}}, "X");
    EXPECT_TRUE(game::G().debug_state.log.empty());
}

}  // namespace
