#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Writes a temporary beside the target, syncs it, renames it over the target and syncs the folder, so a reader
// sees the old content or the new, never a part, and a confirmed write survives a power loss. Creates no
// folders. mode: the file's permission bits. The quiet form returns 0 or the errno of the failure and prints
// nothing, for a caller that reports failures itself.
bool write_file_atomic(const std::filesystem::path& path, std::string_view data, unsigned mode = 0644);
int write_file_atomic_quiet(const std::filesystem::path& path, std::string_view data, unsigned mode = 0644);

}  // namespace engine
