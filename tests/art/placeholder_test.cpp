#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/image.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "tests/support/art_tour.hpp"

namespace {

namespace fs = std::filesystem;
using Size = std::pair<double, double>;

// The pictures not drawn yet: one resource path a line, in tests/art/pending.txt.
std::set<std::string> pending() {
    std::set<std::string> out;
    std::ifstream f(fs::path(MEDLINGS_SOURCE_DIR) / "tests/art/pending.txt");
    for (std::string line; std::getline(f, line);)
        if (!line.empty() && line[0] != '#') out.insert(line);
    return out;
}

// A sound file's path under the resource folders it was looked up in.
std::string resource_path(const fs::path& file) {
    const std::string s = file.generic_string();
    const auto at = s.rfind("/sounds/");
    return at == std::string::npos ? s : s.substr(at + 1);
}

std::optional<std::pair<int, int>> png_size(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!f.read(reinterpret_cast<char*>(h), sizeof h) || std::string(reinterpret_cast<char*>(h) + 12, 4) != "IHDR")
        return std::nullopt;
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return std::make_pair(be(16), be(20));
}

void collect_sizes(const engine::DisplayObject& o, std::map<std::string, std::set<Size>>& out) {
    if (auto* img = dynamic_cast<const engine::Image*>(&o); img && img->base_dir() == engine::BaseDir::Resource)
        out[img->filename()].insert({img->get_width(), img->get_height()});
    if (auto* g = dynamic_cast<const engine::Group*>(&o))
        for (const auto& c : g->children())
            if (c) collect_sizes(*c, out);
}

// One walk through the hub, every stage played to its win and the characters serves every check: what fell
// back to a placeholder anywhere, and at what sizes the code draws its pictures outside the stages. Pictures
// that come from a server (other games' icons) are read from the documents folder and never count here.
struct Walk : ::testing::Test {
    static void SetUpTestSuite() {
        auto* w = new Record;
        testsupport::Harness h;
        testsupport::ArtTour tour(h, [](const std::string&) {}, [&](bool stage_on_screen) {
            if (!stage_on_screen) collect_sizes(*h.engine().stage(), w->drawn);
        });
        w->walked = tour.hub() && tour.stages() && tour.characters();
        w->placeholders = h.engine().resources()->fallbacks();
        for (const auto& file : h.engine().audio().missing()) w->sounds.insert(resource_path(file));
        if (game::G().sounds) w->unfound_sounds = game::G().sounds->unfound;
        for (const auto& p : pending())
            if (h.engine().resources()->exists(p) || h.engine().resources()->exists(p.substr(0, p.size() - 4) + "-hd.png"))
                w->drawn_but_pending.insert(p);
        game::drop_globals();
        record.reset(w);
    }
    struct Record {
        bool walked = false;
        std::set<std::string> placeholders, sounds, unfound_sounds, drawn_but_pending;
        std::map<std::string, std::set<Size>> drawn;
    };
    static inline std::unique_ptr<Record> record;
};

std::string lines(const std::set<std::string>& s) {
    std::string out;
    for (const auto& p : s) out += "\n  " + p;
    return out;
}

}  // namespace

// Every picture and sound of the hub's scenes, of every stage in play and of the characters is the game's own: what falls back to a
// placeholder or to the missing-sound tone, and a sound asked for whose file is absent, is named, unless the picture is
// listed as not drawn yet; a listed picture that is drawn must leave the list, so the list never hides a regression.
TEST_F(Walk, NoSceneStageOrCharacterUsesAPlaceholderBeyondThePendingList) {
    ASSERT_TRUE(record->walked);
    std::set<std::string> unlisted;
    const auto waiting = pending();
    for (const auto& p : record->placeholders)
        if (!waiting.count(p)) unlisted.insert(p);
    EXPECT_TRUE(unlisted.empty()) << "pictures drawn as placeholders:" << lines(unlisted);
    EXPECT_TRUE(record->sounds.empty()) << "sounds played as the tone:" << lines(record->sounds);
    EXPECT_TRUE(record->unfound_sounds.empty())
        << "sounds asked for that have no file:" << lines(record->unfound_sounds);
    EXPECT_TRUE(record->drawn_but_pending.empty()) << "drawn, still in tests/art/pending.txt:"
                                                   << lines(record->drawn_but_pending);
}

// A render is its source's declared size at 1x and twice that at 2x (to the pixel), and that size is one the
// code draws the picture at, for every picture the walk shows.
TEST_F(Walk, RendersHaveTheSizesTheSourcesDeclareAndTheCodeDraws) {
    ASSERT_TRUE(record->walked);
    std::ifstream f(fs::path(MEDLINGS_ART_STATE_DIR) / "pictures.json");
    const auto pictures = nlohmann::json::parse(f, nullptr, false);
    ASSERT_TRUE(pictures.is_object() && !pictures.empty());
    for (const auto& [rel, p] : pictures.items()) {
        SCOPED_TRACE(rel + " from " + p.value("source", ""));
        const double w = p.value("width", 0.0), h = p.value("height", 0.0);
        for (int zoom : {1, 2}) {
            const std::string file = zoom == 1 ? rel : rel.substr(0, rel.size() - 4) + "-hd.png";
            const auto px = png_size(fs::path(MEDLINGS_RENDERED_DIR) / file);
            ASSERT_TRUE(px) << file;
            EXPECT_LT(std::abs(px->first - w * zoom), 1) << file << " is " << px->first << " wide";
            EXPECT_LT(std::abs(px->second - h * zoom), 1) << file << " is " << px->second << " high";
        }
        auto drawn = record->drawn.find(rel);
        if (drawn == record->drawn.end()) continue;
        bool matches = false;
        std::string sizes;
        // A picture stretched over the visible area (320x480 here) is drawn for the largest one a screen shows.
        const bool fills_design_area = w == 360 && h == 570;
        for (const auto& [dw, dh] : drawn->second) {
            matches = matches || (std::abs(dw - w) < 0.51 && std::abs(dh - h) < 0.51) ||
                      (fills_design_area && dw == 320 && dh == 480);
            sizes += " " + std::to_string(dw) + "x" + std::to_string(dh);
        }
        EXPECT_TRUE(matches) << "declared " << w << "x" << h << ", drawn at" << sizes;
    }
}
