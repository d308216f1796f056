/*
 * Keeps two maps: effects by name, and finished images by key. Painting code asks cached() first
 * and calls store() after a miss; each lookup also gives the sweep a chance to run, so ageing
 * needs no timer. All times come from the caller's clock.
 */
#include "engine/effects/fill_effects.hpp"

#include <cmath>

namespace engine {

namespace {
// A filtered image that has not been drawn for this long is dropped; the sweep runs at most this often.
constexpr int64_t kKeepMs = 3000, kSweepEveryMs = 1000;
}  // namespace

bool FillEffects::define(const std::string& name, MeshEffect displace, EffectParams defaults, double cell_px) {
    if (name.empty() || !displace || is_builtin(name)) return false;
    // A cell size that is NaN, infinite or below 1 falls back to kCellPx.
    effects_[name] = {std::move(displace), std::move(defaults),
                      std::isfinite(cell_px) && cell_px >= 1 ? cell_px : FillEffect::kCellPx};
    return true;
}

const FillEffect* FillEffects::find(const std::string& name) const {
    auto it = effects_.find(name);
    return it == effects_.end() ? nullptr : &it->second;
}

bool FillEffects::run(const std::string& name, const std::function<void()>& fn) {
    bool ok = false;
    auto body = [&] {
        fn();
        ok = true;
    };
    guard_(body);
    // ok stays false if fn did not reach its end. Erasing the effect leaves any pointer find()
    // returned for this name dangling.
    if (!ok) effects_.erase(name);
    return ok;
}

EffectParams FillEffects::defaults_of(const std::string& name) const {
    if (name == kBlur) return {{}, {{"horizontal", {{"blurSize", 8}}}, {"vertical", {{"blurSize", 8}}}}};
    if (name == kMonotone) return {{{"r", 0}, {"g", 0}, {"b", 0}, {"a", 1}}, {}};
    if (const FillEffect* fx = find(name)) return fx->defaults;
    return {};
}

// Records merge key by key: an own horizontal blurSize of 20 leaves the default vertical 8 in
// place.
EffectParams FillEffects::merged(const EffectParams& defaults, const EffectParams& own) {
    EffectParams out = defaults;
    for (const auto& [k, v] : own.numbers) out.numbers[k] = v;
    for (const auto& [k, rec] : own.records)
        for (const auto& [ik, v] : rec) out.records[k][ik] = v;
    return out;
}

SurfacePtr FillEffects::cached(const std::string& key, int64_t now_ms) {
    sweep(now_ms);
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    for (const auto& s : it->second.sources)
        if (s.expired()) {
            cache_.erase(it);
            return nullptr;
        }
    it->second.used_ms = now_ms;
    return it->second.made;
}

void FillEffects::store(const std::string& key, SurfacePtr made, std::vector<SurfacePtr> sources, int64_t now_ms) {
    if (!made) return;
    Entry e{std::move(made), {}, now_ms};
    // Held weakly, so the cache does not keep source images alive.
    for (auto& s : sources) e.sources.push_back(s);
    cache_[key] = std::move(e);
}

void FillEffects::sweep(int64_t now_ms) {
    if (now_ms - swept_ms_ < kSweepEveryMs && now_ms >= swept_ms_) return;
    swept_ms_ = now_ms;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // An image last used at 0 survives a sweep at 3000 but not one at 3001; a clock that ran
        // backwards drops it too.
        bool gone = now_ms - it->second.used_ms > kKeepMs || now_ms < it->second.used_ms;
        for (const auto& s : it->second.sources) gone = gone || s.expired();
        it = gone ? cache_.erase(it) : std::next(it);
    }
}

}  // namespace engine
