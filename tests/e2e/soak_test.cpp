#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/particles/particles.hpp"
#include "engine/physics/physics.hpp"
#include "engine/util/random.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/utils.hpp"
#include "game/main.hpp"
#include "tests/e2e/road.hpp"
#include "tests/support/harness.hpp"

// The headless game on a fixed seed, played for a simulated hour by random touches, drags and back presses,
// its middle sixth drawn as the window draws: it must report no error, and at the reception its last quarter
// must hold no more objects, timers, transitions, bodies, emitters, channels or frame listeners than its first
// quarter did, each counted by its median, so that one thing left behind per cure shows.
namespace {

// Simulated seconds of play: an hour, or what MEDLINGS_SOAK_SECONDS asks for a look by hand.
int soak_seconds() {
    const char* v = std::getenv("MEDLINGS_SOAK_SECONDS");
    const int s = v ? std::atoi(v) : 0;
    return s > 0 ? s : 3600;
}

size_t tree_size(const engine::DisplayObject& o) {
    size_t n = 1;
    if (const auto* g = dynamic_cast<const engine::Group*>(&o))
        for (size_t i = 0; i < g->num_children(); ++i) n += tree_size(*g->child(i));
    return n;
}

struct Counts {
    std::map<std::string, size_t> of;
    static Counts take(engine::Engine& e) {
        Counts c;
        c.of["display objects"] = tree_size(*e.stage());
        c.of["timers"] = e.timers().size();
        c.of["transitions"] = e.transitions().size();
        auto* physics = e.find_service<engine::Physics>();
        c.of["bodies"] = physics ? physics->body_count() : 0;
        auto* particles = e.find_service<engine::Particles>();
        c.of["emitters"] = particles ? particles->emitterCount() : 0;
        size_t busy = 0;
        for (int ch = 1; ch <= engine::kChannelCount; ++ch) busy += e.audio().playback_on(ch) != 0;
        c.of["channels"] = busy;
        c.of["frame listeners"] = e.events().count("enterFrame");
        return c;
    }
};

// What a finger can press in the game's scenes; the soak taps one of these now and then so that it gets
// everywhere in an hour, and touches at random the rest of the time.
const std::vector<std::string>& targets() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"start_button", "next_button", "next_button", "back_button", "computer"};
        for (const auto& d : game::departments::reception()) n.push_back(d.button());
        return n;
    }();
    return names;
}

TEST(Soak, AnHourOfRandomPlayLeaksNothingAndReportsNoError) {
    testsupport::Harness h({.seed = 42});
    auto& e = h.engine();
    game::main::start(e, {.seed = 42});
    game::G().kestro_settings.fast_forward = true;  // next buttons at once, so the hour crosses every scene
    engine::Random rng(4242);

    const int64_t total_ms = int64_t{soak_seconds()} * 1000;
    std::set<std::string> visited;
    int visits = 0;
    std::string last;
    // The counts each time the reception is on screen and settled: the first quarter sets the bound.
    std::vector<std::pair<int64_t, Counts>> samples;
    bool sampled_this_visit = false;

    const int64_t start = e.now();
    while (e.now() - start < total_ms) {
        const std::string scene = h.current_scene();
        if (scene != last) {
            visited.insert(scene);
            ++visits;
            last = scene;
            sampled_this_visit = false;
        }
        if (scene == "scene_reception" && !e.scenes().changing() && !sampled_this_visit) {
            samples.emplace_back(e.now() - start, Counts::take(e));
            sampled_this_visit = true;
        }
        if (e.alerts().is_open()) {
            h.answer_alert(static_cast<int>(rng.range(1, 2)));
        } else {
            const int roll = rng.range(1, 100);
            const double x = static_cast<double>(rng.range(0, 320)), y = static_cast<double>(rng.range(0, 480));
            if (roll <= 45) {
                h.tap(x, y);
            } else if (roll <= 65) {
                h.drag(x, y, static_cast<double>(rng.range(0, 320)), static_cast<double>(rng.range(0, 480)),
                       static_cast<int>(rng.range(2, 20)));
            } else if (roll <= 68) {
                h.key("q");  // the desktop's back key
            } else {
                const auto& names = targets();
                h.tap(names[static_cast<size_t>(rng.range(1, static_cast<int>(names.size()))) - 1]);
            }
        }
        h.advance(rng.range(100, 1500));
        const int64_t played = e.now() - start;
        if (std::abs(played - total_ms / 2) < total_ms / 12) e.render();
    }

    const int cured = static_cast<int>(game::G().session.patient_count.value_or(0));
    std::printf("soak: %d simulated seconds (%llu frames), %d scene visits over %zu scenes, %d patients cured\n",
                soak_seconds(), static_cast<unsigned long long>(e.frame()), visits, visited.size(), cured);
    EXPECT_EQ(e.errors_reported(), 0);
    EXPECT_GT(cured, 0);
    for (const char* scene : {"menu", "scene_reception", "scene_lift"}) EXPECT_TRUE(visited.count(scene)) << scene;
    if (soak_seconds() >= 3600) {
        for (const char* family : {"game_respiration_", "game_throat_", "game_cardio_", "game_lice_", "game_infection_"})
            for (int i = 1; i <= 3; ++i) EXPECT_TRUE(visited.count(family + std::to_string(i))) << family << i;
    }

    ASSERT_GE(samples.size(), 8u) << "the reception came too seldom to judge growth";
    const size_t quarter = samples.size() / 4;
    auto median = [&](size_t from, const std::string& what) {
        std::vector<size_t> v;
        for (size_t i = from; i < from + quarter; ++i) v.push_back(samples[i].second.of.at(what));
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    for (const auto& [what, n] : samples.front().second.of) {
        const size_t early = median(0, what), late = median(samples.size() - quarter, what);
        // A bird or a ringing call more at the reception, not one thing more for each of the hour's cures.
        EXPECT_LE(late, early + std::max<size_t>(2, early / 20)) << what << ": the first quarter's median " << early;
    }
    game::drop_globals();
}

}  // namespace
