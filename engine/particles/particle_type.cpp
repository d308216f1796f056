/*
 * Applies one setting, given by name, to a type's settings. Plain numbers and switches are found
 * in two tables that pair a name with a member pointer; settings that need a conversion, a range
 * check or a side effect have branches of their own below. Each branch writes only after its
 * checks, and the false result does not tell an unknown key from a bad value.
 */
#include "engine/particles/particle_type.hpp"

#include <cmath>
#include <utility>

namespace engine {

namespace {

using S = ParticleTypeSettings;

// A new number field can be set by name once it has a row here; without one its key falls through
// to the final false.
constexpr std::pair<const char*, double S::*> kNumbers[] = {
    {"imageWidth", &S::imageWidth},
    {"imageHeight", &S::imageHeight},
    {"velocityStart", &S::velocityStart},
    {"velocityVariation", &S::velocityVariation},
    {"velocityChange", &S::velocityChange},
    {"directionVariation", &S::directionVariation},
    {"alphaStart", &S::alphaStart},
    {"alphaVariation", &S::alphaVariation},
    {"fadeInSpeed", &S::fadeInSpeed},
    {"fadeOutSpeed", &S::fadeOutSpeed},
    {"fadeOutDelay", &S::fadeOutDelay},
    {"scaleStart", &S::scaleStart},
    {"scaleVariation", &S::scaleVariation},
    {"scaleInSpeed", &S::scaleInSpeed},
    {"scaleMax", &S::scaleMax},
    {"scaleOutSpeed", &S::scaleOutSpeed},
    {"scaleOutDelay", &S::scaleOutDelay},
    {"weight", &S::weight},
    {"rotationStart", &S::rotationStart},
    {"rotationVariation", &S::rotationVariation},
    {"rotationChange", &S::rotationChange},
    {"emissionRadius", &S::emissionRadius},
    {"emissionLineLength", &S::emissionLineLength},
    {"lifeTime", &S::lifeTime},
    {"bounciness", &S::bounciness},
};

constexpr std::pair<const char*, bool S::*> kFlags[] = {
    {"scaleLoop", &S::scaleLoop},
    {"autoOrientation", &S::autoOrientation},
    {"emissionInDirection", &S::emissionInDirection},
    {"killOutsideScreen", &S::killOutsideScreen},
    {"bounceX", &S::bounceX},
    {"bounceY", &S::bounceY},
};

}  // namespace

std::optional<BlendMode> blend_mode_named(const std::string& name) {
    if (name == "normal") return BlendMode::Normal;
    if (name == "add") return BlendMode::Add;
    if (name == "multiply") return BlendMode::Multiply;
    if (name == "screen") return BlendMode::Screen;
    return std::nullopt;
}

bool set_particle_setting(ParticleTypeSettings& s, const std::string& key, const ParticleValue& value) {
    for (const auto& [name, field] : kNumbers) {
        if (key != name) continue;
        // A bool is refused here, since get gives null for any other kind; the flags below do take
        // numbers.
        const double* v = value.get<double>();
        // An infinite or NaN value would stay in every sum it enters, such as a position or an age
        // limit.
        if (!v || !std::isfinite(*v)) return false;
        s.*field = *v;
        return true;
    }
    for (const auto& [name, field] : kFlags) {
        if (key != name) continue;
        if (const bool* v = value.get<bool>()) {
            s.*field = *v;
            return true;
        }
        if (const double* v = value.get<double>()) {  // 0 and 1 as a script passes them
            s.*field = *v != 0;
            return true;
        }
        return false;
    }
    if (key == "emissionShape") {
        const double* v = value.get<double>();
        if (!v || *v < 0 || *v > 3) return false;
        // The fraction is cut off: 2.7 gives 2, a ring.
        s.emissionShape = static_cast<int>(*v);
        return true;
    }
    if (key == "imagePath") {
        const std::string* v = value.get<std::string>();
        if (!v) return false;
        s.imagePath = *v;
        // Drawing prefers the list to the single path, so a leftover list would hide the new
        // image.
        s.imagePaths.clear();
        return true;
    }
    if (key == "imagePaths") {
        const auto* v = value.get<std::vector<std::string>>();
        if (!v) return false;
        // An empty list is accepted and hands drawing back to imagePath.
        s.imagePaths = *v;
        return true;
    }
    if (key == "blendMode") {
        const std::string* v = value.get<std::string>();
        // A value that is no string and a name that is no mode both end as nullopt.
        auto mode = v ? blend_mode_named(*v) : std::nullopt;
        if (!mode) return false;
        s.blendMode = *mode;
        return true;
    }
    if (key == "colorStart") {
        const Color* v = value.get<Color>();
        if (!v) return false;
        s.colorStart = *v;
        return true;
    }
    if (key == "drawArea") {
        const ParticleArea* v = value.get<ParticleArea>();
        if (!v) return false;
        s.drawArea = *v;
        return true;
    }
    if (key == "group") {
        const auto* v = value.get<std::shared_ptr<Group>>();
        if (!v) return false;
        // Only a weak reference is kept, so the setting does not keep the group alive. A null
        // group brings back the default choice of group.
        s.group = *v;
        return true;
    }
    return false;
}

}  // namespace engine
