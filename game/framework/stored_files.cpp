#include "game/framework/stored_files.hpp"

#include <set>

#include "engine/util/file_writer.hpp"
#include "engine/util/files.hpp"
#include "engine/util/printable.hpp"
#include "game/framework/globals.hpp"

namespace game::stored_files {

namespace fs = std::filesystem;

namespace {

// The lines carry the tag of utils' table files, whose reads and writes most of them are.
constexpr const char* kTag = "UTILS";

// The files of this run that exist but were refused (unreadable, too large, not a table). Each is moved aside
// as NAME.damaged before anything is written in its place, so what it held is never lost to a save.
struct RefusedFiles {
    explicit RefusedFiles(engine::Engine&) {}
    std::set<fs::path> waiting;  // not moved aside yet
    std::set<fs::path> ever;     // every one of this run
};

}  // namespace

const fs::path& folder(engine::BaseDir directory) {
    const auto& dirs = game::G().engine.dirs();
    switch (directory) {
        case engine::BaseDir::Resource: return dirs.resources;
        case engine::BaseDir::Temporary: return dirs.temporary;
        case engine::BaseDir::Caches: return dirs.caches;
        case engine::BaseDir::Documents: break;
    }
    return dirs.documents;
}

std::optional<fs::path> path_for(const std::string& name, engine::BaseDir directory) {
    if (name.empty()) {
        game::debug(kTag, "fileName is missing");
        return std::nullopt;
    }
    auto p = engine::join_relative(folder(directory), name);
    if (!p) game::debug(kTag, "no path for " + engine::printable(name));
    return p;
}

void refuse(const fs::path& path) {
    auto& refused = game::G().engine.service<RefusedFiles>();
    refused.waiting.insert(path);
    refused.ever.insert(path);
}

std::optional<std::string> read_stored(const fs::path& path, const std::string& name) {
    engine::FileRead r = engine::read_file_limited(path, kMaxStoredFile);
    switch (r.status) {
        case engine::ReadStatus::Ok: return std::move(r.text);
        case engine::ReadStatus::Missing: break;
        case engine::ReadStatus::TooLarge:
            game::debug(kTag, engine::printable(name) + " is larger than 1 MB: not read");
            refuse(path);
            break;
        case engine::ReadStatus::Unreadable:
            game::debug(kTag, engine::printable(name) + " exists but cannot be read");
            refuse(path);
            break;
    }
    return std::nullopt;
}

bool may_replace(const fs::path& path, const std::string& name) {
    auto& refused = game::G().engine.service<RefusedFiles>();
    // Also a file no one tried to read yet: a writer may test only for existence.
    if (!refused.waiting.count(path) && !engine::file_writer().has_pending(path)) {
        const engine::ReadStatus status = engine::probe_file(path);
        if (status == engine::ReadStatus::Unreadable) refuse(path);
    }
    if (!refused.waiting.count(path)) return true;
    if (!engine::move_aside(path)) {
        game::debug(kTag, "not saving over " + engine::printable(name) + ": it cannot be moved aside");
        return false;
    }
    refused.waiting.erase(path);
    game::debug(kTag, engine::printable(name) + " was refused: kept as " + engine::printable(name) + ".damaged");
    return true;
}

void refuse_stored(const std::string& name, const std::string& why) {
    auto p = path_for(name, engine::BaseDir::Documents);
    if (!p) return;
    game::debug(kTag, engine::printable(name) + ": " + why);
    refuse(*p);
}

bool was_refused(const fs::path& path) {
    const auto* refused = game::G().engine.find_service<RefusedFiles>();
    return refused && refused->ever.count(path) > 0;
}

bool write_stored(const fs::path& path, std::string bytes, unsigned mode, const std::string& tag,
                  const std::string& failure) {
    // What the game would refuse to read back must not cost it the copy it has.
    if (bytes.size() > kMaxStoredFile) {
        game::debug(tag, failure + ": larger than 1 MB");
        return false;
    }
    // A failure on the disk is told by the writer, once per file and kind, and tried again with the next save.
    if (!engine::file_writer().write(path, std::move(bytes), mode)) {
        game::debug(tag, failure);
        return false;
    }
    return true;
}

}  // namespace game::stored_files
