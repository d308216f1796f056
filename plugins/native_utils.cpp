/*
 * Simulates a background fetch of an advertising id and makes random UUIDs. The request settles
 * the id and the engine time at which it becomes readable; the getter compares that time with the
 * clock, so no timer is needed.
 */
#include "plugins/native_utils.hpp"

#include <cstdio>

#include "engine/core/engine.hpp"

namespace plugins {

void NativeUtils::SetDebugMode(bool flag) {
    record("SetDebugMode", {{"flag", flag}});
    debug_ = flag;
}

void NativeUtils::requestAdvertisingId_async() {
    record("requestAdvertisingId_async");
    if (fetched_at_) return;  // one fetch per run
    // Set before the outcome is known, so a fetch that fails also uses up the single attempt.
    // Requested at 1000 with a delay of 500, the id is readable from 1500.
    fetched_at_ = engine().now() + delay_ms("requestAdvertisingId_async");
    if (!fill("requestAdvertisingId_async") || failure("requestAdvertisingId_async")) return;
    auto id = answer("advertising_id", std::string(kDefaultAdvertisingId));
    if (id.is_string() && !id.get<std::string>().empty()) fetched_id_ = id.get<std::string>();
}

std::optional<std::string> NativeUtils::getStoredAdvertisingId() {
    record("getStoredAdvertisingId");
    if (!fetched_at_ || engine().now() < *fetched_at_) return std::nullopt;
    return fetched_id_;
}

std::optional<std::string> NativeUtils::get_random_UUID() {
    record("get_random_UUID");
    if (failure("get_random_UUID")) return std::nullopt;
    auto& rnd = engine().random();
    // Each UUID takes two draws from the engine's shared generator, high half first; a failed call
    // takes none.
    uint64_t hi = rnd.next(), lo = rnd.next();
    // The third group is the low 16 bits of hi, so ABCD becomes 4bcd. Below, the top two bits of
    // lo become 10, so a fourth group of FFFF becomes bfff.
    hi = (hi & ~0xF000ull) | 0x4000ull;                 // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // RFC 4122 variant
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return std::string(buf);
}

}  // namespace plugins
