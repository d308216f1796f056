#include "game/hub/scene_reception.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "game/framework/globals.hpp"
#include "tests/support/harness.hpp"

namespace {

using nlohmann::json;

const std::vector<int> kFullBag = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5};

// Whatever the random draws, the bag hands out what these rows say; each row runs under several seeds.
TEST(DepartmentDraw, BagRefillsAndTheFirstVisitSkipsCardio) {
    struct Row {
        const char* what;
        std::optional<std::vector<int>> bag;
        bool first_visit;
        int draws;
        std::map<int, int> drawn;  // times each id came; empty: not checked
        std::optional<size_t> left;
    };
    const std::vector<Row> rows = {
        {"ten draws from a new bag give each department twice", std::nullopt, false, 10,
         {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}, 0},
        {"an empty bag is filled again", std::vector<int>{}, false, 1, {}, 9},
        {"the eleventh draw starts a new bag", std::nullopt, false, 11, {}, 9},
        {"the first visit draws past cardio and uses it up", std::vector<int>{3, 3, 4}, true, 1, {{4, 1}}, std::nullopt},
        {"the first visit from a new bag", std::nullopt, true, 1, {}, std::nullopt},
        {"only the first visit skips cardio", std::vector<int>{3}, false, 1, {{3, 1}}, 0},
    };
    for (const Row& r : rows) {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(r.what) + ", seed " + std::to_string(seed));
            testsupport::Harness h({.seed = seed});
            auto& g = game::make_globals(h.engine());
            g.run.diseases_to_select = r.bag;
            g.run.app_reopened = r.first_visit;
            std::map<int, int> drawn;
            std::vector<int> results;
            for (int i = 0; i < r.draws; ++i) {
                results.push_back(game::scene_reception::draw_disease().id);
                ++drawn[results.back()];
            }
            EXPECT_FALSE(g.run.app_reopened);
            if (!r.drawn.empty()) {
                EXPECT_EQ(drawn, r.drawn);
            }
            if (r.left) {
                EXPECT_EQ(g.run.diseases_to_select->size(), *r.left);
            }
            if (r.first_visit) {
                EXPECT_NE(results.front(), 3);
                // Apart from the department asked for, only cardio entries are gone from the bag.
                std::vector<int> gone = r.bag.value_or(kFullBag), left = *g.run.diseases_to_select;
                std::sort(gone.begin(), gone.end());
                std::sort(left.begin(), left.end());
                gone.erase(std::find(gone.begin(), gone.end(), results.front()));
                std::vector<int> missing;
                std::set_difference(gone.begin(), gone.end(), left.begin(), left.end(), std::back_inserter(missing));
                EXPECT_TRUE(std::all_of(missing.begin(), missing.end(), [](int id) { return id == 3; }));
            }
            game::drop_globals();
        }
    }
}

TEST(PatientDraw, NeverTheSamePatientTwiceInARow) {
    testsupport::Harness h({.seed = 5});
    auto& g = game::make_globals(h.engine());
    std::set<int> seen;
    std::optional<int> previous;
    for (int visit = 0; visit < 200; ++visit) {
        const int id = game::scene_reception::draw_patient();
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 8);
        if (previous) {
            EXPECT_NE(id, *previous);
        }
        EXPECT_EQ(g.run.last_patient_id, id);
        previous = id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 8u);
    game::drop_globals();
}

TEST(PatientCounter, ShowsSixDigitsOfTheSavedCount) {
    struct Row {
        json value;
        const char* shown;
    };
    const std::vector<Row> rows = {
        {json(), "000000"},     {123, "000123"},        {0, "000000"},      {999999, "999999"},
        {1234567, "999999"},    {-4, "000000"},         {12.9, "000012"},   {"123", "000000"},
        {json::array(), "000000"},
    };
    testsupport::Harness h;
    game::make_globals(h.engine());
    auto counter = game::scene_reception::new_counter();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value.dump());
        counter->set_value(r.value);
        EXPECT_EQ(counter->shown(), r.shown);
    }
    game::drop_globals();
}

}  // namespace
