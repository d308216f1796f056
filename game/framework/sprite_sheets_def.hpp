#pragma once
#include <vector>

#include "engine/media/image_sheet.hpp"
#include "engine/media/sprite.hpp"

// Five sheets kept together with no image of their own; each getter builds a new record on every call.
namespace game::sprite_sheets_def {

engine::SheetData getComputerSheetData();
std::vector<engine::SequenceData> getComputerSequences();

engine::SheetData getBrickBreakerSheetData();
std::vector<engine::SequenceData> getBrickBreakerSequences();

engine::SheetData getBubblesSheetData();
std::vector<engine::SequenceData> getBubblesSequences();

engine::SheetData getHelicopterSheetData();
std::vector<engine::SequenceData> getHelicopterSequences();

engine::SheetData getFireSheetData();
std::vector<engine::SequenceData> getFireSequences();

}  // namespace game::sprite_sheets_def
