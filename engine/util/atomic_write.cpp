/*
 * Replaces a file by way of a temporary in the same folder, which keeps the rename within one
 * filesystem. The steps are chained on ok, and err keeps the first failure. Until the rename a
 * failure deletes the temporary and leaves the target as it was; after it, an error concerns the
 * folder's sync and the target already has the new content.
 */
#include "engine/util/atomic_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        // A write may take fewer bytes than asked: of 10 with 4 taken, the next round sends the
        // other 6.
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

int write_file_atomic_quiet(const fs::path& path, std::string_view data, unsigned mode) {
    if (!path.has_filename()) return EINVAL;
    std::string tmp = path.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return errno;
    // mkstemp makes the file private; most saves are ordinary user files.
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && write_all(fd, data) && ::fsync(fd) == 0;
    // Saved at once, because close and unlink can overwrite errno.
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        // Zero would read as success to the caller.
        return err ? err : EIO;
    }
    // The rename lives in the folder: until the folder is on the disk, a power loss can undo it.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno;
    err = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    return err;
}

bool write_file_atomic(const fs::path& path, std::string_view data, unsigned mode) {
    const int err = write_file_atomic_quiet(path, data, mode);
    if (err) std::fprintf(stderr, "files: cannot write %s: %s\n", path.c_str(), std::strerror(err));
    return err == 0;
}

}  // namespace engine
