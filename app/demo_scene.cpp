/*
 * Builds one scene that puts shapes, text, pictures, tweens, taps, a sprite, a scroll view and
 * fill effects on screen together. create() lays everything out once; after that the tap and
 * button handlers change it, reaching their targets through weak pointers and the tweens through
 * the stored engine. The mask picture is the one asset drawn here at run time: it is written to
 * the temporary folder first, and the last sample uses it only if that worked.
 */
#include "app/demo_scene.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <string>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/effects/fill_effects.hpp"
#include "engine/media/bitmap_font.hpp"
#include "engine/media/sprite.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/scroll_view.hpp"

namespace app {

namespace {
// A white disc on black, for the mask example; written into the run's temporary folder.
bool write_round_mask(const std::filesystem::path& file) {
    // RGBA32 names the byte order, red first, on little and big endian machines alike, so the byte
    // indices below hold on both.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Rows are pitch bytes apart, which may be more than 64 * 4, so the offset must not be
            // worked out from the width.
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            // 31.5 is the middle of pixels 0 to 63. Pixel (31, 31) lies about 0.7 from it and
            // turns white; the corner (0, 0) lies about 44.5 away and stays black.
            p[0] = p[1] = p[2] = std::hypot(x - 31.5, y - 31.5) < 30 ? 255 : 0;
            p[3] = 255;
        }
    // Saved under a second name and renamed, so the final name never holds a half-written picture.
    // The rename reports through ec instead of throwing, and a failed save skips it.
    auto tmp = file;
    tmp += ".tmp";
    bool ok = IMG_SavePNG(s, tmp.c_str()) == 0;
    SDL_FreeSurface(s);
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, file, ec);
    return ok && !ec;
}

// Holds the engine by reference, so the engine must outlive the scene; the tap handler also
// reaches it through this.
class DemoScene : public engine::Scene {
public:
    explicit DemoScene(engine::Engine& e) : e_(e) {}

    void create() override {
        using namespace engine;
        auto bg = Rect::make(kDesignWidth, kDesignHeight);
        bg->x = kContentWidth / 2;
        bg->y = kContentHeight / 2;
        bg->setFillColor(0.55, 0.8, 0.95);
        view->insert(bg);

        auto title = Text::make(e_.resources(), "Medlings 3", {"", 32, 0, "center"});
        title->x = kContentWidth / 2;
        title->y = 60;
        title->setFillColor(1, 1, 1);
        view->insert(title);

        auto card = RoundedRect::make(200, 120, 16);
        card->x = kContentWidth / 2;
        card->y = 200;
        card->setFillColor(1, 1, 1, 0.9);
        card->strokeWidth = 3;
        card->setStrokeColor(0.2, 0.4, 0.7);
        view->insert(card);

        auto pic = Image::make(e_.resources(), "images/demo/patient.png", 90, 90);
        pic->name = "demo_picture";
        pic->x = kContentWidth / 2;
        pic->y = 200;
        view->insert(pic);
        // A single full turn over 1200 ms, started as soon as the scene is created.
        e_.transitions().to(pic, {.time = 1200, .rotation = 360, .easing = "inOutQuad"});

        auto button = Circle::make(36);
        button->name = "demo_button";
        button->x = kContentWidth / 2;
        button->y = 360;
        button->setFillColor(0.95, 0.45, 0.35);
        view->insert(button);
        auto label = Text::make(e_.resources(), "Tap me", {"", 14, 0, "center"});
        label->x = button->x;
        label->y = button->y;
        view->insert(label);
        // The button keeps its own tap handler, so a shared pointer captured there would keep the
        // button alive for ever.
        std::weak_ptr<Circle> weak = button;
        button->add_tap([this, weak](TouchEvent&) {
            // The present scale picks the target, so taps switch between 1 and 1.3. A tap while
            // the button is still growing, say at 1.1, sends it back to 1.
            if (auto b = weak.lock())
                e_.transitions().to(b, {.time = 150, .xScale = b->xScale > 1 ? 1.0 : 1.3,
                                        .yScale = b->yScale > 1 ? 1.0 : 1.3, .easing = "outBack"});
            return true;
        });

        // An absent sheet: its four frames draw as numbered placeholders.
        auto germ_sheet = ImageSheet::make(e_.resources(), "images/demo/germ_sheet.png",
                                           {{{0, 0, 40, 40}, {40, 0, 40, 40}, {80, 0, 40, 40}, {120, 0, 40, 40}}, 160, 40});
        // The frames run up to 4 and back to 2, leaving out the closing 1, so a repeat does not
        // show frame 1 twice in a row.
        auto germ = Sprite::make(e_, germ_sheet, {{.name = "blink", .frames = {1, 2, 3, 4, 3, 2}, .time = 900}});
        germ->name = "demo_sprite";
        germ->x = 40;
        germ->y = 110;
        view->insert(germ);
        germ->play();

        auto players = BitmapText::make(e_, "open_sans_regular_64", "1 234 567 players", 15);
        players->x = kContentWidth / 2;
        players->y = 110;
        players->tint = {0.2, 0.4, 0.7, 1};
        view->insert(players);

        // A strip of buttons that scrolls sideways; a sideways drag that starts on a button scrolls it.
        auto strip = ScrollView::make(e_, {.id = "demo_strip", .x = kContentWidth / 2, .y = 440, .width = kContentWidth,
                                           .height = 60, .backgroundColor = {1, 1, 1, 0.5}, .rightPadding = 10,
                                           .verticalScrollDisabled = true});
        view->insert(strip);
        std::weak_ptr<ScrollView> weak_strip = strip;
        std::weak_ptr<Text> weak_title = title;
        // Buttons 80 wide at steps of 90 leave gaps of 10: x runs 50, 140, 230 and so on to 500,
        // past the strip's visible width. Each handler copies its label, since the string ends
        // with its turn of the loop.
        for (int i = 0; i < 6; ++i) {
            std::string label = "Button " + std::to_string(i + 1);
            strip->insert(Button::make(
                e_, {.x = 50.0 + 90 * i, .y = 30, .width = 80, .height = 40, .shape = "roundedRect", .cornerRadius = 8,
                     .fillDefault = {0.2, 0.4, 0.7, 1}, .fillOver = {0.95, 0.45, 0.35, 1}, .label = label,
                     .labelColorDefault = {1, 1, 1, 1}, .labelColorOver = {1, 1, 1, 1},
                     .onRelease = [weak_title, label](const ButtonEvent&) {
                         if (auto t = weak_title.lock()) t->set_text(label);
                     },
                     .onEvent = [weak_strip](const ButtonEvent& ev) {
                         // The strip holds the buttons, so their handlers hold it weakly; a shared
                         // pointer would make a ring that is never freed.
                         auto s = weak_strip.lock();
                         // A drag must pass 10 units either way before the strip takes the touch
                         // over: 10 still counts as a press, 11 scrolls. Without that slack a
                         // slightly unsteady tap would be lost to scrolling.
                         if (s && ev.phase == "moved" && std::abs(ev.touch.x - ev.touch.xStart) > 10) s->takeFocus(ev.touch);
                     }}));
        }

        // A row of fills: tiled, four-corner, composite, blurred, single-colour, warped, masked.
        e_.fill_effects().define("filter.custom.demo_wave", [](const EffectParams&) -> MeshKernel {
            // The shift is sideways only and depends on height and time, so each row slides as a
            // whole, by at most 0.04. At t = 0 the row at uv.y = 0 does not move.
            return [](Vec2 uv, double t) { return Vec2{0.04 * std::sin(8 * uv.y + 3 * t), 0}; };
        });
        // Returns the picture already inserted, so the calls below need only change its fill or
        // mask. Their x values step by 44, which leaves 6 between pictures 38 wide.
        auto sample = [&](double x) {
            auto img = Image::make(e_.resources(), "images/demo/patient.png", 38, 38);
            img->x = x;
            img->y = 290;
            view->insert(img);
            return img;
        };
        auto tiles = Rect::make(38, 38);
        tiles->x = 28;
        tiles->y = 290;
        tiles->fill = Paint::with_image("images/demo/patient.png");
        tiles->fill.wrap = true;
        // At half scale the picture no longer covers the square, and wrap repeats it to fill the
        // rest.
        tiles->fill.scaleX = tiles->fill.scaleY = 0.5;
        view->insert(tiles);
        // The tween moves two corner offsets in opposite directions, which slants the picture
        // instead of moving it.
        e_.transitions().to(sample(72), {.time = 1500, .x1 = 8, .x4 = -8, .easing = "inOutQuad"});
        auto glow = sample(116);
        glow->fill.kind = Paint::Kind::Composite;
        glow->fill.image2 = "images/demo/glow.png";
        sample(160)->fill.effect = FillEffects::kBlur;
        auto tone = sample(204);
        tone->fill.effect = FillEffects::kMonotone;
        tone->fill.params.numbers["r"] = 1;
        sample(248)->fill.effect = "filter.custom.demo_wave";
        auto round = sample(292);
        // 38 / 64.0 shrinks the 64-pixel mask to the picture's 38, so the disc's radius of 30
        // becomes about 17.8. The .0 matters: in whole numbers the scale would be 0. If the file
        // could not be written, the picture stays square.
        if (write_round_mask(e_.dirs().temporary / "demo_mask.png"))
            round->mask = Mask{"demo_mask.png", 0, 0, 38 / 64.0, 38 / 64.0, BaseDir::Temporary};
    }

private:
    engine::Engine& e_;
};
}  // namespace

std::unique_ptr<engine::Scene> make_demo_scene(engine::Engine& e) { return std::make_unique<DemoScene>(e); }

}  // namespace app
