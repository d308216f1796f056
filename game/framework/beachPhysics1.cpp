#include "game/framework/beachPhysics1.hpp"

#include <string_view>

#include "game/framework/globals.hpp"

namespace game::beach_physics1 {

namespace {

// Every fixture of a body shares the body's material and flags; only the outlines differ.
struct BodyRow {
    std::string_view name;
    Fixture material;
    std::vector<std::vector<double>> polygons;
};

const Fixture boat{.pe_fixture_id = "boat", .density = 1000, .friction = 1, .bounce = 0, .isFixedRotation = true};
const Fixture sensor_strip{.density = 0, .friction = 0, .bounce = 0, .isSensor = true};
const Fixture solid_land{.density = 0, .friction = 0, .bounce = 0};
// Like the boxes and circles of the other obstacle kinds: weightless and springy.
const Fixture obstacle{.density = 0, .friction = 0, .bounce = 2};
// Germs are sensor circles of the default filter, so the heart stays solid to meet them.
const Fixture heart{.pe_fixture_id = "heart", .density = 1, .friction = 0, .bounce = 0};

Fixture with_id(Fixture f, std::string_view id) {
    f.pe_fixture_id = std::string(id);
    return f;
}

const std::vector<BodyRow>& bodies() {
    static const std::vector<BodyRow> rows = {
        // Picture 60 x 118.
        {"boat_1",
         boat,
         {{3, 56, -6, 56, -28, 31, 26, 32, 23, 52},
          {-28, 31, -6, 56, -24, 53},
          {12, -59, 25, -40, 26, 32, -28, 31, -28, -40, -15, -59}}},
        // Picture 160 x 453.
        {"beach_1",
         with_id(sensor_strip, "beach_1"),
         {{80, -224.5, 70, 137.5, -7, -52.5, -15, -113.5, -3, -224.5}, {80, -224.5, 80, 182.5, 70, 137.5}}},
        // Picture 160 x 422.
        {"beach_2",
         with_id(sensor_strip, "beach_2"),
         {{-6, 183, 80, 210, -4, 210},
          {80, -210, 6, -147, -1, -186, -3, -210},
          {-19, 144, -26, 96, -13, -10, 5, -67, 80, -210, 80, 210, -6, 183},
          {80, -210, 9, -110, 6, -147},
          {80, -210, 5, -67, 9, -110},
          {-13, -10, -26, 96, -24, 32}}},
        // Picture 160 x 303: the land on the right, the shore bulging out to the left in the middle.
        {"beach_3",
         with_id(solid_land, "beach_3"),
         {{-20, 40, 80, 40, 80, 151.5, -3, 151.5, -14, 100}, {8, -151.5, 80, -151.5, 80, 40, -20, 40, -16, -30, -6, -90}}},
        // Picture 165 x 206, split down the middle into two halves of a rounded outline.
        {"island",
         with_id(solid_land, "island"),
         {{-20, -98, 35, -95, 72, -55, 78, 10, 55, 70, 5, 98}, {5, 98, -50, 85, -78, 35, -75, -40, -50, -85, -20, -98}}},
        // Picture 98 x 48.
        {"obstacle_5", with_id(obstacle, "obstacle_5"), {{-45, -20, 40, -22, 48, -5, 44, 18, -38, 22, -48, 2}}},
        // Picture 37 x 66.
        {"obstacle_6", with_id(obstacle, "obstacle_6"), {{0, -32, 15, -22, 18, 8, 10, 31, -10, 31, -18, 8, -15, -22}}},
        // Picture 165 x 235: the two lobes meet along the middle, from the notch at the top to the tip.
        {"heart",
         heart,
         {{0, -85, 0, 115, -55, 50, -80, -20, -80, -75, -45, -115, -15, -108},
          {0, -85, 15, -108, 45, -115, 80, -75, 80, -20, 55, 50, 0, 115}}},
    };
    return rows;
}

}  // namespace

ShapeSet physicsData(double scale) {
    ShapeSet set;
    for (const BodyRow& row : bodies()) {
        auto& fixtures = set.data[std::string(row.name)];
        for (const auto& polygon : row.polygons) {
            Fixture f = row.material;
            f.shape = polygon;
            for (double& v : f.shape) v *= scale;
            if (f.radius) *f.radius *= scale;
            fixtures.push_back(std::move(f));
        }
    }
    return set;
}

engine::BodyOptions ShapeSet::get(const std::string& name) const {
    engine::BodyOptions options;
    auto it = data.find(name);
    if (it == data.end()) {
        game::debug("BEACH PHYSICS", "no body " + name);
        return options;
    }
    for (const Fixture& f : it->second) {
        engine::FixtureDef def;
        def.density = f.density;
        def.friction = f.friction;
        def.bounce = f.bounce;
        def.isSensor = f.isSensor;
        def.categoryBits = f.filter.categoryBits;
        def.maskBits = f.filter.maskBits;
        def.groupIndex = f.filter.groupIndex;
        if (f.radius) {
            def.radius = *f.radius;
        } else {
            for (size_t i = 0; i + 1 < f.shape.size(); i += 2) def.shape.push_back({f.shape[i], f.shape[i + 1]});
        }
        options.isFixedRotation = options.isFixedRotation || f.isFixedRotation;
        options.fixtures.push_back(std::move(def));
    }
    return options;
}

std::string ShapeSet::getFixtureId(const std::string& name, int i) const {
    auto it = data.find(name);
    if (it == data.end() || i < 1 || i > static_cast<int>(it->second.size())) return {};
    return it->second[static_cast<size_t>(i - 1)].pe_fixture_id;
}

}  // namespace game::beach_physics1
