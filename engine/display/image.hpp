#pragma once
#include <memory>
#include <string>

#include "engine/display/display_object.hpp"
#include "engine/render/resources.hpp"

namespace engine {

// A picture from a file, drawn at width x height units; absent files draw as a labelled placeholder.
class Image : public DisplayObject {
public:
    // Without a size the image takes its natural size (a placeholder takes 64 x 64).
    static std::shared_ptr<Image> make(std::shared_ptr<Resources> res, std::string path, double w = 0, double h = 0,
                                       BaseDir dir = BaseDir::Resource);
    const char* kind() const override { return "image"; }
    const std::string& filename() const { return path_; }
    BaseDir base_dir() const { return dir_; }
    bool is_placeholder() const;
    Paint fill;  // effects and composite fills go here; fill.image defaults to the file

    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;

protected:
    Image() = default;
    std::shared_ptr<Resources> res_;
    std::string path_;
    BaseDir dir_ = BaseDir::Resource;
    // The surface found at the last draw; looked up again when the "-hd" choice or the size changes.
    mutable SurfacePtr tex_;
    mutable bool tex_hd_ = false;
    mutable double tex_w_ = 0, tex_h_ = 0;
};

}  // namespace engine
