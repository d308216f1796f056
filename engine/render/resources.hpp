#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/base/geometry2d.hpp"
#include "engine/base/paint.hpp"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Pictures are PNG or JPEG files of at most this many pixels a side (16 M pixels in all), a few screens' worth.
// A small file can announce a picture whose pixels take gigabytes: its size is read from its header first.
inline constexpr uint32_t kMaxPictureSide = 4096;
inline constexpr uint64_t kMaxPictureFileBytes = 64ull << 20;
struct PictureHeader {
    uint32_t w = 0, h = 0;
    const char* type = "";  // "PNG" or "JPG", as the decoder names them
};
// What a PNG or JPEG file's header announces, read without decoding; nothing for anything else.
std::optional<PictureHeader> read_picture_header(std::string_view bytes);
// Nothing when the file is a picture the engine decodes (a regular file, PNG or JPEG, within the limits), else
// the reason it is not. Opened without blocking, so a FIFO in a picture's place holds nobody.
std::optional<std::string> refuse_picture(const std::filesystem::path& file);

// A CPU image with an id that the renderer keys its textures by.
struct Surface {
    SDL_Surface* sdl = nullptr;
    uint64_t id = 0;
    int w = 0, h = 0;
    bool placeholder = false;
    double units_per_pixel = 1;  // "-hd" images have two pixels per unit
    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();
};
using SurfacePtr = std::shared_ptr<Surface>;

struct TextStyle {
    std::string font;       // a name from resources/fonts (with or without extension) or a system font
    double size = 14;       // units
    double width = 0;       // wrap width in units; 0 for one line
    std::string align = "left";
    bool operator==(const TextStyle&) const = default;
};

// Loads images, placeholders for missing art, and fonts; knows nothing of the renderer.
class Resources {
public:
    Resources(std::filesystem::path resource_dir, std::filesystem::path documents_dir,
              std::filesystem::path temporary_dir, std::filesystem::path caches_dir);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // Further folders of resources, looked in after the first one in the order added; a file in an earlier
    // folder wins over one in a later (the build's rendered art comes after the committed resources).
    void add_resource_root(std::filesystem::path dir) { roots_.push_back(std::move(dir)); }
    const std::vector<std::filesystem::path>& resource_roots() const { return roots_; }

    void set_hd(bool hd) { hd_ = hd; }
    bool hd() const { return hd_; }
    std::optional<std::filesystem::path> resolve(const std::string& path, BaseDir dir = BaseDir::Resource) const;
    bool exists(const std::string& path, BaseDir dir = BaseDir::Resource) const;

    // Natural size in units, or nothing when the file is absent or unreadable.
    std::optional<Vec2> image_size(const std::string& path, BaseDir dir = BaseDir::Resource);
    // The image, or a placeholder of w x h units when it is absent.
    SurfacePtr image(const std::string& path, double w, double h, BaseDir dir = BaseDir::Resource);
    // Starts decoding a picture on a worker, so the frame that first draws it finds it decoded: a scene's
    // objects are made a frame before its pictures are drawn, and decoding is most of that first draw. Only
    // while decode-ahead is on (a renderer draws), and only for a file that exists and is not loaded yet.
    void preload(const std::string& path, BaseDir dir = BaseDir::Resource);
    void set_decode_ahead(bool on) { decode_ahead_ = on; }
    size_t pending_decodes() const { return pending_.size(); }
    SurfacePtr placeholder(const std::string& label_path, double w, double h);

    TTF_Font* font(const std::string& name, int px);
    Vec2 measure_text(const std::string& text, const TextStyle& style);
    // Lines after wrapping at style.width.
    std::vector<std::string> wrap_text(const std::string& text, const TextStyle& style);
    SurfacePtr render_text(const std::string& text, const TextStyle& style, Color color, double px_per_unit);

    // The resource paths that were drawn as placeholders because their picture is absent, since the start.
    const std::set<std::string>& fallbacks() const { return fallbacks_; }

    uint64_t next_id() { return ++ids_; }
    void clear_images() {
        images_.clear();
        pending_.clear();
    }
    // Lets go of the images and placeholders that nothing but this cache holds (what a gone scene drew);
    // returns how many went. Whatever still draws one keeps it, and a later request loads it again.
    size_t release_unused();

private:
    friend class ImageSheet;
    SurfacePtr load(const std::filesystem::path& file);
    // The files to try for a picture, best first, with their units per pixel ("-hd" first when hd is on).
    std::vector<std::pair<std::filesystem::path, double>> image_files(const std::string& path, BaseDir dir) const;
    std::string image_key(const std::string& path, BaseDir dir) const;
    class Decoder;
    // The resource folder holding the picture (plain or "-hd"), for resource paths; the one folder otherwise.
    const std::filesystem::path* image_root(const std::string& path, BaseDir dir) const;
    void record_fallback(const std::string& path, BaseDir dir);
    std::filesystem::path font_file(const std::string& name) const;
    std::filesystem::path dirs_[4];
    std::vector<std::filesystem::path> roots_;  // the folders of BaseDir::Resource, the first one is dirs_[0]
    bool hd_ = false;
    uint64_t ids_ = 0;
    std::map<std::string, SurfacePtr> images_;
    bool decode_ahead_ = false;
    struct Pending {
        std::shared_future<SurfacePtr> surface;  // with no id yet
        uint64_t asked_in = 0;                   // the count of releases when it was asked for
    };
    std::map<std::string, Pending> pending_;  // by image key
    uint64_t releases_ = 0;
    std::unique_ptr<Decoder> decoder_;  // made on the first preload; joined before the caches go
    std::map<std::string, std::optional<Vec2>> sizes_;
    std::map<std::tuple<std::string, int, int>, SurfacePtr> placeholders_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> fallbacks_;
    bool ttf_ok_ = false;
};

}  // namespace engine
