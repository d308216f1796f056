/*
 * Finds easing functions by name in one fixed table of plain function pointers. Each family
 * supplies only its ease-in curve, and templates mirror, halve and join it into the out, inOut and
 * outIn variants. Both lookups strip the same optional prefix and scan the same table, so they
 * agree on which names exist.
 */
#include "engine/core/easing.hpp"

#include <array>
#include <cmath>

namespace engine {

namespace {
double linear(double t) { return t; }
double in_quad(double t) { return t * t; }
double in_cubic(double t) { return t * t * t; }
double in_quart(double t) { return t * t * t * t; }
double in_quint(double t) { return t * t * t * t * t; }
double in_sine(double t) { return 1 - std::cos(t * M_PI / 2); }
double in_expo(double t) { return t <= 0 ? 0 : std::pow(2, 10 * (t - 1)); }
// The clamp keeps the square root real when t strays past 1.
double in_circ(double t) { return 1 - std::sqrt(std::max(0.0, 1 - t * t)); }
double in_back(double t) { const double s = 1.70158; return t * t * ((s + 1) * t - s); }
// The formula leaves a small residue at 0, so both ends are returned as they are.
double in_elastic(double t) {
    if (t <= 0 || t >= 1) return t;
    return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1.075) * (2 * M_PI) / 0.3);
}
double out_bounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) { t -= 1.5 / 2.75; return 7.5625 * t * t + 0.75; }
    if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return 7.5625 * t * t + 0.9375; }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
double in_bounce(double t) { return 1 - out_bounce(1 - t); }

template <EasingFn F> double out_of(double t) { return 1 - F(1 - t); }
// With in_quad, 0.25 gives 0.5 squared over 2, or 0.125, and 0.75 gives 1 - 0.125, or 0.875.
template <EasingFn F> double in_out_of(double t) { return t < 0.5 ? F(2 * t) / 2 : 1 - F(2 - 2 * t) / 2; }
template <EasingFn F> double out_in_of(double t) { return t < 0.5 ? (1 - F(1 - 2 * t)) / 2 : 0.5 + F(2 * t - 1) / 2; }

struct Named { std::string_view name; EasingFn fn; };
#define FAMILY(Name, In) \
    {"in" Name, In}, {"out" Name, out_of<In>}, {"inOut" Name, in_out_of<In>}, {"outIn" Name, out_in_of<In>}
// The size is linear plus ten families of four; a new family needs it raised by four.
const std::array<Named, 41> kEasings{{
    {"linear", linear},
    FAMILY("Quad", in_quad), FAMILY("Cubic", in_cubic), FAMILY("Quart", in_quart), FAMILY("Quint", in_quint),
    FAMILY("Sine", in_sine), FAMILY("Expo", in_expo), FAMILY("Circ", in_circ), FAMILY("Back", in_back),
    FAMILY("Elastic", in_elastic), FAMILY("Bounce", in_bounce),
}};
#undef FAMILY

std::string_view strip(std::string_view n) {
    if (n.rfind("easing.", 0) == 0) n.remove_prefix(7);
    return n;
}
}  // namespace

EasingFn easing_by_name(std::string_view name) {
    name = strip(name);
    for (const auto& e : kEasings)
        if (e.name == name) return e.fn;
    return linear;
}

bool is_known_easing(std::string_view name) {
    name = strip(name);
    for (const auto& e : kEasings)
        if (e.name == name) return true;
    return false;
}

}  // namespace engine
