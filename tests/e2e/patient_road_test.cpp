#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/util/files.hpp"
#include "engine/util/json.hpp"
#include "game/framework/globals.hpp"
#include "game/hub/lib_characters.hpp"
#include "game/hub/scene_lift.hpp"
#include "game/hub/scene_reception.hpp"
#include "game/main.hpp"
#include "game/stages/stage_template.hpp"
#include "tests/e2e/road.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/visit.hpp"

namespace {

using nlohmann::json;
using e2e::department_button;
using e2e::reach;

json saved(testsupport::Harness& h, const char* file, const char* key) {
    auto text = engine::read_file(h.engine().dirs().documents / file);
    auto table = text ? engine::parse_json(*text) : std::nullopt;
    return table && table->contains(key) ? (*table)[key] : json();
}

int shown_patient(testsupport::Harness& h) {
    auto patient = std::dynamic_pointer_cast<game::lib_characters::Character>(h.find("patient"));
    return patient ? patient->id : 0;
}

// From the menu to the reception, up to the department the patient asks for, through its three stages (or
// out of the first one by its back button) and down to the reception again.
TEST(PatientRoad, CuredByTheNextButtonsCountedOnlyThen) {
    struct Row {
        const char* what;
        bool back;
        int count_gain, coin_gain;
        const char* saved_session = nullptr;
    };
    for (const Row& r : {Row{"next through three stages", false, 1, 1}, Row{"back from the first stage", true, 0, 0},
                         Row{"a count at its highest", false, 0, 1, R"({"patient_count":999999})"}}) {
        SCOPED_TRACE(r.what);
        testsupport::Harness h;
        if (r.saved_session) {
            ASSERT_TRUE(engine::write_file_atomic(h.engine().dirs().documents / "session.dat", r.saved_session));
        }
        game::main::start(h.engine(), {.seed = 20261226});
        auto& g = game::G();
        // The developer switch that enables each stage's next button from the start: the road, not the minigames.
        g.kestro_settings.fast_forward = true;

        ASSERT_TRUE(reach(h, "menu"));
        ASSERT_TRUE(h.tap("start_button"));
        ASSERT_TRUE(reach(h, "scene_reception"));
        const json count_before = saved(h, "session.dat", "patient_count");
        const json coins_before = saved(h, "coins.dat", "coins");
        ASSERT_TRUE(count_before.is_number_integer());
        ASSERT_TRUE(coins_before.is_number_integer());
        const game::Visit* asked = testsupport::visit_of(h, "scene_reception");
        ASSERT_TRUE(asked && asked->department);
        const int department = *asked->department;
        const int first_patient = shown_patient(h);
        ASSERT_NE(first_patient, 0);

        ASSERT_TRUE(h.tap(department_button(department)));
        ASSERT_TRUE(reach(h, "scene_lift"));
        const std::string stage = game::scene_lift::first_stage(department);
        ASSERT_TRUE(reach(h, stage));

        if (r.back) {
            ASSERT_TRUE(h.tap("back_button"));
            ASSERT_TRUE(reach(h, "scene_lift"));
        } else {
            const std::string family = stage.substr(0, stage.size() - 1);
            for (const std::string& next : {family + "2", family + "3", std::string("scene_lift")}) {
                ASSERT_TRUE(h.tap("next_button"));
                ASSERT_TRUE(reach(h, next));
            }
        }
        ASSERT_TRUE(reach(h, "scene_reception"));
        h.advance(500);

        EXPECT_EQ(saved(h, "session.dat", "patient_count"), count_before.get<int>() + r.count_gain);
        EXPECT_EQ(saved(h, "coins.dat", "coins"), coins_before.get<int>() + r.coin_gain);
        const int second_patient = shown_patient(h);
        EXPECT_NE(second_patient, 0);
        EXPECT_NE(second_patient, first_patient);
        game::drop_globals();
    }
}

// The ringing laptop opens the boat rescue, which makes up its own patient; leaving its first stage by the
// back button returns straight to the reception, and its third stage's next button reaches the lift for a cure.
TEST(PatientRoad, BoatRescueFromTheRingingLaptop) {
    struct Row {
        const char* what;
        bool back;
        int count_gain;
    };
    for (const Row& r : {Row{"rescued", false, 1}, Row{"back from the beach", true, 0}}) {
        SCOPED_TRACE(r.what);
        testsupport::Harness h;
        game::main::start(h.engine(), {.seed = 7});
        auto& g = game::G();
        g.kestro_settings.fast_forward = true;  // every reception visit rings
        ASSERT_TRUE(reach(h, "menu"));
        ASSERT_TRUE(h.tap("start_button"));
        ASSERT_TRUE(reach(h, "scene_reception"));
        const json count_before = saved(h, "session.dat", "patient_count");
        h.advance(5100);  // the call has begun
        ASSERT_TRUE(h.tap("computer"));
        ASSERT_TRUE(reach(h, "game_boat_1"));
        EXPECT_TRUE(g.run.current_weather.is_null());
        auto* stage = dynamic_cast<game::stage_template::StageScene*>(h.engine().scenes().get("game_boat_1"));
        ASSERT_TRUE(stage && stage->game() && stage->game()->visit.patient);
        EXPECT_FALSE(stage->game()->visit.patient->doctor_id);
        const int body = stage->game()->visit.patient->body_id;
        EXPECT_GE(body, 1);
        EXPECT_LE(body, 4);

        if (r.back) {
            ASSERT_TRUE(h.tap("back_button"));
            ASSERT_TRUE(reach(h, "scene_reception", 1000));
        } else {
            for (const char* next : {"game_boat_2", "game_boat_3", "scene_lift", "scene_reception"}) {
                if (std::string(next) != "scene_reception") {
                    ASSERT_TRUE(h.tap("next_button"));
                }
                ASSERT_TRUE(reach(h, next));
            }
        }
        EXPECT_EQ(saved(h, "session.dat", "patient_count"), count_before.get<int>() + r.count_gain);
        game::drop_globals();
    }
}

// Waits, doing `act` every 100 ms of virtual time, until the scene's next button shows; false after `limit` ms.
template <class Act>
bool play_until_next(testsupport::Harness& h, Act act, int limit = 120000) {
    for (int waited = 0; waited <= limit; waited += 100) {
        if (auto next = h.find("next_button"); next && next->isVisible) return true;
        act(waited);
        h.advance(100);
    }
    return false;
}

// The rescue played as a child plays it: the boat steered by the finger until it docks, the sensor put on
// and the chest pushed, a gift pulled off the shelf; then down in the lift for the cure and the coin.
TEST(PatientRoad, BoatRescuePlayedThroughByTouch) {
    testsupport::Harness h;
    game::main::start(h.engine(), {.seed = 11});
    auto& g = game::G();
    ASSERT_TRUE(reach(h, "menu"));
    g.run.last_call_before = 3;  // three visits without a call: this one rings
    ASSERT_TRUE(h.tap("start_button"));
    ASSERT_TRUE(reach(h, "scene_reception"));
    const json count_before = saved(h, "session.dat", "patient_count");
    const json coins_before = saved(h, "coins.dat", "coins");
    h.advance(5100);
    ASSERT_TRUE(h.tap("computer"));
    ASSERT_TRUE(reach(h, "game_boat_1"));

    const int64_t run_start = h.engine().now();
    bool left = true;
    ASSERT_TRUE(play_until_next(h, [&](int waited) {
        auto boat = h.find("boat");
        if (!boat || waited % 1500 != 0) return;
        const auto at = h.centre_of(*boat);
        h.drag(at.x, at.y, left ? 110 : 190, at.y, 5);  // weaving between the obstacles
        left = !left;
    }));
    // No sooner than the rescue allows: the 2000 ms start, 991 frames (of 16 ms at the least) until the bar is
    // full, the end beach's 540 units at 300 a second, the 2000 ms docking, the board's 1000 ms and its 500 ms
    // swing. The hits of this drive pause the bar, but never for as long again.
    constexpr int64_t kSoonest = 2000 + 991 * 16 + 1800 + 2000 + 1000 + 500;
    const int64_t took = h.engine().now() - run_start;
    EXPECT_GE(took, kSoonest);
    EXPECT_LE(took, 2 * kSoonest);
    ASSERT_TRUE(h.tap("next_button"));
    ASSERT_TRUE(reach(h, "game_boat_2"));

    h.advance(600);
    auto sensor = h.find("sensor");
    ASSERT_TRUE(sensor);
    const auto s = h.centre_of(*sensor);
    h.drag(s.x, s.y, 60, 100);
    h.advance(500);
    ASSERT_TRUE(play_until_next(h, [&](int) { h.tap("tap_rect"); }, 30000));
    ASSERT_TRUE(h.tap("next_button"));
    ASSERT_TRUE(reach(h, "game_boat_3"));

    h.advance(2100);
    auto gift = h.find("icecream1");
    ASSERT_TRUE(gift);
    const auto p = h.centre_of(*gift);
    h.drag(p.x, p.y, 160, 200);
    ASSERT_TRUE(play_until_next(h, [](int) {}, 10000));
    ASSERT_TRUE(h.tap("next_button"));
    ASSERT_TRUE(reach(h, "scene_lift"));
    ASSERT_TRUE(reach(h, "scene_reception"));
    h.advance(500);
    EXPECT_EQ(saved(h, "session.dat", "patient_count"), count_before.get<int>() + 1);
    EXPECT_EQ(saved(h, "coins.dat", "coins"), coins_before.get<int>() + 1);
    game::drop_globals();
}

}  // namespace
