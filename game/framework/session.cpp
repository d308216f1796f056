#include "game/framework/session.hpp"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace game::session {

namespace {

using nlohmann::json;

// Every field with its name and type, so decode and encode cannot drift apart.
template <typename F>
void each_field(Session& s, F&& f) {
    f("music", s.music);
    f("sound", s.sound);
    f("patient_count", s.patient_count);
    f("notifications", s.notifications);
    f("restored", s.restored);
    f("first_run", s.first_run);
    f("first_day_rate", s.first_day_rate);
}

bool read(const json& v, std::optional<bool>& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool read(const json& v, std::optional<double>& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
}

json write(bool v) { return v; }

// Whole numbers go back as integers, as the game writes its counts and times.
json write(double v) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) <= kExact) return static_cast<int64_t>(v);
    return v;
}

}  // namespace

Session decode(const json& stored) {
    Session s;
    if (!stored.is_object()) return s;
    s.others = stored;
    each_field(s, [&](std::string_view key, auto& field) {
        auto it = s.others.find(key);
        if (it != s.others.end() && read(*it, field)) s.others.erase(it);
    });
    return s;
}

json encode(const Session& session) {
    Session s = session;
    json out = s.others.is_object() ? s.others : json::object();
    each_field(s, [&](std::string_view key, const auto& field) {
        if (field) out[std::string(key)] = write(*field);
    });
    return out;
}

}  // namespace game::session
