/*
 * Declares a display object for styled text whose size setters do nothing, so a layout cannot
 * stretch it through them. The measured state and the cached surface are mutable because the const
 * getters, measure() and draw() could not update them otherwise.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/display/display_object.hpp"
#include "engine/render/resources.hpp"

namespace engine {

// A text in a TTF font by name, of a size in units, optionally wrapped at a width.
class Text : public DisplayObject {
public:
    static std::shared_ptr<Text> make(std::shared_ptr<Resources> res, std::string text, TextStyle style = {});
    const char* kind() const override { return "text"; }

    const std::string& text() const { return text_; }
    void set_text(std::string t);
    const TextStyle& style() const { return style_; }
    Color color{1, 1, 1, 1};
    // Leaving out a sets alpha back to 1 instead of keeping the current one.
    void setFillColor(double r, double g, double b, double a = 1) { color = {r, g, b, a}; }

    double get_width() const override;
    double get_height() const override;
    void set_width(double) override {}
    void set_height(double) override {}
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;

protected:
    Text() = default;
    void measure() const;
    std::shared_ptr<Resources> res_;
    std::string text_;
    TextStyle style_;
    mutable bool measured_ = false;
    mutable Vec2 size_;
    mutable SurfacePtr cache_;
    mutable double cache_ppu_ = 0;
    mutable Color cache_color_;
};

}  // namespace engine
