#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/audio.hpp"
#include "engine/render/resources.hpp"
#include "engine/util/files.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void write_png(const fs::path& file, int w, int h) {
    fs::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
}

struct Roots : ::testing::Test {
    Directories dirs = Directories::for_test("unused");
    fs::path first = dirs.root / "resources", rendered = dirs.root / "rendered";
    Resources res{first, dirs.documents, dirs.temporary, dirs.caches};
    Roots() { res.add_resource_root(rendered); }
    ~Roots() override { fs::remove_all(dirs.root); }
};

}  // namespace

// The rendered tree fills in what resources/ lacks; a picture in resources/ wins whole, -hd included.
TEST_F(Roots, EarlierFolderWinsAndAPictureIsTakenWholeFromOne) {
    write_png(rendered / "images/a.png", 10, 10);
    write_png(rendered / "images/a-hd.png", 20, 20);
    write_png(rendered / "images/b.png", 4, 4);
    write_png(first / "images/b.png", 6, 6);
    write_png(rendered / "images/b-hd.png", 8, 8);

    EXPECT_EQ(*res.resolve("images/a.png"), rendered / "images/a.png");
    EXPECT_EQ(*res.resolve("images/b.png"), first / "images/b.png");
    EXPECT_EQ(*res.resolve("images/none.png"), first / "images/none.png");
    EXPECT_TRUE(res.exists("images/a.png"));
    res.set_hd(true);
    EXPECT_EQ(res.image("images/a.png", 0, 0)->w, 20);
    EXPECT_EQ(res.image("images/b.png", 0, 0)->w, 6);  // not the rendered -hd beside another folder's picture
    EXPECT_EQ(res.image_size("images/b.png")->x, 6);
    EXPECT_TRUE(res.fallbacks().empty());
}

// A picture decoded ahead is the one a plain request would give, "-hd" choice included; one whose file is
// absent or broken still falls back; the cache may go while decodes are under way.
TEST_F(Roots, DecodingAheadGivesWhatARequestWould) {
    write_png(rendered / "images/a.png", 10, 10);
    write_png(rendered / "images/a-hd.png", 20, 20);
    write_png(first / "images/big.png", 300, 200);
    fs::create_directories(first / "images");
    std::ofstream(first / "images/broken.png") << "\x89PNG\r\n";
    res.set_hd(true);
    res.set_decode_ahead(true);
    for (const char* p : {"images/a.png", "images/big.png", "images/broken.png", "images/absent.png"}) res.preload(p);
    SurfacePtr a = res.image("images/a.png", 0, 0), big = res.image("images/big.png", 0, 0);
    ASSERT_TRUE(a && big);
    EXPECT_EQ(a->w, 20);
    EXPECT_EQ(a->units_per_pixel, 0.5);
    EXPECT_EQ(big->h, 200);
    EXPECT_NE(a->id, 0u);
    EXPECT_NE(a->id, big->id);
    EXPECT_EQ(res.image("images/a.png", 0, 0), a);
    EXPECT_TRUE(res.image("images/broken.png", 4, 4)->placeholder);
    EXPECT_TRUE(res.image("images/absent.png", 4, 4)->placeholder);
    EXPECT_EQ(res.fallbacks(), (std::set<std::string>{"images/absent.png", "images/broken.png"}));
    // Sizes come from the header, and a header too short to hold one gives none.
    EXPECT_EQ(res.image_size("images/big.png")->x, 300);
    EXPECT_FALSE(res.image_size("images/broken.png"));

    // A decode nobody claims outlives the next release (it may be for the scene coming in), not the one after.
    write_png(first / "images/unclaimed.png", 8, 8);
    res.preload("images/unclaimed.png");
    ASSERT_EQ(res.pending_decodes(), 1u);
    res.release_unused();
    EXPECT_EQ(res.pending_decodes(), 1u);
    for (int i = 0; i < 5000 && res.pending_decodes() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // until the worker is done with it
        res.release_unused();
    }
    EXPECT_EQ(res.pending_decodes(), 0u);

    Resources other{first, dirs.documents, dirs.temporary, dirs.caches};
    other.set_decode_ahead(true);
    for (int i = 0; i < 20; ++i) {
        write_png(first / ("images/n" + std::to_string(i) + ".png"), 64, 64);
        other.preload("images/n" + std::to_string(i) + ".png");
    }
}

// What fell back to a placeholder is on record by its resource path; absent sounds too.
TEST_F(Roots, FallbacksAreRecordedForPicturesSheetsAndSounds) {
    write_png(rendered / "images/here.png", 4, 4);
    EXPECT_FALSE(res.image("images/here.png", 4, 4)->placeholder);
    EXPECT_TRUE(res.image("images/gone.png", 4, 4)->placeholder);
    res.image("images/gone-too.png", 0, 0, BaseDir::Documents);  // not art: not recorded
    EXPECT_EQ(res.fallbacks(), (std::set<std::string>{"images/gone.png"}));

    Audio audio(nullptr);
    audio.load_sound(*res.resolve("images/here.png"));
    audio.load_sound(first / "sounds/gone.ogg");
    EXPECT_EQ(audio.missing(), (std::set<fs::path>{first / "sounds/gone.ogg"}));
}

// What only the cache holds goes; what something still draws stays the same picture; a later request loads anew.
TEST_F(Roots, ReleasingUnusedKeepsWhatIsStillHeld) {
    write_png(first / "images/held.png", 4, 4);
    write_png(first / "images/dropped.png", 4, 4);
    SurfacePtr held = res.image("images/held.png", 0, 0);
    std::weak_ptr<Surface> dropped = res.image("images/dropped.png", 0, 0);
    std::weak_ptr<Surface> gone_placeholder = res.image("images/absent.png", 8, 8);
    const uint64_t dropped_id = dropped.lock()->id;

    EXPECT_EQ(res.release_unused(), 2u);
    EXPECT_TRUE(dropped.expired());
    EXPECT_TRUE(gone_placeholder.expired());
    EXPECT_EQ(res.image("images/held.png", 0, 0), held);
    SurfacePtr again = res.image("images/dropped.png", 0, 0);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->placeholder);
    EXPECT_NE(again->id, dropped_id);
    EXPECT_TRUE(res.image("images/absent.png", 8, 8)->placeholder);
    EXPECT_EQ(res.fallbacks(), (std::set<std::string>{"images/absent.png"}));
}

// A released game must not make a labelled surface for every size a tweened placeholder passes through.
TEST_F(Roots, PlaceholderSurfacesPerSize) {
    SurfacePtr small = res.placeholder("images/absent.png", 20, 20);
    SurfacePtr large = res.placeholder("images/absent.png", 200, 100);
#ifdef NDEBUG
    EXPECT_EQ(small, large);
#else
    EXPECT_NE(small, large);
    EXPECT_EQ(large->w, 400);
#endif
    EXPECT_NE(res.placeholder("images/other.png", 20, 20), small);
}

// A picture is judged by the size its header announces before anything is decoded: a tiny file may announce
// gigabytes of pixels. Past 4096 a side it is refused (a placeholder, no size), and so is anything that is not
// a PNG or a JPEG; at the limit it is a picture like any other.
TEST_F(Roots, PicturesLargerThanAFewScreensAreRefusedFromTheirHeader) {
    auto be = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xff);
        return out;
    };
    // A signature and a header chunk, and not one pixel.
    auto png_header = [&](uint32_t w, uint32_t h) {
        return std::string("\x89PNG\r\n\x1a\n", 8) + be(13, 4) + "IHDR" + be(w, 4) + be(h, 4) +
               std::string("\x08\x06\x00\x00\x00", 5) + be(0, 4);
    };
    // Start of image, a metadata segment, then the frame header with height and width.
    auto jpeg_header = [&](uint32_t w, uint32_t h) {
        return std::string("\xff\xd8\xff\xe0", 4) + be(16, 2) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14) +
               std::string("\xff\xc0", 2) + be(17, 2) + "\x08" + be(h, 2) + be(w, 2) + std::string(10, '\x01');
    };
    fs::create_directories(first / "images");
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(first / "images" / name, std::ios::binary) << bytes;
    };
    put("bomb.png", png_header(40000, 40000));
    put("wide.png", png_header(12000, 1));
    put("bomb.jpg", jpeg_header(5000, 4000));
    put("gif.png", "GIF89a" + be(40000, 2) + be(40000, 2));
    write_png(first / "images/over.png", 4097, 1);
    write_png(first / "images/limit.png", 4096, 2);
    struct Row {
        const char* name;
        double width;  // 0: refused
        const char* why;
    };
    const Row rows[] = {
        {"bomb.png", 0, "40000 x 40000"},    {"wide.png", 0, "12000 x 1"}, {"bomb.jpg", 0, "5000 x 4000"},
        {"gif.png", 0, "not a PNG or JPEG"}, {"over.png", 0, "4097 x 1"},  {"limit.png", 4096, nullptr},
    };
    res.set_decode_ahead(true);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = std::string("images/") + r.name;
        const auto why = refuse_picture(first / path);
        EXPECT_EQ(why.has_value(), r.why != nullptr);
        if (r.why && why) EXPECT_NE(why->find(r.why), std::string::npos) << *why;
        const auto size = res.image_size(path);
        EXPECT_EQ(size.has_value(), r.width > 0);
        if (size) EXPECT_EQ(size->x, r.width);
        res.preload(path);
        SurfacePtr s = res.image(path, 10, 10);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->placeholder, r.width == 0);
        if (r.width > 0) EXPECT_EQ(s->w, 4096);
    }
    EXPECT_EQ(read_picture_header(jpeg_header(640, 480))->w, 640u);
    EXPECT_EQ(read_picture_header(jpeg_header(640, 480))->h, 480u);
    EXPECT_EQ(read_picture_header(std::string("\xff\xd8\xff\xda", 4)), std::nullopt);
}
