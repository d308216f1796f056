/*
 * Keeps a log of calls and a JSON record that decides how each method behaves. The lookups read
 * the record afresh each time, so a patch counts from the next query on. Nothing ties them
 * together here: post takes its delay as an argument and consults neither the delays nor the
 * failures.
 */
#include "plugins/stand_in.hpp"

#include "engine/core/engine.hpp"

namespace plugins {

namespace {

// The pointer leads into config itself, so use it before the record changes. A section that is
// absent or not an object gives null.
const nlohmann::json* entry(const nlohmann::json& config, const char* section, std::string_view method) {
    auto s = config.find(section);
    if (s == config.end() || !s->is_object()) return nullptr;
    auto it = s->find(std::string(method));
    return it == s->end() ? nullptr : &*it;
}

}  // namespace

StandIn::StandIn(engine::Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

StandIn::~StandIn() = default;

std::vector<Call> StandIn::calls(std::string_view method) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

void StandIn::configure(const nlohmann::json& patch) {
    // Merging a patch that is not an object would replace the whole record.
    if (!patch.is_object()) return;
    config_.merge_patch(patch);
    if (!config_.is_object()) config_ = nlohmann::json::object();
}

nlohmann::json StandIn::answer(std::string_view method, nlohmann::json def) const {
    const auto* v = entry(config_, "answers", method);
    return v ? *v : def;
}

bool StandIn::fill(std::string_view method) const {
    auto it = config_.find("fill");
    if (it == config_.end()) return true;
    if (it->is_boolean()) return it->get<bool>();
    const auto* v = entry(config_, "fill", method);
    // An entry that is not a boolean counts as true.
    return v && v->is_boolean() ? v->get<bool>() : true;
}

int64_t StandIn::delay_ms(std::string_view method) const {
    const auto* v = entry(config_, "delays", method);
    // A method's own number wins, even 0; with {"show": "x", "*": 200}, show waits 200.
    if (!v || !v->is_number()) v = entry(config_, "delays", "*");
    if (!v || !v->is_number()) return 0;
    double ms = v->get<double>();
    // Fractions are cut off, so 16.7 gives 16; negatives give 0.
    return ms > 0 ? static_cast<int64_t>(ms) : 0;
}

std::optional<std::string> StandIn::failure(std::string_view method) const {
    const auto* v = entry(config_, "failures", method);
    if (!v) return std::nullopt;
    if (v->is_string()) return v->get<std::string>();
    if (v->is_boolean() && v->get<bool>()) return std::string("failed");
    return std::nullopt;
}

void StandIn::record(std::string method, nlohmann::json args) {
    calls_.push_back(Call{std::move(method), std::move(args), engine_.now()});
}

void StandIn::post(std::string event_name, nlohmann::json data, int64_t delay_ms) {
    // The timer can outlive this object, so the callback holds a weak reference and never touches
    // this.
    std::weak_ptr<int> alive = alive_;
    engine::Engine& e = engine_;
    // The timer runs inside the engine's guard, and the bus guards every listener it calls.
    e.timers().add(
        delay_ms,
        [alive, &e, ev = engine::Event(std::move(event_name), std::move(data))](const engine::TimerEvent&) {
            if (alive.expired()) return;
            e.events().dispatch(ev);
        },
        1, "plugin:" + name_);
}

}  // namespace plugins
