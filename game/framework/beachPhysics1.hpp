#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/physics.hpp"

// Collision outlines of the boat rescue's bodies and of the beating heart, drawn to fit their pictures.
namespace game::beach_physics1 {

struct Filter {
    uint16_t categoryBits = 1;
    uint16_t maskBits = 65535;
    int16_t groupIndex = 0;
};

// One fixture. Lengths are content units about the centre of the body's picture, y down.
struct Fixture {
    std::string pe_fixture_id;
    double density = 0;
    double friction = 0;
    double bounce = 0;
    bool isSensor = false;
    bool isFixedRotation = false;  // the whole body must not turn
    Filter filter;
    std::vector<double> shape;     // one convex polygon as x1, y1, x2, y2, ..., clockwise on screen
    std::optional<double> radius;  // a circle in place of the polygon
};

struct ShapeSet {
    std::map<std::string, std::vector<Fixture>> data;

    // The body's fixtures in list order, ready for Physics::add_body; a body of no type is dynamic. An unknown
    // name gives no fixtures and a debug line.
    engine::BodyOptions get(const std::string& name) const;
    // pe_fixture_id of fixture i (from 1) of the body; empty when there is none.
    std::string getFixtureId(const std::string& name, int i) const;
};

// A new set on every call, with every polygon coordinate and radius multiplied by scale.
ShapeSet physicsData(double scale = 1);

}  // namespace game::beach_physics1
