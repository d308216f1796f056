// The bitmap-font document, with one real page beside it.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/media/bitmap_font.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& r = fuzz::run();
    // A static initializer runs once per process, so the first input writes the page and later
    // ones reuse it.
    static const bool page = [&] {
        const auto fonts = r.engine.dirs().documents / "fonts";
        std::filesystem::create_directories(fonts);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        const bool ok = s && IMG_SavePNG(s, (fonts / "page.png").c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }();
    (void)page;
    // The folder and base directory match where page.png was saved, so a document that names it
    // finds a real image.
    auto font = engine::BitmapFont::parse_fnt(*r.engine.resources(), fuzz::text(data, size), "fonts",
                                              engine::BaseDir::Documents);
    if (font) {
        // Mixes letters, a space, digits, a three-byte character and a newline, so measuring also
        // meets characters the font may lack.
        auto text = engine::BitmapText::make(font, "Ab 1?\xE2\x98\x83\n", 16);
        text->get_width();
        text->get_height();
    }
    return 0;
}
