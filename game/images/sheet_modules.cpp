/*
 * Finds sheet and sequence data by module name and makes sprites from it. The folder tables are
 * gathered into two maps, each built on its first lookup and then kept; lookups hand out copies,
 * so callers cannot alter the tables. An unknown name is not an error: it gives empty data and a
 * line to the debug sink.
 */
#include "game/images/sheet_modules.hpp"

#include <array>
#include <functional>
#include <utility>

#include "engine/core/engine.hpp"
#include "game/images/sheet_table.hpp"

namespace game::images {

namespace {

using table::Folder;

// A static inside the function is ready whenever it is first asked for, even during the start-up
// of other files' globals.
std::function<void(const std::string&)>& debug_sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

void debug(const std::string& text) {
    if (const auto& sink = debug_sink()) sink(text);
}

// A new folder must be added here to be found at all. The order also sets the order of the name
// lists below.
std::array<const Folder*, 7> folders() {
    return {&table::reception(), &table::respiration(), &table::troat(), &table::cardio(),
            &table::lice(),      &table::infection(),   &table::boat()};
}

// Built once; the rows it points into are the folders' constant tables.
const std::map<std::string_view, const table::SheetModule*, std::less<>>& sheet_index() {
    static const auto index = [] {
        std::map<std::string_view, const table::SheetModule*, std::less<>> m;
        // emplace keeps the first row when two share a module name, so the earlier folder would
        // win.
        for (auto folder : folders())
            for (const auto& row : folder->sheets) m.emplace(row.module, &row);
        return m;
    }();
    return index;
}

// Apart from the sheet map, so a sheet and a sequence may bear the same module name.
const std::map<std::string_view, const table::SequenceModule*, std::less<>>& sequence_index() {
    static const auto index = [] {
        std::map<std::string_view, const table::SequenceModule*, std::less<>> m;
        for (auto folder : folders())
            for (const auto& row : folder->sequences) m.emplace(row.module, &row);
        return m;
    }();
    return index;
}

}  // namespace

// An empty function turns the debug lines off again.
void set_debug_sink(std::function<void(const std::string&)> sink) { debug_sink() = std::move(sink); }

engine::SheetData getSpriteSheetData(std::string_view module) {
    const auto& index = sheet_index();
    auto it = index.find(module);
    if (it == index.end()) {
        debug("no sheet module " + std::string(module));
        return {};
    }
    return it->second->data;
}

// The list comes first, then the keyed sequences in order of name, as the map sorts them.
std::vector<engine::SequenceData> AnimationSequences::all() const {
    std::vector<engine::SequenceData> out = list;
    for (const auto& [name, s] : keyed) out.push_back(s);
    return out;
}

AnimationSequences getAnimationSequences(std::string_view module) {
    const auto& index = sequence_index();
    auto it = index.find(module);
    if (it == index.end()) {
        debug("no sequence module " + std::string(module));
        return {};
    }
    AnimationSequences out;
    const auto& row = *it->second;
    // "images.6_boat.sprite.wave.wave" is keyed and lands under "wave";
    // "images.6_boat.sprite.new_sprite.spit" becomes a list of one.
    if (row.keyed)
        out.keyed.emplace(row.sequence.name, row.sequence);
    else
        out.list.push_back(row.sequence);
    return out;
}

// A wrong module name does not stop the call: the sheet or sprite is then made from empty data.
std::shared_ptr<engine::Sprite> new_sprite(engine::Engine& e, const std::string& image, std::string_view sheet_module,
                                           std::string_view sequence_module) {
    auto sheet = engine::ImageSheet::make(e.resources(), image, getSpriteSheetData(sheet_module));
    return engine::Sprite::make(e, sheet, getAnimationSequences(sequence_module).all());
}

// Walks the tables rather than the map, which would give the names sorted.
std::vector<std::string> sheet_modules() {
    std::vector<std::string> names;
    for (auto folder : folders())
        for (const auto& row : folder->sheets) names.emplace_back(row.module);
    return names;
}

std::vector<std::string> sequence_modules() {
    std::vector<std::string> names;
    for (auto folder : folders())
        for (const auto& row : folder->sequences) names.emplace_back(row.module);
    return names;
}

}  // namespace game::images
