#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/display/display_object.hpp"
#include "engine/display/image.hpp"
#include "engine/render/resources.hpp"

namespace engine {

class Engine;

struct CaptureOptions {
    // A plain file name; empty writes no file. ".jpg" or ".jpeg" saves a JPEG, any other name a PNG.
    std::string filename;
    BaseDir baseDir = BaseDir::Documents;  // Documents, Temporary or Caches
    // Capture what lies in this object's screen bounds; the whole visible screen when null.
    DisplayPtr object;
    bool returnImage = false;
};

struct CaptureResult {
    bool ok = false;
    std::filesystem::path file;     // the written file, when a name was given
    std::shared_ptr<Image> image;   // when asked: centred on the captured place, in no group yet
};

// Draws a frame now and reads back the pixels of the visible screen or of an object's bounds.
CaptureResult capture(Engine& e, const CaptureOptions& opts);

}  // namespace engine
