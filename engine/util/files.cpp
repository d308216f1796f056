/*
 * Builds paths from plain names, reads files with a size limit, sets damaged files aside, clears
 * left-over temporaries and lays out the program's folders. The joins pass each name through
 * is_plain_name before it touches a path. Reads ask file_writer() first and go to the disk when no
 * save is pending, so a caller gets its latest save back. Failures come back as a status, an empty
 * optional or false, mostly with a line on stderr, and filesystem calls take an error code instead
 * of throwing.
 */
#include "engine/util/files.hpp"

#include "engine/util/file_writer.hpp"
#include "engine/util/printable.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "medlings3";

void say(const char* what, const fs::path& p, int err) {
    std::fprintf(stderr, "files: %s %s: %s\n", what, p.c_str(), std::strerror(err));
}

// Falls back to /tmp when the configured folder is unset or unusable, so callers get a path in any
// case.
fs::path system_temp() {
    std::error_code ec;
    fs::path t = fs::temp_directory_path(ec);
    return ec || t.empty() ? fs::path("/tmp") : t;
}

// Tries HOME, then the user's passwd entry, then the temporary folder. The entry's strings live in
// buf, and the returned path copies them before buf goes.
fs::path home_dir() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return system_temp();
}

// The XDG rules: an unset, empty or relative variable means the default under the home folder.
fs::path xdg_home(const char* variable, const char* fallback_under_home) {
    // A relative value counts as unset: XDG_CACHE_HOME=cache still gives .cache under the home
    // folder.
    if (const char* v = std::getenv(variable); v && *v == '/') return v;
    return home_dir() / fallback_under_home;
}

// A folder that already exists is no error. A failure is printed and the caller goes on, so later
// writes there report their own.
void make_folder(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) std::fprintf(stderr, "files: cannot create %s: %s\n", p.c_str(), ec.message().c_str());
}

}  // namespace

bool is_plain_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Refuses two dots anywhere, so "a..b" is turned down as well as "..".
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

std::optional<fs::path> join_plain(const fs::path& dir, std::string_view name) {
    if (!is_plain_name(name)) {
        std::fprintf(stderr, "files: refused name \"%s\"\n", printable(name).c_str());
        return std::nullopt;
    }
    return dir / fs::path(std::string(name));
}

// Checks the path segment by segment: "a/b" becomes dir/a/b, while "", "/a", "a//b" and "a/" each
// hold an empty segment and are refused.
std::optional<fs::path> join_relative(const fs::path& dir, std::string_view rel) {
    fs::path out = dir;
    std::string_view rest = rel;
    while (true) {
        const size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        if (!is_plain_name(segment)) {
            std::fprintf(stderr, "files: refused path \"%s\"\n", printable(rel).c_str());
            return std::nullopt;
        }
        out /= fs::path(std::string(segment));
        if (slash == std::string_view::npos) return out;
        rest.remove_prefix(slash + 1);
    }
}

FileRead read_file_limited(const fs::path& path, size_t limit) {
    FileRead out;
    // A save still on its way to the disk is what the file holds as far as the game is concerned.
    if (auto pending = file_writer().pending(path)) {
        // The limit holds for pending bytes too, so the answer is the same before and after the
        // save lands. Exactly limit bytes still pass.
        if (pending->size() > limit) {
            std::fprintf(stderr, "files: %s is larger than %zu bytes: not read\n", path.c_str(), limit);
            out.status = ReadStatus::TooLarge;
        } else {
            out.status = ReadStatus::Ok;
            out.text = std::move(*pending);
        }
        return out;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO must not hold the frame
    if (fd < 0) {
        // A missing file is the usual first-run answer, not worth a line.
        if (errno == ENOENT) return out;
        say("cannot open", path, errno);
        out.status = ReadStatus::Unreadable;
        return out;
    }
    // Assumed until the end of the file is reached or the size proves too large, so a failed read
    // needs no status of its own.
    out.status = ReadStatus::Unreadable;
    struct stat st {};
    // Asked of the open descriptor, not the path, so the check and the read concern the same file
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "files: not a regular file: %s\n", path.c_str());
    } else if (static_cast<uintmax_t>(st.st_size) > limit) {
        std::fprintf(stderr, "files: %s is larger than %zu bytes: not read\n", path.c_str(), limit);
        out.status = ReadStatus::TooLarge;
    } else {
        std::string text;
        text.reserve(static_cast<size_t>(st.st_size));
        char buf[65536];
        while (true) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                say("cannot read", path, errno);
                break;
            }
            if (n == 0) {
                out.status = ReadStatus::Ok;
                // Handed over only at the end of the file: a read that fails or grows past the
                // limit gives no partial text.
                out.text = std::move(text);
                break;
            }
            // The file may grow while it is read.
            if (text.size() + static_cast<size_t>(n) > limit) {
                std::fprintf(stderr, "files: %s is larger than %zu bytes: not read\n", path.c_str(), limit);
                out.status = ReadStatus::TooLarge;
                break;
            }
            text.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return out;
}

// For callers that need no reason: missing and unreadable files both come back as nothing.
// SIZE_MAX means no limit in practice.
std::optional<std::string> read_file(const fs::path& path) {
    FileRead r = read_file_limited(path, SIZE_MAX);
    if (r.status != ReadStatus::Ok) return std::nullopt;
    return std::move(r.text);
}

// Opens the file instead of just asking for its type, so one without read permission comes back as
// Unreadable. The content is not read.
ReadStatus probe_file(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular ? ReadStatus::Ok : ReadStatus::Unreadable;
}

fs::path damaged_name(const fs::path& path) { return fs::path(path.string() + ".damaged"); }

bool move_aside(const fs::path& path) {
    const fs::path aside = damaged_name(path);
    std::error_code ec;
    // Gone meanwhile: nothing is left to keep, and an older copy stays.
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return true;
    // An older damaged file is replaced by the rename itself, so one copy is kept per path.
    fs::rename(path, aside, ec);
    // A second code, so that looking at the older copy does not overwrite the rename's error in
    // ec.
    std::error_code there;
    if (ec && fs::symlink_status(aside, there).type() != fs::file_type::not_found) {
        // An older copy of another kind (a folder where a file was, or one not empty) is in the way.
        std::error_code gone;
        fs::remove_all(aside, gone);
        ec.clear();
        fs::rename(path, aside, ec);
    }
    if (ec) std::fprintf(stderr, "files: cannot move %s aside: %s\n", path.c_str(), ec.message().c_str());
    return !ec;
}

bool is_stale_temporary(std::string_view name) {
    // "NAME.tmp-" and mkstemp's six letters or digits.
    constexpr std::string_view kTmp = ".tmp-";
    // The size test asks for at least one character before ".tmp-": "save.tmp-a1B2c3" matches,
    // ".tmp-a1B2c3" alone does not.
    if (name.size() > kTmp.size() + 6 && name.substr(name.size() - 6 - kTmp.size(), kTmp.size()) == kTmp) {
        bool letters = true;
        for (char c : name.substr(name.size() - 6)) letters = letters && std::isalnum(static_cast<unsigned char>(c));
        if (letters) return true;
    }
    // ".NAME.part-" and mkstemp's letters or digits (older runs left the transfer's number).
    constexpr std::string_view kPart = ".part-";
    const size_t at = name.rfind(kPart);
    // Wants a leading dot and at least one character between it and ".part-", so ".part-123" is
    // not taken for a temporary.
    if (name.size() < 2 || name[0] != '.' || at == std::string_view::npos || at < 2) return false;
    const std::string_view tail = name.substr(at + kPart.size());
    // Digits may have any length but letters need exactly six: ".a.part-12345678" and
    // ".a.part-x1Y2z3" match, ".a.part-x1" does not.
    bool digits = !tail.empty(), letters = tail.size() == 6;
    for (char c : tail) {
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
        letters = letters && std::isalnum(static_cast<unsigned char>(c));
    }
    return digits || letters;
}

// Walks the whole tree and returns how many entries went. A folder that is missing or cannot be
// listed ends the walk with the count so far.
int remove_stale_temporaries(const fs::path& dir) {
    int removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A link in a temporary's place may point anywhere: it goes itself, never what it points to.
        std::error_code kind;
        // Real folders are walked into but not removed, whatever their name.
        if (it->is_directory(kind) && !it->is_symlink(kind)) continue;
        if (!is_stale_temporary(it->path().filename().string())) continue;
        std::error_code gone;
        // False without an error means the entry had already gone, which is neither counted nor
        // told.
        if (fs::remove(it->path(), gone)) ++removed;
        else if (gone) std::fprintf(stderr, "files: cannot remove %s: %s\n", it->path().c_str(), gone.message().c_str());
    }
    return removed;
}

void remove_tree_quietly(const fs::path& path) {
    // An unset path or the root itself is left alone, since remove_all would take everything below
    // it.
    if (path.empty() || path == path.root_path()) return;
    std::error_code ec;
    fs::remove_all(path, ec);
}

Directories Directories::for_desktop(const fs::path& resources) {
    Directories d;
    d.resources = resources;
    d.documents = xdg_home("XDG_DATA_HOME", ".local/share") / kAppFolder;
    d.caches = xdg_home("XDG_CACHE_HOME", ".cache") / kAppFolder;
    // The process id keeps two runs at the same time out of each other's temporary folder.
    d.temporary = system_temp() / (std::string(kAppFolder) + "-" + std::to_string(::getpid()));
    for (const auto* p : {&d.documents, &d.caches, &d.temporary}) make_folder(*p);
    return d;
}

Directories Directories::for_test(const fs::path& resources) {
    Directories d;
    d.resources = resources;
    std::string root = (system_temp() / (std::string(kAppFolder) + "-test-XXXXXX")).string();
    // Fills in the X's in place and creates the folder in one step, so each test run gets its own.
    // On failure just resources is set.
    if (::mkdtemp(root.data()) == nullptr) {
        say("cannot create a test folder in", system_temp(), errno);
        return d;
    }
    // The three folders lie under root, so removing root clears them together.
    d.root = root;
    d.documents = d.root / "documents";
    d.temporary = d.root / "temporary";
    d.caches = d.root / "caches";
    for (const auto* p : {&d.documents, &d.caches, &d.temporary}) make_folder(*p);
    return d;
}

}  // namespace engine
