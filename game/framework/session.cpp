#include "game/framework/session.hpp"

#include "game/framework/record_codec.hpp"

namespace game::session {

// Every field with its key, so the two directions of the codec cannot drift apart.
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

Session decode(const nlohmann::json& stored) { return record_codec::decode<Session>(stored); }
nlohmann::json encode(const Session& session) { return record_codec::encode(session); }
std::optional<std::string> mistyped(const Session& session) { return record_codec::mistyped(session); }

}  // namespace game::session
