#pragma once
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/geometry2d.hpp"
#include "engine/base/paint.hpp"
#include "engine/display/display_object.hpp"

namespace engine {

// A box in the drawing group's units: x, y is its top-left corner.
struct ParticleArea {
    double x = 0, y = 0, w = 0, h = 0;
};

// How the particles of one type are born and live, in the units and axes of the group they are drawn
// into. Every "variation" is the whole width of a spread centred on its start value. Values fixed at
// birth (start values, colour, the image drawn from a list) reach only particles born after a change;
// the others reach living particles at once.
struct ParticleTypeSettings {
    std::string imagePath;
    std::vector<std::string> imagePaths;     // when given, one of them, drawn at random, per particle
    double imageWidth = 0, imageHeight = 0;  // units; a negative size mirrors the image on that axis

    double velocityStart = 0, velocityVariation = 0;  // units per second
    // Speed gained along the path every 1/30 s, in units per second (the pace of a 30 fps frame).
    double velocityChange = 0;
    double directionVariation = 0;  // degrees around the emitter's direction (0 points up)

    double alphaStart = 1, alphaVariation = 0;
    double fadeInSpeed = 0;   // alpha per second, up to 1, until the fade-out begins
    double fadeOutSpeed = 0;  // alpha per second, taken off whatever its sign; the particle ends at 0
    double fadeOutDelay = 0;  // ms after birth

    double scaleStart = 1, scaleVariation = 0;
    double scaleInSpeed = 0;  // scale per second
    double scaleMax = 0;      // growth stops here; 0 for no limit
    bool scaleLoop = false;   // on reaching scaleMax the particle grows again from its start scale
    double scaleOutSpeed = 0; // scale per second, taken off whatever its sign; the particle ends at 0
    double scaleOutDelay = 0; // ms after birth

    // Downward pull as speed gained every 1/30 s: 1 is 900 units per second squared.
    double weight = 0;

    double rotationStart = 0, rotationVariation = 0;  // degrees
    double rotationChange = 0;                        // degrees per second
    bool autoOrientation = false;      // turned along its path (the image's top leads)
    bool emissionInDirection = false;  // born turned to the emitter's direction

    int emissionShape = 0;          // 0 point, 1 line, 2 ring, 3 disc, in the emitter's own frame
    double emissionRadius = 0;      // ring and disc; a line without a length is twice this long
    double emissionLineLength = 0;  // the line lies across the emitter's direction, centred on it

    bool killOutsideScreen = false;  // ends once wholly off the visible area (off drawArea when set)
    double lifeTime = 1000;          // ms
    BlendMode blendMode = BlendMode::Normal;
    Color colorStart{1, 1, 1, 1};

    std::weak_ptr<Group> group;            // drawn into; by default the emitter's parent, else the stage
    std::optional<ParticleArea> drawArea;  // particles whose centre is outside are not drawn
    bool bounceX = false, bounceY = false; // reflect off drawArea's edges on that axis
    double bounciness = 1;                 // share of the speed kept across the edge
};

// One setting's value, as setParticleProperty takes it.
class ParticleValue {
public:
    ParticleValue(double v) : v_(v) {}
    ParticleValue(int v) : v_(static_cast<double>(v)) {}
    ParticleValue(bool v) : v_(v) {}
    ParticleValue(const char* v) : v_(std::string(v)) {}
    ParticleValue(std::string v) : v_(std::move(v)) {}
    ParticleValue(std::vector<std::string> v) : v_(std::move(v)) {}
    ParticleValue(Color v) : v_(v) {}
    ParticleValue(ParticleArea v) : v_(v) {}
    ParticleValue(std::shared_ptr<Group> v) : v_(std::move(v)) {}

    template <typename T>
    const T* get() const { return std::get_if<T>(&v_); }

private:
    std::variant<double, bool, std::string, std::vector<std::string>, Color, ParticleArea, std::shared_ptr<Group>> v_;
};

// Sets the setting named as the field above ("scaleStart", "colorStart", "blendMode" "add"...).
// False when the key is unknown or the value is of the wrong kind; the settings stay as they were.
bool set_particle_setting(ParticleTypeSettings& s, const std::string& key, const ParticleValue& value);

// "normal", "add", "multiply", "screen"; nothing for any other name.
std::optional<BlendMode> blend_mode_named(const std::string& name);

}  // namespace engine
