#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/image_sheet.hpp"
#include "engine/media/sprite.hpp"

namespace engine {
class Engine;
}

// The image-sheet and sequence data that goes with the art under images/. Modules are named by their image's
// folder and file with points between ("images.6_boat.sprite.wave.sea_wave_sea"), so a stage can join a name
// from a colour word at run time.
namespace game::images {

// Where the modules' debug lines go (an unknown module's name); nowhere until the game sets it. The data
// lies below the game's framework, so the framework hands its debug line in rather than being reached for.
void set_debug_sink(std::function<void(const std::string&)> sink);

// The frames of a sheet module, new on every call. An unknown module gives no frames and a debug line.
engine::SheetData getSpriteSheetData(std::string_view module);

// What a sequence module holds: its one sequence either as a list of one record (what a sprite takes) or
// keyed by the sequence's name, in which case `list` is empty.
struct AnimationSequences {
    std::vector<engine::SequenceData> list;
    std::map<std::string, engine::SequenceData> keyed;
    // Both forms as one list, what a sprite takes.
    std::vector<engine::SequenceData> all() const;
};
// New on every call. An unknown module gives both forms empty and a debug line.
AnimationSequences getAnimationSequences(std::string_view module);

// A stopped sprite of the image (a resource path) with the frames of a sheet module and the sequences of a
// sequence module.
std::shared_ptr<engine::Sprite> new_sprite(engine::Engine& e, const std::string& image, std::string_view sheet_module,
                                           std::string_view sequence_module);

// Every module name, in the order of the data tables.
std::vector<std::string> sheet_modules();
std::vector<std::string> sequence_modules();

}  // namespace game::images
