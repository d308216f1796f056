/*
 * Measures and draws text from bitmap fonts. Fonts come from a named font, from a small .fnt and
 * page image written into the harness's documents directory, or from .fnt text handed straight to
 * the parser. Widths are checked against sums of advances and kerning, one pixel is read to check
 * the tint, and damaged descriptions must still give a usable font.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/media/bitmap_font.hpp"
#include "engine/util/files.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

TEST(BitmapText, WidthGrowsWithTheTextAndScalesWithTheSize) {
    Harness h;
    // Builds a new text for each measurement, so no width depends on an earlier string or size.
    auto width = [&](const std::string& t, double size) {
        return BitmapText::make(h.engine(), "open_sans_regular_64", t, size)->get_width();
    };
    EXPECT_EQ(width("", 15), 0);
    double w1 = width("1", 15), w4 = width("1 234", 15), w7 = width("1 234 567", 15);
    EXPECT_GT(w1, 0);
    EXPECT_LT(w1, w4);
    EXPECT_LT(w4, w7);
    EXPECT_NEAR(width("1 234", 30), 2 * w4, 1e-9);
    // Equality with a single '?' also means the three bytes are taken as one UTF-8 character, not
    // as three unknown ones.
    EXPECT_DOUBLE_EQ(width("\xE2\x98\x83", 15), width("?", 15));  // a glyph the font lacks shows as '?'
    EXPECT_GT(BitmapText::make(h.engine(), "open_sans_regular_64", "1", 15)->get_height(), 0);
}

TEST(BitmapText, FntFileGivesAdvancesKerningAndTintedGlyphs) {
    testsupport::HarnessOptions o;
    o.render = true;
    Harness h(o);
    // The loads below name only "tiny" and "broken" with BaseDir::Documents, so the files have to
    // be in this "fonts" directory.
    auto fonts = h.engine().dirs().documents / "fonts";
    std::filesystem::create_directories(fonts);
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    // The page is opaque white so that multiplying by the tint gives exactly the tint colour.
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(page, (fonts / "tiny.png").c_str()), 0);
    SDL_FreeSurface(page);
    ASSERT_TRUE(write_file_atomic(fonts / "tiny.fnt",
                                  "info face=\"tiny\" size=8\n"
                                  "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1\n"
                                  "page id=0 file=\"tiny.png\"\n"
                                  "chars count=2\n"
                                  "char id=65 x=0 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=5 page=0\n"
                                  "char id=66 x=4 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=6 page=0\n"
                                  "kerning first=65 second=66 amount=-1\n"));
    ASSERT_TRUE(write_file_atomic(fonts / "broken.fnt", "common lineHeight=10\nchar id=65 xadvance=5\n"));

    auto font = BitmapFont::load(*h.engine().resources(), "tiny", BaseDir::Documents);
    ASSERT_TRUE(font);
    auto text = BitmapText::make(font, "AB", 16);  // two units a font pixel
    // Advance of A, kerning of the pair, advance of B: 10 font pixels, or 20 units at this size.
    // The height is the line height, 10, doubled the same way.
    EXPECT_DOUBLE_EQ(text->get_width(), (5 - 1 + 6) * 2);
    EXPECT_DOUBLE_EQ(text->get_height(), 20);
    // The kerning of A and B still applies across the skipped character: without it the width
    // would be (5 + 6) * 2 = 22.
    EXPECT_DOUBLE_EQ(BitmapText::make(font, "AxB", 16)->get_width(), 20);  // no 'x' and no '?': skipped

    // With the anchor at the top left, A's 4 x 8 glyph covers 100..108 by 100..116 in units, so
    // the point read below lies inside it.
    text->anchorX = text->anchorY = 0;
    text->x = 100;
    text->y = 100;
    text->tint = {1, 0, 0, 1};
    h.engine().stage()->insert(text);
    EXPECT_EQ(h.pixel(103, 105), (Color{1, 0, 0, 1}));

    // A document without pages falls back to an atlas from the TTF.
    auto fallback = BitmapFont::load(*h.engine().resources(), "broken", BaseDir::Documents);
    ASSERT_TRUE(fallback);
    EXPECT_GT(fallback->line_height(), 0);
    EXPECT_TRUE(fallback->glyph(U'A'));
}

// Converting a double that is NaN or too large for the integer type is undefined in C++, so such
// values have to be caught before the cast. A bad id or page drops the whole line, while a bad
// measure only becomes 0.
TEST(BitmapText, FntNumbersOutOfRangeAreDroppedNotCast) {
    Harness h;
    auto fonts = h.engine().dirs().documents / "fonts";
    std::filesystem::create_directories(fonts);
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    // The page's pixels do not matter here; the file only has to exist and load for page 0.
    ASSERT_EQ(IMG_SavePNG(page, (fonts / "tiny.png").c_str()), 0);
    SDL_FreeSurface(page);
    auto font = BitmapFont::parse_fnt(*h.engine().resources(),
                                      "common lineHeight=10 scaleW=8 scaleH=8\n"
                                      "page id=0 file=\"tiny.png\"\n"
                                      "page id=1e300 file=\"tiny.png\"\n"
                                      "page id=nan file=\"tiny.png\"\n"
                                      "page id=-1 file=\"tiny.png\"\n"
                                      "char id=65 xadvance=5\n"
                                      "char id=nan xadvance=5\n"
                                      "char id=1e19 xadvance=5\n"
                                      "char id=66.5 xadvance=5\n"
                                      "char id=67 page=1e10 xadvance=5\n"
                                      "char id=68 page=-3 xadvance=5\n"
                                      "char id=69 page=inf xadvance=5\n"
                                      "char id=70 width=inf xadvance=nan\n"
                                      "kerning first=nan second=65 amount=3\n"
                                      "kerning first=65 second=1e300 amount=3\n"
                                      "kerning first=65 second=70 amount=inf\n",
                                      "fonts", BaseDir::Documents);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyph(U'A')->xadvance, 5);
    EXPECT_TRUE(font->page(0));
    EXPECT_FALSE(font->page(1));
    // B is missing because 66.5 is not cut down to 66. C, D and E have good ids but name pages
    // that are too large, negative or infinite.
    for (char32_t cp : {U'B', U'C', U'D', U'E'}) EXPECT_EQ(font->glyph(cp), nullptr) << static_cast<int>(cp);
    // F is kept, since its id is good; its infinite width and NaN advance read as 0.
    EXPECT_EQ(font->glyph(U'F')->width, 0);
    EXPECT_EQ(font->glyph(U'F')->xadvance, 0);
    EXPECT_EQ(font->kerning(U'A', U'F'), 0);
}
