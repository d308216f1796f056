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
    auto t = load_save::Load(kFile);
    return t && t->is_object() ? *t : nlohmann::json::object();
}

nlohmann::json field(const char* key) {
    nlohmann::json t = load();
    return t.contains(key) ? t[key] : nlohmann::json();
}

}  // namespace

bool new_() {
    auto path = game::G().engine.dirs().documents / kFile;
    std::error_code ec;
    if (engine::file_writer().has_pending(path) || std::filesystem::exists(path, ec)) return true;
    auto now = static_cast<int64_t>(std::floor(game::G().engine.clock().wall_seconds()));
    load_save::Save({{"rate_dialog_first_show_date", now}, {"rate_dialog_choice", 1}}, kFile);
    return true;
}

bool setRateDialog(const nlohmann::json& choice, const nlohmann::json& date) {
    nlohmann::json t = load();
    t["rate_dialog_choice"] = choice;
    t["rate_dialog_first_show_date"] = date;
    load_save::Save(t, kFile);
    return true;
}

RateDialog getRateDialog() {
    nlohmann::json t = load();
    auto get = [&](const char* key) { return t.contains(key) ? t[key] : nlohmann::json(); };
    return {get("rate_dialog_choice"), get("rate_dialog_first_show_date")};
}

bool setGift(const nlohmann::json& date) {
    nlohmann::json t = load();
    t["gift_last_show_date"] = date;
    load_save::Save(t, kFile);
    return true;
}

nlohmann::json getGift() { return field("gift_last_show_date"); }

}  // namespace game::database
