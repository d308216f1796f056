/*
 * Gives each effects test its own engine and picture folder, and helpers to paint PNG files and
 * read back drawn pixels. A test writes its pictures, puts objects on the stage, then calls pixel,
 * which renders and reads, or renders once and calls drawn for many points. colour_near compares
 * what came back with the colour wanted.
 */
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"

// A headless 320 x 480 engine (one pixel a unit) whose resource folder is a fresh folder that a test
// paints its pictures into.
class EffectsTest : public ::testing::Test {
protected:
    using Pixels = std::function<SDL_Color(int x, int y)>;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterised tests contain slashes, which would turn into nested folders, and
        // TearDown would remove only the innermost.
        for (char& c : name)
            if (c == '/') c = '-';
        dir_ = std::filesystem::temp_directory_path() / ("fx-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::create_directories(dir_);
        engine::EngineOptions o;
        o.resources = dir_;
        o.window_w = 320;
        o.window_h = 480;
        engine_ = std::make_unique<engine::Engine>(o);
    }

    void TearDown() override {
        // The engine goes first, so that it is gone before its resource folder is deleted.
        engine_.reset();
        std::error_code ec;
        // With an error code, a failed removal does not throw and so does not fail the test.
        std::filesystem::remove_all(dir_, ec);
    }

    engine::Engine& e() { return *engine_; }

    // Asks colour for each pixel and saves the result as a PNG in the test's folder. A failed
    // ASSERT here leaves only this helper, so the test itself runs on.
    void picture(const std::string& file, int w, int h, const Pixels& colour) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                SDL_Color c = colour(x, y);
                // Rows are pitch bytes apart, which may be more than w * 4; pixel (3, 2) starts at
                // 2 * pitch + 12.
                auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / file).c_str()), 0);
        SDL_FreeSurface(s);
    }

    // Left half red, right half blue.
    void halves(const std::string& file, int w, int h) {
        picture(file, w, h, [w](int x, int) { return x < w / 2 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255}; });
    }

    // The colour at a content point after drawing a frame.
    engine::Color pixel(double x, double y) {
        engine_->render();
        return drawn(x, y);
    }

    // The colour at a content point in the frame drawn last.
    engine::Color drawn(double x, double y) {
        SDL_Surface* s = engine_->headless_surface();
        if (!s) return {};
        // Fractions are cut off, so 158.5 reads column 158. A point outside the surface gives a
        // default Color, not an error.
        int px = static_cast<int>(x), py = static_cast<int>(y);
        if (px < 0 || py < 0 || px >= s->w || py >= s->h) return {};
        const uint8_t* c = static_cast<const uint8_t*>(s->pixels) + py * s->pitch + px * 4;
        return {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, c[3] / 255.0};
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

inline constexpr engine::Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1};

// Alpha is not compared. The default tolerance of 0.06 is about 15 of 255 levels a channel.
inline ::testing::AssertionResult colour_near(engine::Color got, engine::Color want, double tol = 0.06) {
    bool ok = std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}
