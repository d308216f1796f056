/*
 * Filters images pixel by pixel on the CPU. Each filter converts its input to a private RGBA32
 * copy, rewrites that copy and hands it to the caller, so the inputs keep their pixels. The blur
 * works on a float buffer between reading and writing the copy, which avoids rounding to 8 bits
 * after every pass.
 */
#include "engine/effects/image_filters.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {
// A private RGBA32 copy to work on in place.
SDL_Surface* rgba_copy(SDL_Surface* s) {
    if (!s || s->w <= 0 || s->h <= 0) return nullptr;
    return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
}

// Rows are pitch bytes apart, which may exceed w * 4. There is no bounds check, so callers keep x
// and y inside the surface.
uint8_t* px(SDL_Surface* s, int x, int y) { return static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4; }

uint8_t to8(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Bilinear sample of an RGBA32 surface at texel coordinates (centres at +0.5), edges clamped.
void sample(SDL_Surface* s, double x, double y, double out[4]) {
    // Taking off 0.5 puts a texel's centre on its index: x = 0.5 reads column 0 alone, x = 1.0
    // mixes columns 0 and 1 equally.
    x = std::clamp(x - 0.5, 0.0, s->w - 1.0);
    y = std::clamp(y - 0.5, 0.0, s->h - 1.0);
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    int x1 = std::min(x0 + 1, s->w - 1), y1 = std::min(y0 + 1, s->h - 1);
    double fx = x - x0, fy = y - y0;
    const uint8_t *a = px(s, x0, y0), *b = px(s, x1, y0), *c = px(s, x0, y1), *d = px(s, x1, y1);
    for (int k = 0; k < 4; ++k)
        out[k] = ((a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (c[k] * (1 - fx) + d[k] * fx) * fy) / 255.0;
}

// Three box widths whose repeated box blur approximates a Gaussian of sigma.
std::vector<int> boxes_for_gauss(double sigma) {
    const int n = 3;
    double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int wl = static_cast<int>(std::floor(ideal));
    // Widths stay odd so a box has a middle pixel and (box - 1) / 2 is its exact radius.
    if (wl % 2 == 0) --wl;
    wl = std::max(wl, 1);
    int wu = wl + 2;
    // m is how many passes take the narrower box, so that the summed variance comes near sigma
    // squared. For sigma 2, ideal is about 4.12, wl drops from 4 to 3, m_ideal is 1.5 and rounds
    // to 2, giving widths 3, 3 and 5.
    double m_ideal = (12 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4);
    int m = static_cast<int>(std::lround(m_ideal));
    std::vector<int> sizes;
    for (int i = 0; i < n; ++i) sizes.push_back(i < m ? wl : wu);
    return sizes;
}

// One box pass along a line of n pixels, stride floats apart, edges extended.
void box_line(float* line, int n, int stride, int r, std::vector<float>& tmp) {
    // The line is overwritten as the window moves, so the window must read from this copy of the
    // original values.
    tmp.resize(static_cast<size_t>(n) * 4);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) tmp[i * 4 + k] = line[static_cast<size_t>(i) * stride + k];
    auto at = [&](int i, int k) { return tmp[std::clamp(i, 0, n - 1) * 4 + k]; };
    float inv = 1.0f / (2 * r + 1);
    for (int k = 0; k < 4; ++k) {
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += at(i, k);
        for (int i = 0; i < n; ++i) {
            line[static_cast<size_t>(i) * stride + k] = sum * inv;
            // Slides the window by one pixel, so the cost per pixel does not grow with r. With r =
            // 1, leaving i = 0 adds pixel 2 and drops index -1, which the clamp reads as pixel 0.
            sum += at(i + r + 1, k) - at(i - r, k);
        }
    }
}
}  // namespace

SDL_Surface* composite_reflect(SDL_Surface* base, SDL_Surface* blend) {
    SDL_Surface* out = rgba_copy(base);
    SDL_Surface* top = rgba_copy(blend);
    if (!out || !top) {
        // SDL_FreeSurface ignores null, so this also covers the case where just one copy was made.
        SDL_FreeSurface(out);
        SDL_FreeSurface(top);
        return nullptr;
    }
    double sx = static_cast<double>(top->w) / out->w, sy = static_cast<double>(top->h) / out->h;
    for (int y = 0; y < out->h; ++y)
        for (int x = 0; x < out->w; ++x) {
            uint8_t* p = px(out, x, y);
            double b[4];
            // Maps pixel centres, not corners: with top half as wide as out, x = 1 samples at
            // 0.75.
            sample(top, (x + 0.5) * sx, (y + 0.5) * sy, b);
            for (int k = 0; k < 3; ++k) {
                double a = p[k] / 255.0;
                // The test on b[k] avoids dividing by zero. With a = 0.5, b = 0.5 gives 0.5, while
                // b = 0.75 already reaches 1.
                double r = b[k] >= 1 ? 1 : std::min(1.0, a * a / (1 - b[k]));
                p[k] = to8(a + (r - a) * b[3]);
            }
        }
    SDL_FreeSurface(top);
    return out;
}

SDL_Surface* monotone(SDL_Surface* src, Color tone) {
    SDL_Surface* out = rgba_copy(src);
    if (!out) return nullptr;
    double mix = std::clamp(tone.a, 0.0, 1.0);
    for (int y = 0; y < out->h; ++y)
        for (int x = 0; x < out->w; ++x) {
            uint8_t* p = px(out, x, y);
            double lum = (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0;
            double c[3] = {lum * tone.r, lum * tone.g, lum * tone.b};
            // The alpha byte p[3] is left as it was; to8 clamps results from tone values outside
            // 0..1.
            for (int k = 0; k < 3; ++k) p[k] = to8(p[k] / 255.0 * (1 - mix) + c[k] * mix);
        }
    return out;
}

SDL_Surface* gaussian_blur(SDL_Surface* src, double size_x, double size_y) {
    SDL_Surface* out = rgba_copy(src);
    if (!out) return nullptr;
    const int w = out->w, h = out->h;
    std::vector<float> data(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = px(out, x, y);
            float a = p[3] / 255.0f;
            float* d = &data[(static_cast<size_t>(y) * w + x) * 4];
            for (int k = 0; k < 3; ++k) d[k] = p[k] / 255.0f * a;
            d[3] = a;
        }
    std::vector<float> tmp;
    // Sizes beyond the image blur no further than a flat average; the cap keeps a wild value cheap.
    double sigma_x = std::min(size_x / 6, 2.0 * w), sigma_y = std::min(size_y / 6, 2.0 * h);
    // An axis is skipped below sigma 0.3, which is a size of 1.8 pixels; size 0 therefore leaves
    // that axis unblurred.
    if (sigma_x >= 0.3)
        for (int box : boxes_for_gauss(sigma_x))
            for (int y = 0; y < h; ++y) box_line(&data[static_cast<size_t>(y) * w * 4], w, 4, (box - 1) / 2, tmp);
    // Runs on the result of the horizontal passes. Neighbours in a column lie a whole row apart,
    // hence the stride of w * 4 floats.
    if (sigma_y >= 0.3)
        for (int box : boxes_for_gauss(sigma_y))
            for (int x = 0; x < w; ++x) box_line(&data[static_cast<size_t>(x) * 4], h, w * 4, (box - 1) / 2, tmp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px(out, x, y);
            const float* d = &data[(static_cast<size_t>(y) * w + x) * 4];
            float a = d[3];
            // Undoes the weighting by alpha; where alpha is 0 there is no colour to recover, and
            // dividing would fail.
            for (int k = 0; k < 3; ++k) p[k] = a > 0 ? to8(d[k] / a) : 0;
            p[3] = to8(a);
        }
    return out;
}

}  // namespace engine
