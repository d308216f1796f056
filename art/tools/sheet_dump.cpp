// Writes the rectangles of every sheet module as JSON, keyed by the sheet's picture, for the art build to pack
// the frames into. The module's name is its picture's path with points for slashes, but for the few named below.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "game/images/sheet_modules.hpp"

// Sheets whose picture is not named after their module: the infection germs' files repeat their name.
const std::map<std::string, std::string> kPictureOf = {
    {"images.5_infection.sprites.blue.blue", "images/5_infection/sprites/blue/blue_blue.png"},
    {"images.5_infection.sprites.cyan.cyan", "images/5_infection/sprites/cyan/cyan_cyan.png"},
    {"images.5_infection.sprites.orange.orange", "images/5_infection/sprites/orange/orange_orange.png"},
    {"images.5_infection.sprites.yellow.yellow", "images/5_infection/sprites/yellow/yellow_yellow.png"},
    {"images.5_infection.sprites.white.white",
     "images/5_infection/sprites/white/white_blood_cell_white_blood_cell.png"},
};

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sheet_dump OUT.json\n");
        return 2;
    }
    nlohmann::json out = nlohmann::json::object();
    for (const std::string& module : game::images::sheet_modules()) {
        const engine::SheetData data = game::images::getSpriteSheetData(module);
        std::string path = module;
        for (char& c : path)
            if (c == '.') c = '/';
        path += ".png";
        if (auto named = kPictureOf.find(module); named != kPictureOf.end()) path = named->second;
        nlohmann::json frames = nlohmann::json::array();
        for (const auto& f : data.frames) frames.push_back({f.x, f.y, f.width, f.height});
        out[path] = {{"module", module},
                     {"width", data.sheetContentWidth},
                     {"height", data.sheetContentHeight},
                     {"frames", frames}};
    }
    const std::string tmp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream f(tmp);
        f << out.dump(1) << '\n';
        if (!f) {
            std::fprintf(stderr, "sheet_dump: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    // Rewritten only when it differs, so an unchanged table renders no sheet again.
    std::ifstream old(argv[1]);
    std::string before((std::istreambuf_iterator<char>(old)), {});
    if (before == out.dump(1) + "\n") {
        std::remove(tmp.c_str());
        return 0;
    }
    return std::rename(tmp.c_str(), argv[1]) == 0 ? 0 : 1;
}
