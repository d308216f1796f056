#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/render/resources.hpp"

namespace engine {

class Engine;

// A glyph's rectangle on its page and its placement, in pixels of the font's own size.
struct Glyph {
    int page = 0;
    double x = 0, y = 0, width = 0, height = 0;
    double xoffset = 0, yoffset = 0, xadvance = 0;
};

// A font drawn from glyph pictures. Two sources:
// - a text ".fnt" file: lines "info size=..", "common lineHeight=.. base=.. scaleW=.. scaleH=..",
//   "page id=.. file=\"..\"", "char id=.. x=.. y=.. width=.. height=.. xoffset=.. yoffset=.. xadvance=.. page=..",
//   "kerning first=.. second=.. amount=.."; page files lie beside it;
// - an atlas made at load time from a TTF through the font engine (ASCII and Latin-1).
class BitmapFont {
public:
    // "fonts/NAME.fnt" when it reads and its pages exist; otherwise an atlas of the TTF named NAME without a trailing
    // "_PIXELS" (64 pixels when absent), which falls back like every font. nullptr when no font engine works.
    static std::shared_ptr<BitmapFont> load(Resources& res, const std::string& name, BaseDir dir = BaseDir::Resource);
    // A ".fnt" document whose page files are relative to folder; nullptr when it is unusable.
    static std::shared_ptr<BitmapFont> parse_fnt(Resources& res, std::string_view text, const std::string& folder,
                                                 BaseDir dir = BaseDir::Resource);
    static std::shared_ptr<BitmapFont> from_ttf(Resources& res, const std::string& ttf_name, int px);

    double size() const { return size_; }              // pixels of the font's em
    double line_height() const { return line_height_; }  // pixels
    // The glyph of a code point, '?' for one the font lacks, or nullptr when it lacks both.
    const Glyph* glyph(char32_t cp) const;
    double kerning(char32_t first, char32_t second) const;
    const SurfacePtr& page(int i) const;
    // uv size of the pages: the declared one, so a "-hd" page maps the same rectangles.
    double page_w() const { return page_w_; }
    double page_h() const { return page_h_; }
    // Width of one line in pixels of the font's size.
    double line_width(std::u32string_view line) const;

private:
    BitmapFont() = default;
    double size_ = 0, line_height_ = 0, page_w_ = 0, page_h_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, double> kerning_;
    std::vector<SurfacePtr> pages_;
};

// The fonts of a run, loaded once per name.
class BitmapFonts {
public:
    explicit BitmapFonts(Engine& engine);
    std::shared_ptr<BitmapFont> get(const std::string& name);

private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<BitmapFont>> fonts_;
};

// UTF-8 text in a bitmap font, `size` units to the font's em. Lines break at "\n"; `align` (left, center, right)
// places the lines in the box of the widest. Colour comes from `tint`.
class BitmapText : public DisplayObject {
public:
    static std::shared_ptr<BitmapText> make(Engine& engine, const std::string& font, std::string text, double size);
    static std::shared_ptr<BitmapText> make(std::shared_ptr<BitmapFont> font, std::string text, double size);
    const char* kind() const override { return "bitmapText"; }

    const std::string& text() const { return text_; }
    void set_text(std::string t);
    double size() const { return size_; }
    void set_size(double s) { size_ = s; }
    std::string align = "left";

    double get_width() const override;
    double get_height() const override;
    void set_width(double) override {}
    void set_height(double) override {}
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;

protected:
    BitmapText() = default;

private:
    double scale() const;
    std::shared_ptr<BitmapFont> font_;
    std::string text_;
    std::vector<std::u32string> lines_;
    double size_ = 14;
};

// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string utf8_decode(std::string_view s);

}  // namespace engine
