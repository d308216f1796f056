/*
 * Keeps the rate dialog's and the gift's fields together in one saved record. Getters load the
 * record afresh on each call, and setters load it, change their own fields and save it whole, so
 * nothing is cached here.
 */
#include "game/framework/database.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/util/file_writer.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/load_save.hpp"

namespace game::database {

namespace {

constexpr const char* kFile = "options.data";

nlohmann::json load() {
    // A missing record or one that is no object reads as empty, so callers can look up keys
    // without checking.
    auto t = load_save::Load(kFile);
    return t && t->is_object() ? *t : nlohmann::json::object();
}

// The contains test is needed: operator[] on a const object must not be given an absent key.
nlohmann::json value(const nlohmann::json& t, const char* key) { return t.contains(key) ? t[key] : nlohmann::json(); }

// The record is always saved whole, with the given fields set over what it held.
void save_fields(const nlohmann::json& fields) {
    nlohmann::json t = load();
    for (const auto& [key, v] : fields.items()) t[key] = v;
    load_save::Save(t, kFile);
}

}  // namespace

bool new_() {
    auto path = game::G().engine.dirs().documents / kFile;
    std::error_code ec;
    // A write still queued counts as existing; without that test a record just saved could be
    // replaced by the defaults.
    if (engine::file_writer().has_pending(path) || std::filesystem::exists(path, ec)) return true;
    auto now = static_cast<int64_t>(std::floor(game::G().engine.clock().wall_seconds()));
    load_save::Save({{"rate_dialog_first_show_date", now}, {"rate_dialog_choice", 1}}, kFile);
    return true;
}

bool setRateDialog(const nlohmann::json& choice, const nlohmann::json& date) {
    save_fields({{"rate_dialog_choice", choice}, {"rate_dialog_first_show_date", date}});
    return true;
}

RateDialog getRateDialog() {
    const nlohmann::json t = load();
    return {value(t, "rate_dialog_choice"), value(t, "rate_dialog_first_show_date")};
}

bool setGift(const nlohmann::json& date) {
    save_fields({{"gift_last_show_date", date}});
    return true;
}

nlohmann::json getGift() { return value(load(), "gift_last_show_date"); }

}  // namespace game::database
