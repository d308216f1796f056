#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Writing whole files is a leaf of its own: the saves' writer needs it, and the reads here consult that writer.
#include "engine/util/atomic_write.hpp"

namespace engine {

// A name from outside (a server, a saved list): one segment, no separator, no "..", not absolute.
bool is_plain_name(std::string_view name);
std::optional<std::filesystem::path> join_plain(const std::filesystem::path& dir, std::string_view name);
// Plain names joined by '/', as in "images/reception/bg.png" or "xpcache/a.png".
std::optional<std::filesystem::path> join_relative(const std::filesystem::path& dir, std::string_view rel);

// What became of reading a file: a missing one is the usual first run; one that exists but cannot be read
// (permissions, an I/O error, a directory or a device in its place) must not be taken for missing.
enum class ReadStatus { Ok, Missing, Unreadable, TooLarge };
struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::string text;  // the content when Ok
};
// Regular files only. One above limit bytes is refused from its size, unread. A file with a save pending in
// file_writer() reads as the bytes it will hold.
FileRead read_file_limited(const std::filesystem::path& path, size_t limit);
std::optional<std::string> read_file(const std::filesystem::path& path);
// What stands at a path, found without blocking: opened O_NONBLOCK, so a FIFO cannot hold the caller, and
// never written to. Ok: a regular file that can be read; Unreadable: anything else that exists.
ReadStatus probe_file(const std::filesystem::path& path);
// Renames what stands at path (a file, a link, a folder) to "NAME.damaged", replacing an older one, so a
// refused file is kept before anything is written in its place. False, with a line, when it cannot.
bool move_aside(const std::filesystem::path& path);
std::filesystem::path damaged_name(const std::filesystem::path& path);

// The temporaries a kill can leave behind: write_file_atomic's "NAME.tmp-XXXXXX" and a download's
// ".NAME.part-XXXXXX". Removes those under dir (and its folders), files and links alike (a link is never
// followed); returns how many went.
bool is_stale_temporary(std::string_view file_name);
int remove_stale_temporaries(const std::filesystem::path& dir);
void remove_tree_quietly(const std::filesystem::path& path);

struct Directories {
    std::filesystem::path documents, resources, temporary, caches;
    std::filesystem::path root;  // the folder for_test made, to remove as a whole; empty on the desktop

    // XDG data and cache homes, and a per-process temporary folder.
    static Directories for_desktop(const std::filesystem::path& resources);
    // Everything under one fresh folder of the system temp dir.
    static Directories for_test(const std::filesystem::path& resources);
};

}  // namespace engine
