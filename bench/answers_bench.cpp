/*
 * Times the parsing of a generated game list that is just within the size limit set by the promo
 * code. The text is grown one game at a time before the clock starts, then parsed 50 times and
 * averaged, so building it costs the figure nothing.
 */
#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/bench.hpp"
#include "engine/util/json.hpp"
#include "game/promo/lib_crosspromo_v2.hpp"

// Parsing a game list answer as large as one is taken: it runs on the frame, so it must stay well below one.
double bench_list_parse_ms() {
    using Clock = std::chrono::steady_clock;
    nlohmann::json games = nlohmann::json::array();
    std::string body;
    for (int i = 0;; ++i) {
        const std::string id = std::to_string(i);
        games.push_back({{"app_id", id},
                         {"app_name", "Game " + id},
                         {"url_icon", "services.kestro.example/icons/g" + id + ".png"},
                         {"url_icon_hd", "services.kestro.example/icons/g" + id + "-hd.png"},
                         {"url_icon_xhd", "services.kestro.example/icons/g" + id + ".png"},
                         {"url_store", "play.google.com/store/apps/details?id=com.kestro.g" + id}});
        std::string next = engine::dump_json({{"version", 3}, {"games", games}});
        // The list that first goes over the limit is dropped, and body keeps the one before it,
        // the largest that fits.
        if (next.size() > game::lib_crosspromo_v2::kMaxListAnswerBytes) break;
        body = std::move(next);
    }
    constexpr int kRounds = 50;
    size_t sink = 0;
    const auto start = Clock::now();
    // Adding up the sizes gives every parse a result that is used, so the work cannot be optimised
    // away.
    for (int r = 0; r < kRounds; ++r) sink += engine::parse_json(body)->size();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kRounds;
    return sink > 0 ? ms : -1;
}
