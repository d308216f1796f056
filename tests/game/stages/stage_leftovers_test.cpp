// Every stage, left by back or by next at a random moment of play, takes all it started with it: no timer,
// tween, particle emitter, physics body or sound channel of it outlives the visit. Back leads to the lift with
// the flag that makes the lift give nothing (the rescue's first stage: straight to the reception, unflagged);
// next never sets the flag. A new stage joins the table below with one row.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "game/stages/stage_template.hpp"
#include "tests/game/stages/stage_support.hpp"
#include "tests/support/live_work.hpp"

namespace {

constexpr const char* kBack = "back_button";
constexpr const char* kNext = "button_next";

struct Row {
    const char* scene;
    std::vector<const char*> props;  // objects a child goes for; the other touches land anywhere
    const char* back_to = "scene_lift";
    bool back_pressed = true;  // whether back hands on a visit left by back
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.scene; }

const std::vector<Row> kRows = {
    {"game_respiration_1", {"resp2"}},
    {"game_respiration_2", {}},
    {"game_respiration_3", {}},
    {"game_throat_1", {"cap"}},
    {"game_throat_2", {"bg_sky"}},
    {"game_throat_3", {}},
    {"game_cardio_1", {}},
    {"game_cardio_2", {}},
    {"game_cardio_3", {}},
    {"game_lice_1", {}},
    {"game_lice_2", {}},
    {"game_lice_3", {}},
    {"game_infection_1", {"small_injection_group"}},
    {"game_infection_2", {"probe"}},
    {"game_infection_3", {}},
    {"game_boat_1", {"boat"}, "scene_reception", false},
    {"game_boat_2", {"sensor", "tap_rect"}},
    {"game_boat_3", {"icecream1", "icecream2"}},
};

using testsupport::Live;
using testsupport::live;

class StageLeftovers : public ::testing::TestWithParam<Row> {
protected:
    // Enters the stage, plays a few touches and leaves through the button (or the other one, when the stage
    // has hidden it) at a moment drawn from the seed; then what is alive must be what was before the visit.
    void visit(const char* button, const char* other, uint32_t seed) {
        const Row& row = GetParam();
        stagetest::StageRun run;
        auto& h = run.h;
        game::G().kestro_settings.fast_forward = true;  // the next button shows from the start
        const auto* config = game::stage_template::stage(row.scene);
        ASSERT_TRUE(config);
        const std::string after = config->next_scene;
        if (!h.engine().scenes().has_scene(after))
            h.engine().scenes().register_scene(after, [] { return std::make_unique<stagetest::Empty>(); });
        ASSERT_TRUE(game::stage_template::register_scene(row.scene));

        ASSERT_TRUE(run.enter("test_back"));
        h.advance(100);
        const Live before = live(h.engine());
        ASSERT_TRUE(run.enter(row.scene));

        std::mt19937 rng(seed);
        auto pick = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
        const auto m = game::stage_template::measures();
        const int touches = 3 + static_cast<int>(rng() % 5);
        for (int t = 0; t < touches && h.current_scene() == row.scene; ++t) {
            engine::Vec2 at{pick(m.left + 80, m.right - 80), pick(m.top + 40, m.bottom - 80)};
            if (!row.props.empty() && rng() % 4 != 0)
                if (auto prop = h.find(row.props[rng() % row.props.size()])) at = h.centre_of(*prop);
            h.touch("began", at.x, at.y);
            if (rng() % 2) {  // a tap
                h.advance(static_cast<int64_t>(pick(16, 250)));
            } else {  // a drag, then a hold
                for (int k = static_cast<int>(rng() % 6); k > 0; --k) {
                    at = {at.x + pick(-30, 30), at.y + pick(-30, 30)};
                    h.advance(static_cast<int64_t>(pick(16, 300)));
                    h.touch("moved", at.x, at.y);
                }
                h.advance(static_cast<int64_t>(pick(16, 1500)));
            }
            h.touch("ended", at.x, at.y);
            h.advance(static_cast<int64_t>(pick(16, 1000)));
        }
        h.advance(static_cast<int64_t>(pick(0, 3000)));
        ASSERT_EQ(h.current_scene(), row.scene);
        // A third stage hides its back button once won: then next is the only way out.
        auto reachable = [&](const char* name) {
            auto b = h.find(name);
            if (!b) return false;
            const auto hits = h.engine().input().hit_list(h.centre_of(*b));
            return std::any_of(hits.begin(), hits.end(), [&](const engine::DisplayPtr& o) { return o == b; });
        };
        const char* way = reachable(button) ? button : other;
        ASSERT_TRUE(reachable(way)) << way;
        ASSERT_TRUE(h.tap(way));
        const bool back = std::string(way) == kBack;
        ASSERT_TRUE(run.reach(back ? row.back_to : after)) << h.current_scene();
        const game::Visit* handed = testsupport::visit_of(h, back ? std::string(row.back_to) : after);
        ASSERT_TRUE(handed);
        EXPECT_EQ(handed->left_by_back, back && row.back_pressed) << "after leaving by " << way;
        h.advance(100);
        Live left = live(h.engine());
        // A sound played once (the button's own click among them) may end on its own; a paused or looping
        // one never does.
        h.advance(1500);
        left.channels = live(h.engine()).channels;
        EXPECT_EQ(left, before) << "after leaving " << row.scene << " by " << way;
    }
};

TEST_P(StageLeftovers, LeavingByBackOrNextLeavesNothingRunning) {
    uint32_t seed = 2026;  // a seed of its own for each row
    for (uint32_t i = 0; i < kRows.size(); ++i)
        if (std::string(kRows[i].scene) == GetParam().scene) seed += 10 * i;
    for (uint32_t round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        visit(kBack, kNext, seed + 2 * round);
        visit(kNext, kBack, seed + 2 * round + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StageLeftovers, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.scene); });

TEST(StageLeftoversTable, HasARowForEveryStage) {
    for (const auto& stage : game::stage_template::stages()) {
        EXPECT_TRUE(std::any_of(kRows.begin(), kRows.end(), [&](const Row& r) { return stage.row.scene == r.scene; }))
            << stage.row.scene;
    }
}

}  // namespace
