#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A name from outside (a server, a saved list): one segment, no separator, no "..", not absolute.
bool is_plain_name(std::string_view name);
std::optional<std::filesystem::path> join_plain(const std::filesystem::path& dir, std::string_view name);
// Plain names joined by '/', as in "images/reception/bg.png" or "xpcache/a.png".
std::optional<std::filesystem::path> join_relative(const std::filesystem::path& dir, std::string_view rel);

// Writes a temporary beside the target, syncs it and renames it over the target, so a reader sees
// the old content or the new, never a part. Creates no folders. mode: the file's permission bits.
bool write_file_atomic(const std::filesystem::path& path, std::string_view data, unsigned mode = 0644);
// Regular files only.
std::optional<std::string> read_file(const std::filesystem::path& path);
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
