// The sheet data: module names as a stage joins them at run time, and frame tables as numbers, through the
// sheet and its frame regions.
#include <cstring>

#include "engine/media/image_sheet.hpp"
#include "game/images/sheet_modules.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& r = fuzz::run();
    const std::string_view t = fuzz::text(data, size);
    const size_t line = t.find('\n');
    const std::string_view name = t.substr(0, line);
    game::images::getSpriteSheetData(name);
    game::images::getAnimationSequences(name);
    if (line == std::string_view::npos) return 0;

    // The rest: doubles, two for the content size, then four per frame.
    std::string_view rest = t.substr(line + 1);
    auto number = [&rest](double& out) {
        if (rest.size() < sizeof(double)) return false;
        std::memcpy(&out, rest.data(), sizeof(double));
        rest.remove_prefix(sizeof(double));
        return true;
    };
    engine::SheetData sheet;
    if (!number(sheet.sheetContentWidth) || !number(sheet.sheetContentHeight)) return 0;
    engine::SheetFrame f;
    while (sheet.frames.size() < 256 && number(f.x) && number(f.y) && number(f.width) && number(f.height))
        sheet.frames.push_back(f);
    auto made = engine::ImageSheet::make(r.engine.resources(), std::string(name.substr(0, 64)), sheet);
    for (int n = 0; made && n <= made->frame_count() + 1; ++n) made->frame_size(n);
    for (const auto& fr : sheet.frames) engine::frame_region(fr, sheet.sheetContentWidth, sheet.sheetContentHeight);
    return 0;
}
