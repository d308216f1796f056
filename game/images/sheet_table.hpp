#pragma once
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/media/image_sheet.hpp"
#include "engine/media/sprite.hpp"

// The rows the image folders' data tables are written in.
namespace game::images::table {

struct SheetModule {
    std::string_view module;
    engine::SheetData data;
};

struct SequenceModule {
    std::string_view module;
    bool keyed;  // the sequence is stored under its name rather than as a list of one
    engine::SequenceData sequence;
};

struct Folder {
    std::vector<SheetModule> sheets;
    std::vector<SequenceModule> sequences;
};

struct Corner {
    double x, y;
};

// Frames of one size at the given top-left corners, in frame order.
inline std::vector<engine::SheetFrame> same_size(double width, double height, std::initializer_list<Corner> corners) {
    std::vector<engine::SheetFrame> frames;
    frames.reserve(corners.size());
    for (const Corner& c : corners) frames.push_back({c.x, c.y, width, height});
    return frames;
}

// One table per folder under images/.
const Folder& reception();
const Folder& respiration();
const Folder& troat();
const Folder& cardio();
const Folder& lice();
const Folder& infection();
const Folder& boat();

}  // namespace game::images::table
