// 2,000 animated sprites on one sheet: mean cost of a frame's update and software render.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/bench.hpp"
#include "engine/core/engine.hpp"
#include "engine/media/sprite.hpp"

// Returns the mean milliseconds per advance() over kFrames frames. Drawing the sheet, making the
// sprites and the warm-up frames all happen before the clock is read.
double bench_sprites_ms() {
    constexpr int kSprites = 2000, kWarmup = 20, kFrames = 200;
    engine::EngineOptions o;
    o.resources = MEDLINGS_RESOURCE_DIR;
    o.more_resources = {MEDLINGS_RENDERED_DIR};
    o.window_w = 320;
    o.window_h = 480;
    o.render_headless = true;
    engine::Engine e(o);

    // A real sheet image, so the figure is that of drawing art rather than placeholders: 8 frames of 24 x 24.
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 8 * 26, 26, 32, SDL_PIXELFORMAT_RGBA32);
    engine::SheetData data;
    data.sheetContentWidth = 8 * 26;
    data.sheetContentHeight = 26;
    for (int i = 0; i < 8; ++i) {
        // Each frame sits in a 26-pixel cell with a clear pixel on every side. Frame i = 2 starts
        // at x = 53, and the rectangle pushed into data.frames must match the one filled here.
        SDL_Rect r{1 + 26 * i, 1, 24, 24};
        SDL_FillRect(img, &r, SDL_MapRGBA(img->format, 40 + 25 * i, 200 - 20 * i, 120, 220));
        data.frames.push_back({1.0 + 26 * i, 1, 24, 24});
    }
    // The sheet is loaded by name from the Documents directory below, so the file has to be
    // written there first.
    IMG_SavePNG(img, (e.dirs().documents / "bench_sheet.png").c_str());
    SDL_FreeSurface(img);
    auto sheet = engine::ImageSheet::make(e.resources(), "bench_sheet.png", data, engine::BaseDir::Documents);

    // Frame numbers count from 1, so 8 is the last cell of the sheet. The three sequences differ
    // in length, order and speed, so the sprites do not all change frame together.
    std::vector<engine::SequenceData> seqs = {
        {.name = "spin", .frames = {1, 2, 3, 4, 5, 6, 7, 8}, .time = 800},
        {.name = "blink", .frames = {1, 1, 1, 1, 2, 3, 2, 1}, .time = 1200},
        {.name = "pop", .frames = {8, 7, 6, 5}, .time = 400, .loopCount = 0},
    };
    engine::Random& rnd = e.random();
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    for (int i = 0; i < kSprites; ++i) {
        auto s = engine::Sprite::make(e, sheet, seqs);
        s->setSequence(seqs[static_cast<size_t>(i) % seqs.size()].name);
        // The draw starts at 0 while frames start at 1, hence the added 1. Varied starting frames
        // also spread the frame changes of sprites that share a sequence.
        s->setFrame(1 + rnd.range(0, s->numFrames() - 1));
        s->x = rnd.range(0, 320);
        s->y = rnd.range(0, 480);
        s->rotation = rnd.range(0, 359);
        e.stage()->insert(s);
        s->play();
        sprites.push_back(s);
    }
    // These frames run the same work as the timed ones, but their cost is left out of the mean.
    for (int i = 0; i < kWarmup; ++i) e.advance(engine::Engine::kFrameMs);
    auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) e.advance(engine::Engine::kFrameMs);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count() / kFrames;
}
