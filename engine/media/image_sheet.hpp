#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry2d.hpp"
#include "engine/base/paint.hpp"
#include "engine/render/resources.hpp"

namespace engine {

class RenderContext;

// A frame's rectangle on its sheet, in the sheet's content units (top-left corner and size).
// Largest frame position or size, in units; bigger values from data are cut to it.
inline constexpr double kMaxSheetUnits = 8192;

struct SheetFrame {
    double x = 0, y = 0, width = 0, height = 0;
};

// Frames keep the order given: a frame's number is its position, counted from 1.
// The content size is the sheet's size in units; one record serves the plain and the "-hd" image.
struct SheetData {
    std::vector<SheetFrame> frames;
    double sheetContentWidth = 0, sheetContentHeight = 0;
};

// What of a frame gets drawn: its box inside the frame (0..width, 0..height), cut to the sheet, and the uv of
// that box. uv goes through the content size, never the image's pixels, so any scale of the image maps alike.
struct FrameRegion {
    Bounds box;
    double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};
FrameRegion frame_region(const SheetFrame& f, double content_w, double content_h);

// One image holding the frames of an animated thing. An absent image keeps its frames: each one draws as a
// placeholder of its own size, labelled with the image's name and the frame number.
class ImageSheet {
public:
    static std::shared_ptr<ImageSheet> make(std::shared_ptr<Resources> res, std::string path, SheetData data,
                                            BaseDir dir = BaseDir::Resource);

    int frame_count() const { return static_cast<int>(data_.frames.size()); }
    // Size in units of frame n (from 1); zero outside the sheet's frames.
    Vec2 frame_size(int n) const;
    const std::string& path() const { return path_; }
    bool is_placeholder() const { return placeholder_; }
    // The content size used for uv: the declared one, else the image's natural size.
    Vec2 content_size() const { return content_; }

    // Draws frame n over the local box under world.
    void draw_frame(RenderContext& ctx, int n, const Affine& world, const Bounds& box, Color color,
                    BlendMode blend) const;

private:
    ImageSheet() = default;
    std::string path_;
    BaseDir dir_ = BaseDir::Resource;
    SheetData data_;
    Vec2 content_;
    bool placeholder_ = false;
    mutable SurfacePtr image_;
    mutable int image_hd_ = -1;  // the Resources hd mode the image was fetched under
    mutable std::vector<SurfacePtr> frame_placeholders_;
};

}  // namespace engine
