/*
 * Tests what is drawn by lot when a visit to the reception begins, the counter shown there, and
 * how a lying patient looks on the bed. The two draw functions keep their memory in the game
 * globals, so a test makes the globals before drawing and drops them at the end. The last test
 * starts the whole game and goes back and forth between the reception and an empty scene until it
 * has met eight patients, comparing rendered pixels with the patient shown and hidden.
 */
#include "game/hub/scene_reception.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <SDL.h>

#include "engine/display/display_object.hpp"
#include "game/framework/game_scene.hpp"
#include "game/framework/globals.hpp"
#include "game/hub/lib_characters.hpp"
#include "game/main.hpp"
#include "tests/e2e/road.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/visit.hpp"

namespace {

using nlohmann::json;

// What a new bag holds, in sorted order: each of the five department ids twice.
const std::vector<int> kFullBag = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5};

// Whatever the random draws, the bag hands out what these rows say; each row runs under several seeds.
TEST(DepartmentDraw, BagRefillsAndTheFirstVisitSkipsCardio) {
    struct Row {
        const char* what;
        // No bag at all and an empty bag are separate cases, and both must lead to a refill.
        std::optional<std::vector<int>> bag;
        bool first_visit;
        int draws;
        std::map<int, int> drawn;  // times each id came; empty: not checked
        // Left open on first visits, where the number depends on the draw: from {3, 3, 4} the 4
        // may come at once and leave two entries, or after one or both 3s.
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
            // The first draw uses up the flag, so later draws can give cardio again.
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
                // Removes a single copy of the drawn id, as the other copy should still be in the
                // bag.
                gone.erase(std::find(gone.begin(), gone.end(), results.front()));
                std::vector<int> missing;
                // Needs both lists sorted and counts duplicates. From {3, 3, 4} with 4 drawn, gone
                // is {3, 3}; if {3} is left, missing is {3}, which is allowed.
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
        // The draw itself stores the id, and the next draw depends on it to avoid a repeat.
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
    // Numbers are cut to whole ones and held between 0 and 999999. Values of other types show
    // zero, even a string of digits.
    const std::vector<Row> rows = {
        {json(), "000000"},     {123, "000123"},        {0, "000000"},      {999999, "999999"},
        {1234567, "999999"},    {-4, "000000"},         {12.9, "000012"},   {"123", "000000"},
        {json::array(), "000000"},
    };
    testsupport::Harness h;
    game::make_globals(h.engine());
    // One counter serves all rows, so an unusable value must reset the display: "123" follows 12.9
    // and has to replace 000012.
    auto counter = game::scene_reception::new_counter();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value.dump());
        counter->set_value(r.value);
        EXPECT_EQ(counter->shown(), r.shown);
    }
    game::drop_globals();
}

// An empty scene to leave for, so that each return to the reception begins a new visit.
class Elsewhere : public game::GameScene {};

// The last frame's pixels inside a content rectangle, row by row.
std::vector<uint32_t> drawn(testsupport::Harness& h, const engine::Bounds& r) {
    // Rendering here shows a change such as isVisible at once, without advancing time, so nothing
    // else moves between two captures.
    h.engine().render();
    const SDL_Surface* s = h.engine().headless_surface();
    const auto& fit = h.engine().screen();
    const engine::Vec2 a = fit.content_to_px().apply({r.xMin, r.yMin}), b = fit.content_to_px().apply({r.xMax, r.yMax});
    std::vector<uint32_t> out;
    // The rectangle is clipped to the surface, so parts off screen add no pixels. Two captures of
    // the same rectangle have the same length and can be compared index by index. The read takes
    // four bytes per pixel and steps rows by pitch, which may be more than the visible width.
    for (int y = std::max(0, static_cast<int>(a.y)); y < std::min(s->h, static_cast<int>(b.y)); ++y)
        for (int x = std::max(0, static_cast<int>(a.x)); x < std::min(s->w, static_cast<int>(b.x)); ++x)
            out.push_back(
                *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4));
    return out;
}

// Every patient who arrives lying shows on the bed: much of the head and the shut eyes are drawn there,
// not hidden by the bed, the doctor or the laptop.
TEST(LyingPatient, EveryPatientShowsOnTheBed) {
    testsupport::Harness h({.seed = 3, .width = 405, .height = 640});
    game::main::start(h.engine(), {.seed = 3});
    auto& scenes = h.engine().scenes();
    scenes.register_scene("elsewhere", [] { return std::make_unique<Elsewhere>(); });
    ASSERT_TRUE(e2e::reach(h, "menu"));
    std::set<int> seen;
    // The loop stops once eight patients have been met; 300 visits is the limit if some never turn
    // up.
    for (int visit = 0; visit < 300 && seen.size() < 8; ++visit) {
        scenes.go_to("scene_reception");
        ASSERT_TRUE(e2e::reach(h, "scene_reception"));
        const int id = testsupport::visit_of(h, "scene_reception")->patient->id;
        // The doctor is checked first, so a visit without one does not mark the patient as seen
        // and a later visit can still test them.
        if (h.find("doctor") && seen.insert(id).second) {
            SCOPED_TRACE("patient " + std::to_string(id));
            auto patient = std::dynamic_pointer_cast<game::lib_characters::Character>(h.find("patient"));
            ASSERT_TRUE(patient);
            auto head = patient->items.at("head_1"), eyes = patient->items.at("eyes_1_closed");
            const engine::Bounds bed = h.find("bed")->content_bounds();
            const engine::Vec2 e = engine::position_in(*eyes);
            // A box of 4 by 4 content units around the shut eyes.
            const engine::Bounds at_eyes{e.x - 2, e.y - 2, e.x + 2, e.y + 2};
            const auto with = drawn(h, bed), eyes_with = drawn(h, at_eyes);
            // Only the patient is hidden, so the pixels that change are those where the patient
            // was visible on top.
            patient->isVisible = false;
            const auto without = drawn(h, bed), eyes_without = drawn(h, at_eyes);
            patient->isVisible = true;
            int shown = 0;
            for (size_t i = 0; i < with.size(); ++i) shown += with[i] != without[i];
            // Turns the head's own size into screen pixels, squared below for an area. A 60 by 60
            // head at xScale 0.5 and screen scale 2 covers 3600 pixels, so more than 1200 must
            // change.
            const double px = patient->xScale * h.engine().screen().scale;
            const double head_area = head->get_width() * head->get_height() * px * px;
            EXPECT_GT(shown, head_area / 3);
            EXPECT_NE(eyes_with, eyes_without);
        }
        scenes.go_to("elsewhere");
        ASSERT_TRUE(e2e::reach(h, "elsewhere"));
    }
    EXPECT_EQ(seen.size(), 8u);
    game::drop_globals();
}

}  // namespace
