#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/util/file_writer.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/stored_files.hpp"
#include "game/main.hpp"
#include "tests/e2e/road.hpp"
#include "tests/support/harness.hpp"

// Every file the game keeps, damaged in every way a disk, a kill or a hand can damage it: the game starts,
// plays the road once, and no readable good data is replaced by worse.
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

enum class Format { Json, Record };

struct StoredFile {
    std::string name;
    std::string store;    // a build that reads it
    Format format;
    std::string good;
    std::string grows;    // a key the road raises by one, or ""
    std::string follows = "";  // a file whose loss rightly resets this one (a list's version)
};

std::string shipped(const std::string& rel) {
    return engine::read_file(fs::path(MEDLINGS_RESOURCE_DIR) / rel).value_or("");
}

const std::vector<StoredFile>& stored_files() {
    static const std::vector<StoredFile> files = {
        {"session.dat", "play", Format::Json,
         R"({"music":false,"sound":true,"patient_count":42,"notifications":false,"restored":false,"first_run":1700000000})",
         "patient_count"},
        {"coins.dat", "play", Format::Json, R"({"coins":77})", "coins"},
        {"options.data", "play", Format::Record, "rate_dialog_choice<=>2~rate_dialog_first_show_date<=>1700000000~", ""},
        {"lib_ads_settings.json", "play", Format::Json, shipped("lib_ads/lib_ads_settings.json"), ""},
        {"lib_ads_data.json", "play", Format::Json, R"({"last_update":1700000000})", ""},
        {"adid.json", "play", Format::Json, R"({"adid":"0f8fad5b-d9cb-469f-a165-70867728950e","uuid":true})", ""},
        {"lak_ref.json", "play", Format::Json, R"({"checked":true})", ""},
        {"gdpr_notice.json", "play", Format::Json, R"({"seen":true})", ""},
        {"crosspromo.json", "play", Format::Json, shipped("cross_v2/crosspromo_play.json"), ""},
        {"crosspromo_version.json", "play", Format::Json, R"({"version":3,"last_update":1700000000})", ""},
        {"crossPromo.data", "amazon", Format::Record, shipped("cross/crossPromo_amazon.data"), ""},
        {"crossPromoVersion.data", "amazon", Format::Record, "version<=>3~last_update<=>1700000000~", "",
         "crossPromo.data"},
    };
    return files;
}

enum class Damage { Missing, Empty, Truncated, Garbage, WrongTypes, Deep, Huge, Folder, Unreadable, Locked };
const std::map<Damage, const char*> kDamages = {
    {Damage::Missing, "missing"},       {Damage::Empty, "empty"},         {Damage::Truncated, "truncated"},
    {Damage::Garbage, "garbage"},       {Damage::WrongTypes, "wrong types"}, {Damage::Deep, "nested deep"},
    {Damage::Huge, "huge"},             {Damage::Folder, "a folder in its place"},
    {Damage::Unreadable, "unreadable (a link to itself)"}, {Damage::Locked, "unreadable (no permission)"}};

// Every value of a JSON document turned into one of another type.
json retyped(const json& v) {
    if (v.is_object()) {
        json out = json::object();
        for (const auto& [k, x] : v.items()) out[k] = x.is_structured() ? json("text") : retyped(x);
        return out;
    }
    if (v.is_array()) return json::object({{"1", v.empty() ? json(1) : retyped(v[0])}});
    if (v.is_string()) return json::array({5});
    if (v.is_number()) return "many";
    return json::object();
}

void damage(const fs::path& p, const StoredFile& f, Damage d) {
    std::error_code ec;
    fs::remove(p, ec);
    auto put = [&](const std::string& s) { ASSERT_TRUE(engine::write_file_atomic(p, s)); };
    switch (d) {
        case Damage::Missing: break;
        case Damage::Empty: put(""); break;
        case Damage::Truncated: put(f.good.substr(0, f.good.size() / 2)); break;
        case Damage::Garbage: put(std::string("\x00\xff{\"<=>~:\x80\xc3(garbage", 18)); break;
        case Damage::WrongTypes:
            if (f.format == Format::Json) put(engine::dump_json(retyped(engine::parse_json(f.good).value_or(json()))));
            else put("rate_dialog_choice<=>many~version<=>true~1<=>~last_update:1<=>x~1:app_id:2<=>{}~");
            break;
        case Damage::Deep: {
            // Deep enough for any recursion of ours to show under the sanitizers; the JSON reader's own depth
            // limit is another matter.
            const int depth = 500;
            std::string s;
            if (f.format == Format::Json) {
                for (int i = 0; i < depth; ++i) s += "{\"a\":[";
                for (int i = 0; i < depth; ++i) s += "]}";
            } else {
                for (int i = 0; i < depth; ++i) s += "a:";
                s += "b<=>1~";
            }
            put(s);
            break;
        }
        case Damage::Huge:
            put(f.format == Format::Json ? f.good + std::string(2 << 20, ' ') : f.good + std::string(2 << 20, '~'));
            break;
        case Damage::Folder:
            fs::create_directories(p / "inside");
            break;
        case Damage::Unreadable:
            fs::create_symlink(p.filename(), p);
            break;
        case Damage::Locked:
            put(f.good);
            fs::permissions(p, fs::perms::none);
            break;
    }
}

// What stands at a path, to tell whether it is still the damaged file: the bytes of a file, a link's target,
// a folder's entries.
std::string snapshot(const fs::path& p) {
    std::error_code ec;
    const auto st = fs::symlink_status(p, ec);
    if (ec || st.type() == fs::file_type::not_found) return "missing";
    if (st.type() == fs::file_type::symlink) return "link to " + fs::read_symlink(p, ec).string();
    if (st.type() == fs::file_type::directory) {
        std::string out = "folder:";
        for (const auto& e : fs::directory_iterator(p, ec)) out += " " + e.path().filename().string();
        return out;
    }
    const bool locked = (st.permissions() & fs::perms::owner_read) == fs::perms::none;
    if (locked) fs::permissions(p, fs::perms::owner_read, fs::perm_options::add, ec);
    std::string out = "file: " + engine::read_file(p).value_or("(unreadable)");
    if (locked) fs::permissions(p, fs::perms::owner_read, fs::perm_options::remove, ec);
    return out;
}

// The entries of a text record, as written.
std::map<std::string, std::string> record_entries(const std::string& text) {
    std::map<std::string, std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('~', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (size_t at = piece.find("<=>"); at != std::string::npos) out[piece.substr(0, at)] = piece.substr(at + 3);
        start = end + 1;
    }
    return out;
}

// A good file after the road: as it was, but for the one value the road raises.
void expect_kept(const fs::path& p, const StoredFile& f) {
    SCOPED_TRACE(f.name);
    auto now = engine::read_file(p);
    ASSERT_TRUE(now) << "gone";
    if (f.format == Format::Record) {
        EXPECT_EQ(record_entries(*now), record_entries(f.good));
        return;
    }
    auto before = engine::parse_json(f.good), after = engine::parse_json(*now);
    ASSERT_TRUE(before && after) << *now;
    if (!before->is_object()) {
        EXPECT_EQ(*after, *before);
        return;
    }
    for (const auto& [k, v] : before->items()) {
        ASSERT_TRUE(after->contains(k)) << k;
        if (k == f.grows) EXPECT_EQ((*after)[k], v.get<int>() + 1) << k;
        else EXPECT_EQ((*after)[k], v) << k;
    }
}

// Rows of stored_files(), which reads the shipped documents and so is made when the tests run.
class DamagedFiles : public ::testing::TestWithParam<size_t> {};
constexpr size_t kStoredFiles = 12;
// Set in the child that plays the case of a file without permission as an unprivileged user.
constexpr const char* kLockedOnly = "MEDLINGS_DAMAGED_LOCKED_ONLY";

// Root reads a file whatever its permissions say: the case of a file without permission is played again in a
// fresh run of this test as the user "nobody", in a temporary folder that user owns; where "nobody" cannot reach
// the build, as root without the capabilities that pass over permissions.
void play_locked_unprivileged(size_t row) {
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "no unprivileged user to drop to";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    std::string self = fs::read_symlink("/proc/self/exe").string();
    auto become_nobody = [&] { return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0; };
    auto wait_for = [](pid_t child) {
        int status = 0;
        return ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const pid_t probe = ::fork();
    ASSERT_GE(probe, 0);
    if (probe == 0) {
        const bool reach = become_nobody() && ::access(self.c_str(), X_OK) == 0 &&
                           ::access(MEDLINGS_RESOURCE_DIR, R_OK | X_OK) == 0 &&
                           ::access(MEDLINGS_RENDERED_DIR, R_OK | X_OK) == 0;
        ::_exit(reach ? 0 : 1);
    }
    const bool as_nobody = wait_for(probe) == 0;

    std::string tmp = (fs::temp_directory_path() / "medlings3-unprivileged-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmp.data()), nullptr);
    if (as_nobody) {
        ASSERT_EQ(::chown(tmp.c_str(), uid, gid), 0);
    }
    std::string filter =
        "--gtest_filter=EveryStoredFile/DamagedFiles.TheGamePlaysOnAndKeepsEveryGoodFile/" + std::to_string(row);
    std::vector<std::string> env_text = {std::string(kLockedOnly) + "=1", "TMPDIR=" + tmp, "HOME=" + tmp};
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (!v.starts_with("TMPDIR=") && !v.starts_with("HOME=") && !v.starts_with(kLockedOnly))
            env_text.emplace_back(v);
    }
    std::vector<char*> env;
    for (auto& v : env_text) env.push_back(v.data());
    env.push_back(nullptr);
    char* argv[] = {self.data(), filter.data(), nullptr};
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Dropped from the bounding set, the capabilities are gone from the program that follows.
        const bool dropped = as_nobody ? become_nobody()
                                       : ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE) == 0 &&
                                             ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH) == 0;
        if (dropped) ::execve(argv[0], argv, env.data());
        ::_exit(127);
    }
    EXPECT_EQ(wait_for(child), 0) << "the unprivileged run failed" << (as_nobody ? " (as nobody)" : " (as root)");
    engine::remove_tree_quietly(tmp);
}

TEST_P(DamagedFiles, TheGamePlaysOnAndKeepsEveryGoodFile) {
    ASSERT_EQ(stored_files().size(), kStoredFiles);
    const StoredFile& damaged = stored_files()[GetParam()];
    const bool locked_only = std::getenv(kLockedOnly) != nullptr;
    for (const auto& [d, what] : kDamages) {
        if (locked_only && d != Damage::Locked) continue;
        SCOPED_TRACE(damaged.name + " " + what);
        if (d == Damage::Locked && ::geteuid() == 0 && !locked_only) {
            play_locked_unprivileged(GetParam());
            continue;
        }
        testsupport::Harness h({.profile = "android", .seed = 5});
        const fs::path docs = h.engine().dirs().documents;
        fs::create_directory(docs / "xpcache");
        for (const auto& f : stored_files()) ASSERT_TRUE(engine::write_file_atomic(docs / f.name, f.good)) << f.name;
        const fs::path p = docs / damaged.name, aside = engine::damaged_name(p);
        damage(p, damaged, d);
        if (d == Damage::Locked) {
            const int fd = ::open(p.c_str(), O_RDONLY);
            if (fd >= 0) ::close(fd);
            ASSERT_LT(fd, 0) << "the file without permission can be read";
        }
        const std::string before = snapshot(p);

        game::main::start(h.engine(), {.constants = {.targetPlatform = damaged.store}, .seed = 20261226});
        game::G().kestro_settings.fast_forward = true;
        EXPECT_EQ(e2e::play_road(h), "");
        EXPECT_EQ(h.engine().errors_reported(), 0);
        // The road reads every file of the table: one that stands as a folder is noticed.
        if (d == Damage::Folder) {
            EXPECT_TRUE(game::stored_files::was_refused(p)) << "never read";
        }
        game::drop_globals();
        engine::file_writer().flush();

        for (const auto& f : stored_files())
            if (f.name != damaged.name && f.follows != damaged.name) expect_kept(docs / f.name, f);
        // The damaged file itself: where it was, or kept aside whole before a save took its place.
        if (d == Damage::Missing) {
            EXPECT_FALSE(fs::exists(aside));
        } else if (snapshot(p) != before) {
            EXPECT_EQ(snapshot(aside), before) << "replaced without a kept copy";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStoredFile, DamagedFiles, ::testing::Range<size_t>(0, kStoredFiles));

}  // namespace
