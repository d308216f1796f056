#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/paint.hpp"

// The game's stored files (JSON tables and text records): how a name becomes a path, how a file is read within
// its limit, and how one that was refused is kept aside before anything replaces it.
namespace game::stored_files {

// Stored files above this size are refused unread, and never written.
constexpr size_t kMaxStoredFile = 1024 * 1024;

// The folder a directory stands for in this run.
const std::filesystem::path& folder(engine::BaseDir directory);
// A name is relative to the directory and may hold folders ("xpcache/a.png"); an absolute name or one holding
// "..", a backslash or a NUL forms no path, with a debug line.
std::optional<std::filesystem::path> path_for(const std::string& name, engine::BaseDir directory);

// The content of a stored file; nothing when it is missing, too large or cannot be read. One that exists but is
// refused (unreadable, too large, or not a table where a table is read) is moved aside as NAME.damaged, the newest
// kept, before anything is written in its place: a passing fault or a damaged file never costs the player data.
std::optional<std::string> read_stored(const std::filesystem::path& path, const std::string& name);
// True when nothing stands in the way of a save: the file is missing, readable, or was moved aside now. False,
// with a debug line, when a refused file cannot be moved aside.
bool may_replace(const std::filesystem::path& path, const std::string& name);
// The file exists but was found unfit to read; the caller has said why.
void refuse(const std::filesystem::path& path);
// A reader found the stored file `name` (documents directory) holds a value of the wrong type: it is refused
// as a damaged one is, and kept aside before the next save replaces it.
void refuse_stored(const std::string& name, const std::string& why);
// Whether the file was refused at some point in this run.
bool was_refused(const std::filesystem::path& path);
// Hands the bytes to the saves' writer, so the frame never waits for the disk; later reads see them at once.
// Bytes above kMaxStoredFile are not written. A failure seen now gets the debug line tag: failure.
bool write_stored(const std::filesystem::path& path, std::string bytes, unsigned mode, const std::string& tag,
                  const std::string& failure);

}  // namespace game::stored_files
