/*
 * Reads or builds fonts made of glyph pictures and draws text with them. BitmapFont::load tries a
 * .fnt document through parse_fnt and turns to from_ttf, which renders glyphs into one atlas page,
 * when that gives nothing. BitmapFonts caches the result by name for BitmapText. set_text decodes
 * the UTF-8 once and keeps the lines; measuring and drawing work on those lines in font pixels and
 * multiply by scale(). Both walk a line by the same rules, so a change to one needs the same
 * change in the other.
 */
#include "engine/media/bitmap_font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <cstdio>
#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/render/render_context.hpp"
#include "engine/util/files.hpp"
#include "engine/util/printable.hpp"

namespace engine {

// Each step consumes at least one byte and yields one code point, so bad input cannot stall the
// loop and the reserve is enough.
std::u32string utf8_decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point each length may carry, indexed by len. C0 80 would decode to 0 with
        // len 2, below 0x80, and is refused as overlong; surrogates and values past 0x10FFFF are
        // refused too.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        out.push_back(ok ? cp : U'\uFFFD');
        // After a bad sequence only its first byte is passed, so a good character behind it
        // survives: E2 82 41 gives U+FFFD, U+FFFD, A.
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

namespace {

constexpr double kMaxMetric = 1e6;  // pixels

// One line of a ".fnt" document: its tag and its key=value pairs (values may be quoted).
struct FntLine {
    std::string tag;
    std::map<std::string, std::string> kv;
    // A value that is absent, not a number, NaN or beyond any page size is the fallback.
    double num(const char* key, double fallback = 0) const {
        auto it = kv.find(key);
        if (it == kv.end() || it->second.empty()) return fallback;
        char* end = nullptr;
        double v = std::strtod(it->second.c_str(), &end);
        // strtod stops at the first character it cannot use, so 12px reads as 12. The comparison
        // is negated because a NaN fails every ordering test and must also end at the fallback.
        return end == it->second.c_str() || !(std::fabs(v) <= kMaxMetric) ? fallback : v;
    }
    // A whole number in [lo, hi]; nothing otherwise, so no out-of-range value is ever cast.
    std::optional<int64_t> whole(const char* key, int64_t lo, int64_t hi) const {
        auto it = kv.find(key);
        if (it == kv.end() || it->second.empty()) return std::nullopt;
        char* end = nullptr;
        double v = std::strtod(it->second.c_str(), &end);
        if (end == it->second.c_str() || !std::isfinite(v) || v != std::floor(v)) return std::nullopt;
        if (v < static_cast<double>(lo) || v > static_cast<double>(hi)) return std::nullopt;
        return static_cast<int64_t>(v);
    }
};

// A word without = becomes a key with an empty value, which num and whole treat as absent. A
// repeated key keeps its last value, and an unclosed quote takes the rest of the line. Carriage
// returns count as space, so CRLF documents leave none in unquoted values.
FntLine parse_line(std::string_view l) {
    FntLine out;
    size_t i = 0;
    auto skip_space = [&] { while (i < l.size() && std::isspace(static_cast<unsigned char>(l[i]))) ++i; };
    skip_space();
    while (i < l.size() && !std::isspace(static_cast<unsigned char>(l[i]))) out.tag += l[i++];
    while (true) {
        skip_space();
        if (i >= l.size()) break;
        std::string key;
        while (i < l.size() && l[i] != '=' && !std::isspace(static_cast<unsigned char>(l[i]))) key += l[i++];
        std::string value;
        if (i < l.size() && l[i] == '=') {
            ++i;
            if (i < l.size() && l[i] == '"') {
                ++i;
                while (i < l.size() && l[i] != '"') value += l[i++];
                if (i < l.size()) ++i;
            } else {
                while (i < l.size() && !std::isspace(static_cast<unsigned char>(l[i]))) value += l[i++];
            }
        }
        out.kv[key] = value;
    }
    return out;
}

constexpr int kMaxPages = 64;
constexpr int64_t kMaxCodePoint = 0x10FFFF;
constexpr int kAtlasWidth = 1024;
constexpr int kPad = 2;  // pixels between glyphs, so linear filtering never reads a neighbour

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::parse_fnt(Resources& res, std::string_view text, const std::string& folder,
                                                  BaseDir dir) {
    auto font = std::shared_ptr<BitmapFont>(new BitmapFont());
    std::map<int, std::string> page_files;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view raw = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        start = nl == std::string_view::npos ? text.size() : nl + 1;
        FntLine l = parse_line(raw);
        if (l.tag == "info") {
            font->size_ = std::abs(l.num("size"));
        } else if (l.tag == "common") {
            font->line_height_ = l.num("lineHeight");
            font->page_w_ = l.num("scaleW");
            font->page_h_ = l.num("scaleH");
        } else if (l.tag == "page") {
            auto id = l.whole("id", 0, kMaxPages - 1);
            // The id limit also bounds the pages_ vector, which is sized by the highest id below.
            if (id && l.kv.count("file")) page_files[static_cast<int>(*id)] = l.kv["file"];
        } else if (l.tag == "char") {
            auto id = l.whole("id", 0, kMaxCodePoint);
            // A glyph on a page the font cannot have is dropped rather than drawn from nowhere.
            auto page = l.kv.count("page") ? l.whole("page", 0, kMaxPages - 1) : std::optional<int64_t>(0);
            if (!id || !page) continue;
            Glyph g{static_cast<int>(*page), l.num("x"), l.num("y"), l.num("width"), l.num("height"),
                    l.num("xoffset"), l.num("yoffset"), l.num("xadvance")};
            font->glyphs_[static_cast<char32_t>(*id)] = g;
        } else if (l.tag == "kerning") {
            auto a = l.whole("first", 0, kMaxCodePoint), b = l.whole("second", 0, kMaxCodePoint);
            if (a && b) font->kerning_[{static_cast<char32_t>(*a), static_cast<char32_t>(*b)}] = l.num("amount");
        }
    }
    if (!(font->line_height_ > 0) || font->glyphs_.empty() || page_files.empty()) {
        std::fprintf(stderr, "bitmap font: unusable document in %s\n", printable(folder).c_str());
        return nullptr;
    }
    // BitmapText::scale divides by this size, so a missing or zero one takes the line height.
    if (!(font->size_ > 0)) font->size_ = font->line_height_;
    // Pages are indexed by id: ids 0 and 3 make four slots, with 1 and 2 left null.
    font->pages_.resize(static_cast<size_t>(page_files.rbegin()->first) + 1);
    for (const auto& [id, file] : page_files) {
        std::string path = folder.empty() ? file : folder + "/" + file;
        // One missing page refuses the whole font, which lets load fall back to a TTF atlas
        // instead of drawing partial text.
        if (!res.image_size(path, dir)) {
            std::fprintf(stderr, "bitmap font: no page %s\n", printable(path).c_str());
            return nullptr;
        }
        font->pages_[static_cast<size_t>(id)] = res.image(path, 0, 0, dir);
    }
    const SurfacePtr& first = font->pages_[static_cast<size_t>(page_files.begin()->first)];
    // Glyph rectangles are divided by this size to get uv. Without a declared one it comes from
    // the lowest-numbered page, in units rather than raw pixels, and serves for every page.
    if (!(font->page_w_ > 0) || !(font->page_h_ > 0)) {
        font->page_w_ = first->w * first->units_per_pixel;
        font->page_h_ = first->h * first->units_per_pixel;
    }
    return font;
}

// Works in three passes: render and measure the glyphs, place them on shelves, then copy them. The
// atlas can be created only after placing, when its height is known.
std::shared_ptr<BitmapFont> BitmapFont::from_ttf(Resources& res, const std::string& ttf_name, int px) {
    TTF_Font* f = res.font(ttf_name, px);
    if (!f) return nullptr;
    struct Cell { char32_t cp; SDL_Surface* s; int minx, advance; };
    std::vector<Cell> cells;
    auto add = [&](char32_t cp) {
        if (!TTF_GlyphIsProvided32(f, cp)) return;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) return;
        // Space keeps a cell without a picture, since its advance is still needed.
        SDL_Surface* s = cp == U' ' ? nullptr : TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
        cells.push_back({cp, s, minx, adv});
    };
    for (char32_t cp = 0x20; cp < 0x7F; ++cp) add(cp);
    for (char32_t cp = 0xA0; cp <= 0xFF; ++cp) add(cp);

    // Shelves of one font height, left to right.
    int row_h = TTF_FontHeight(f) + kPad, x = kPad, y = kPad;
    std::vector<SDL_Point> at(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        int w = cells[i].s ? cells[i].s->w : 0;
        // A glyph 30 wide at x 1000 would end at 1032 with its padding, past 1024, so it opens the
        // next shelf at x 2.
        if (x + w + kPad > kAtlasWidth) {
            x = kPad;
            y += row_h;
        }
        at[i] = {x, y};
        x += w + kPad;
    }
    int atlas_h = y + row_h + kPad;
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, kAtlasWidth, atlas_h, 32, SDL_PIXELFORMAT_RGBA32);
    auto font = std::shared_ptr<BitmapFont>(new BitmapFont());
    for (size_t i = 0; i < cells.size(); ++i) {
        Glyph g;
        g.x = at[i].x;
        g.y = at[i].y;
        g.xadvance = cells[i].advance;
        // The font engine starts a glyph's picture at its left bearing when that is negative.
        g.xoffset = std::min(0, cells[i].minx);
        if (SDL_Surface* s = cells[i].s) {
            g.width = s->w;
            g.height = s->h;
            if (atlas) {
                // Copies colour and alpha unchanged; blending onto the empty atlas would darken
                // the colour of half-covered edge pixels.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_Rect dst{at[i].x, at[i].y, s->w, s->h};
                SDL_BlitSurface(s, nullptr, atlas, &dst);
            }
            SDL_FreeSurface(s);
        }
        font->glyphs_[cells[i].cp] = g;
    }
    // Checked after the loop, so the glyph surfaces are freed even when the atlas could not be
    // created.
    if (!atlas) return nullptr;
    auto page = std::make_shared<Surface>();
    page->sdl = atlas;
    page->id = res.next_id();
    page->w = atlas->w;
    page->h = atlas->h;
    font->pages_.push_back(page);
    font->size_ = px;
    font->line_height_ = TTF_FontLineSkip(f);
    font->page_w_ = atlas->w;
    font->page_h_ = atlas->h;
    return font;
}

std::shared_ptr<BitmapFont> BitmapFont::load(Resources& res, const std::string& name, BaseDir dir) {
    std::string fnt = "fonts/" + name + ".fnt";
    if (res.exists(fnt, dir)) {
        auto text = read_file(*res.resolve(fnt, dir));
        auto slash = fnt.find_last_of('/');
        if (text)
            if (auto f = parse_fnt(res, *text, fnt.substr(0, slash), dir)) return f;
    }
    // "open_sans_regular_64" asks for 64 pixels of "open_sans_regular".
    std::string base = name;
    int px = 64;
    auto us = name.find_last_of('_');
    // The suffix counts as a size when it is one to three digits, which also keeps atoi from
    // overflowing. title_32 gives title at 32 pixels and title_4 is raised to 8, while title_1024
    // stays a whole name at the default 64.
    if (us != std::string::npos && us + 1 < name.size() &&
        std::all_of(name.begin() + static_cast<long>(us) + 1, name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
        name.size() - us <= 4) {
        base = name.substr(0, us);
        px = std::clamp(std::atoi(name.c_str() + us + 1), 8, 256);
    }
    auto f = from_ttf(res, base, px);
    if (!f) std::fprintf(stderr, "bitmap font: cannot make %s\n", printable(name).c_str());
    return f;
}

const Glyph* BitmapFont::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find(U'?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

double BitmapFont::kerning(char32_t first, char32_t second) const {
    if (kerning_.empty()) return 0;
    auto it = kerning_.find({first, second});
    return it == kerning_.end() ? 0 : it->second;
}

// Returns a reference, so a bad index needs a null surface that outlives the call.
const SurfacePtr& BitmapFont::page(int i) const {
    static const SurfacePtr none;
    return i >= 0 && static_cast<size_t>(i) < pages_.size() ? pages_[static_cast<size_t>(i)] : none;
}

// Kerning is looked up by the requested code points, even where the question mark stands in for a
// glyph. A skipped code point adds nothing and does not become prev, so its neighbours kern with
// each other; prev 0 marks the line start.
double BitmapFont::line_width(std::u32string_view line) const {
    double w = 0;
    char32_t prev = 0;
    for (char32_t cp : line) {
        const Glyph* g = glyph(cp);
        if (!g) continue;
        if (prev) w += kerning(prev, cp);
        w += g->xadvance;
        prev = cp;
    }
    return w;
}

// ---- BitmapFonts

BitmapFonts::BitmapFonts(Engine& engine) : engine_(engine) {}

std::shared_ptr<BitmapFont> BitmapFonts::get(const std::string& name) {
    auto it = fonts_.find(name);
    if (it != fonts_.end()) return it->second;
    auto f = BitmapFont::load(*engine_.resources(), name);
    // A null result is stored too, so a name that fails is tried and reported once and not on each
    // request.
    fonts_[name] = f;
    return f;
}

// ---- BitmapText

std::shared_ptr<BitmapText> BitmapText::make(Engine& engine, const std::string& font, std::string text, double size) {
    return make(engine.service<BitmapFonts>().get(font), std::move(text), size);
}

std::shared_ptr<BitmapText> BitmapText::make(std::shared_ptr<BitmapFont> font, std::string text, double size) {
    auto t = std::shared_ptr<BitmapText>(new BitmapText());
    t->font_ = std::move(font);
    t->size_ = size;
    t->set_text(std::move(text));
    return t;
}

// There is at least one line: empty text gives one empty line, so its height is one line height,
// and a trailing newline adds an empty last line.
void BitmapText::set_text(std::string t) {
    text_ = std::move(t);
    lines_.clear();
    std::u32string all = utf8_decode(text_);
    size_t start = 0;
    while (true) {
        size_t nl = all.find(U'\n', start);
        std::u32string line = all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        std::erase(line, U'\r');
        lines_.push_back(std::move(line));
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
}

// Units per font pixel: 16 units in a 64 pixel font give 0.25. A missing font or size gives 0,
// which collapses the text instead of dividing by zero.
double BitmapText::scale() const { return font_ && font_->size() > 0 ? size_ / font_->size() : 0; }

double BitmapText::get_width() const {
    if (!font_) return 0;
    double w = 0;
    for (const auto& l : lines_) w = std::max(w, font_->line_width(l));
    return w * scale();
}

double BitmapText::get_height() const {
    return font_ ? font_->line_height() * scale() * static_cast<double>(lines_.size()) : 0;
}

void BitmapText::draw(RenderContext& ctx, const Affine& world, double a) const {
    if (!font_ || text_.empty()) return;
    double k = scale();
    Bounds box = local_bounds();
    double block = box.width();
    Color c{tint.r, tint.g, tint.b, tint.a * a};
    double uw = font_->page_w(), vh = font_->page_h();
    for (size_t li = 0; li < lines_.size(); ++li) {
        const auto& line = lines_[li];
        double lw = font_->line_width(line) * k;
        double x = box.xMin + (align == "center" ? (block - lw) / 2 : align == "right" ? block - lw : 0);
        double y = box.yMin + static_cast<double>(li) * font_->line_height() * k;
        char32_t prev = 0;
        for (char32_t cp : line) {
            const Glyph* g = font_->glyph(cp);
            if (!g) continue;
            if (prev) x += font_->kerning(prev, cp) * k;
            prev = cp;
            const SurfacePtr& page = font_->page(g->page);
            // Spaces and glyphs without a page draw nothing, but the pen still advances past them.
            if (page && g->width > 0 && g->height > 0) {
                double gx = x + g->xoffset * k, gy = y + g->yoffset * k;
                Bounds q{gx, gy, gx + g->width * k, gy + g->height * k, false};
                ctx.draw_quad(page, world, q, c, blendMode, g->x / uw, g->y / vh,
                              (g->x + g->width) / uw, (g->y + g->height) / vh);
            }
            x += g->xadvance * k;
        }
    }
}

}  // namespace engine
