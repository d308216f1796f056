/*
 * Plays stages on the stage template through whole visits in a headless engine, and checks what is
 * on screen and where each way out leads. Two tiny stage classes take the place of the real games:
 * a test registers one under a row of settings, enters the scene through StageRun, then drives it
 * with taps and virtual time. The timing checks count from the tap that wins. StageRun makes the
 * game's globals and drops them again, so settings are changed after it exists and before the
 * stage is built. A row has to outlive its run, because the scenes refer to it.
 */
#include "game/stages/stage_template.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "game/main.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

using game::stage_template::PatientDefault;
using game::stage_template::PhotoRule;
using game::stage_template::StageConfig;
using game::stage_template::StageScene;
using nlohmann::json;

// The smallest stage: its goal is a tap on the square "goal", which wins once.
class GoalStage : public game::stage_template::StageGame {
public:
    // Static because the template makes and destroys the stage itself: clean_ups can still be read
    // once the object is gone. use() sets both to zero; tests that register the stage without
    // use() do not.
    static inline int builds = 0, clean_ups = 0;
    // Belongs to one stage object, so a new visit starts with it false.
    bool won = false;

protected:
    // Relies on the template having made the layers already, and the patient too where the row
    // asks for one.
    void build() override {
        ++builds;
        auto goal = engine::Rect::make(60, 60);
        goal->name = "goal";
        goal->x = 160;
        goal->y = 150;
        // A second tap is still answered with true but does not reach win() again, so one visit
        // ends once.
        goal->add_tap([this](engine::TouchEvent&) {
            if (!won) {
                won = true;
                win();
            }
            return true;
        });
        layer("tools")->insert(goal);
        items["goal"] = goal;
        // Rows without a default patient leave this null. The check lets the same class run on all
        // eighteen rows.
        if (patient) {
            patient->x = 165;
            patient->y = 420;
            patient->mouth_expression("happy");
        }
    }
    void clean_up() override { ++clean_ups; }
};

// A game object with nothing in it, so that only the tail touches the particle effects.
class EmptyStage : public game::stage_template::StageGame {
protected:
    // Replaces create(), not build(), so the patient and the coin counter are not made even though
    // the row names a default patient.
    void create() override {}
};

// A row that is not in the game's table. Department 2 gives the "throat" board and the
// images/2_troat/ folder, step 3 means that steps 1 and 2 are ticked on entry, and both target
// scenes are ones StageRun registers. It is returned by value, so a test can change its copy
// freely.
StageConfig third_stage() {
    return {.scene = "test_stage",
            .department = game::departments::find(2),
            .step = 3,
            .dim_delay = 250,
            .show_delay = 500,
            .next_scene = "test_next",
            .patient = PatientDefault{2, 1},
            .back_scene = "test_back"};
}

class StageTemplateTest : public ::testing::Test {
protected:
    // Stores the row in the member first and registers that member, not the argument, which is
    // gone when use() returns. Call it before the stage is entered.
    void use(StageConfig c) {
        config = std::move(c);
        game::stage_template::register_stage<GoalStage>(config);
        GoalStage::builds = GoalStage::clean_ups = 0;
    }
    // Null when the scene does not exist, as before the first entry or after it has been removed.
    StageScene* scene() { return run.scene<StageScene>(config.scene); }
    // Dereferences without a check, so it needs a stage that has been entered and not yet left.
    // Fetch it again after a new visit: a reference from the last one points to a destroyed game.
    GoalStage& game() { return static_cast<GoalStage&>(*scene()->game()); }
    game::lib_interface::Navigation& nav() { return *game().navigation; }

    // Members are destroyed in reverse order, so declaring this above run is what keeps it alive
    // longer.
    StageConfig config;  // outlives the run, whose scenes refer to it
    stagetest::StageRun run;
};

// Derives nearly all expected values from the scene's name, so a row copied from another and only
// half changed fails here.
TEST(StageRows, EveryDepartmentRunsThreeStagesToTheLift) {
    const auto& stages = game::stage_template::stages();
    ASSERT_EQ(stages.size(), 18u);
    const std::map<std::string, std::string> folders = {
        {"respiration", "images/1_respiration/"}, {"throat", "images/2_troat/"}, {"cardio", "images/3_cardio/"},
        {"lice", "images/4_lice/"},                {"infection", "images/5_infection/"}, {"boat", "images/6_boat/"}};
    std::set<std::string> names;
    for (const auto& [r, factory] : stages) {
        SCOPED_TRACE(r.scene);
        EXPECT_TRUE(factory);
        names.insert(r.scene);
        // Compares addresses: the lookup has to return the table's own entry, not an equal copy.
        EXPECT_EQ(game::stage_template::stage(r.scene), &r);
        // For "game_throat_2" cut is 11, so the 6 characters from position 5 give "throat" and the
        // rest gives 2. The next scene is then "game_throat_" plus 3; after step 3 it is the lift.
        const auto cut = r.scene.rfind('_');
        const std::string family = r.scene.substr(5, cut - 5);
        const int n = std::stoi(r.scene.substr(cut + 1));
        EXPECT_EQ(r.board(), family);
        EXPECT_EQ(r.image_folder(), folders.at(family));
        EXPECT_EQ(r.step, n);
        EXPECT_EQ(r.next_scene, n < 3 ? r.scene.substr(0, cut + 1) + std::to_string(n + 1) : "scene_lift");
        EXPECT_TRUE(game::lib_interface::boards().count(r.board()));
        // A row with a default patient writes the photo, and a row without one must not.
        EXPECT_EQ(r.patient.has_value(), r.photo == PhotoRule::Writes);
        // The one exception in the table: its back button leads to the reception without setting
        // the back flag, and it makes its own patient.
        const bool rescue_start = r.scene == "game_boat_1";
        EXPECT_EQ(r.back_scene, rescue_start ? "scene_reception" : "scene_lift");
        EXPECT_EQ(r.back_sets_back_pressed, !rescue_start);
        EXPECT_EQ(r.own_patient, rescue_start);
        // Strictly greater, so the screen starts to dim before the board comes.
        EXPECT_GT(r.show_delay, r.dim_delay);
    }
    // The set drops duplicates, so two rows with the same scene name would make it smaller than
    // the table.
    EXPECT_EQ(names.size(), stages.size());
    EXPECT_EQ(game::stage_template::stage("scene_lift"), nullptr);
    // Every stage a department's chain names has its row, in that department.
    size_t chained = 0;
    // Goes the other way, from the departments to the rows, since the loop above cannot notice a
    // chain that names a scene without a row.
    for (const auto& d : game::departments::all()) {
        for (std::string_view scene : d.stages) {
            SCOPED_TRACE(std::string(scene));
            const auto* row = game::stage_template::stage(scene);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->department, &d);
            ++chained;
        }
    }
    // Catches a row left out of its department's chain, which the loop alone would pass over.
    EXPECT_EQ(chained, stages.size());
}

// The numbers each stage is described with, one table a department: the board's dim and show delays after
// the win, and the patient shown when none is set ({0, 0}: the stage shows none, or makes its own).
struct Described {
    int dim, show;
    std::pair<int, int> patient;
};
// Written out here instead of being read from the rows, so a changed row fails the test. The
// position in the inner list is the step less one, and the family's name both builds the scene
// name and must equal the board's type.
const std::vector<std::pair<std::string, std::vector<Described>>> kFamilies = {
    {"respiration", {{500, 750, {1, 1}}, {750, 1000, {0, 0}}, {250, 500, {2, 1}}}},
    {"throat", {{750, 1000, {8, 1}}, {250, 500, {0, 0}}, {750, 1000, {1, 1}}}},
    {"cardio", {{750, 1000, {1, 2}}, {750, 2000, {0, 0}}, {250, 500, {1, 1}}}},
    {"lice", {{750, 1000, {1, 1}}, {750, 1000, {0, 0}}, {250, 500, {1, 1}}}},
    {"infection", {{750, 1000, {1, 1}}, {750, 1000, {0, 0}}, {750, 1000, {1, 1}}}},
    {"boat", {{750, 1000, {0, 0}}, {1700, 1950, {1, 1}}, {250, 500, {1, 1}}}},
};

// Each of the eighteen rows on the template: the earlier steps are ticked, the goal dims the screen and brings
// the board at the described moments with the row's step, and next leads to the row's next scene.
TEST(StageTemplate, EveryRowPlaysThroughToItsNextScene) {
    // Compared with the size of the table at the end: 6 families of 3 steps make 18, so a new row
    // without a description here is noticed.
    size_t played = 0;
    for (const auto& [family, described] : kFamilies) {
        for (int step = 1; step <= 3; ++step) {
            const Described& d = described[step - 1];
            const std::string scene = "game_" + family + "_" + std::to_string(step);
            SCOPED_TRACE(scene);
            const auto* found = game::stage_template::stage(scene);
            ASSERT_TRUE(found);
            const StageConfig& row = *found;
            ++played;
            // A fresh run for each row, so clock, globals and registered scenes carry nothing over
            // from the row before.
            stagetest::StageRun run;
            auto& scenes = run.h.engine().scenes();
            // StageRun already registers "scene_lift", but not a name such as "game_throat_2". An
            // empty scene is put there so that the way on has somewhere to arrive.
            if (!scenes.has_scene(row.next_scene))
                scenes.register_scene(row.next_scene, [] { return std::make_unique<stagetest::Empty>(); });
            // Registers the small stage under the real row's name in place of the row's own
            // factory, so only the template and the row's settings are tested.
            game::stage_template::register_stage<GoalStage>(row);
            ASSERT_TRUE(run.enter(row.scene));
            auto* stage = run.scene<StageScene>(row.scene);
            ASSERT_TRUE(stage);
            auto game = stage->game();
            ASSERT_TRUE(game);
            EXPECT_EQ(game->enabled, row.enables_game);
            // An id of 0 marks a row for which the template makes no patient. That includes the
            // first boat stage, whose own patient this small stage does not make.
            if (d.patient.first) {
                ASSERT_TRUE(game->patient);
                EXPECT_EQ(std::make_pair(game->patient->id, game->patient->body_id), d.patient);
            } else {
                EXPECT_FALSE(game->patient);
            }
            EXPECT_EQ(game->items.count("table") == 1, !row.own_backdrop);
            EXPECT_EQ(game->scoreboard->type, family);
            EXPECT_EQ(game->scoreboard->values.size(), static_cast<size_t>(step - 1));
            ASSERT_TRUE(run.h.tap("goal"));
            int64_t since = 0;
            // Takes a moment counted from the win and advances only by the difference, so the
            // calls must go forward in time. For a dim of 500 and a show of 750 the steps are 450,
            // 100, 150, 100 and 550 ms.
            auto at = [&](int64_t ms) {
                run.h.advance(ms - since);
                since = ms;
            };
            // Looking 50 ms before and after each moment pins it to a window of 100 ms; a later
            // look alone would also accept a board that came too early.
            at(d.dim - 50);
            EXPECT_EQ(game->scoreboard->background()->alpha, 0);
            at(d.dim + 50);
            EXPECT_GT(game->scoreboard->background()->alpha, 0);
            at(d.show - 50);
            EXPECT_FALSE(game->scoreboard->board_group()->isVisible);
            at(d.show + 50);
            EXPECT_TRUE(game->scoreboard->board_group()->isVisible);
            at(d.show + 500 + 100);  // the swing
            EXPECT_EQ(game->scoreboard->values.count(step), 1u);
            // The third stage is the last of its department, and after its win only the way
            // forward remains.
            EXPECT_EQ(game->navigation->is_visible("back_button"), step < 3);
            ASSERT_TRUE(run.h.tap("next_button"));
            // The limit is the sum of the button's feedback (300), the board's swing out (500) and
            // the pause after it (250), with 200 ms to spare.
            EXPECT_TRUE(run.reach(step < 3 ? "game_" + family + "_" + std::to_string(step + 1) : "scene_lift",
                                  300 + 500 + 250 + 200));
        }
    }
    EXPECT_EQ(played, game::stage_template::stages().size());
}

TEST_F(StageTemplateTest, BuildsTheSharedPiecesInTheirLayers) {
    use(third_stage());
    ASSERT_TRUE(run.enter("test_stage"));
    auto& g = game();
    const auto m = game::stage_template::measures();
    EXPECT_EQ(g.scene_name, "test_stage");
    EXPECT_TRUE(g.enabled);
    EXPECT_TRUE(scene()->is_loaded);

    std::vector<std::string> order;
    // Walks the children and looks up each one's name, so the result is the order in the display
    // group and not that of the layers container.
    for (const auto& child : g.children())
        for (const auto& [name, layer] : g.layers)
            if (layer == child) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"back", "middle", "front", "tools", "ui"}));

    // Both pictures are centred and stand on the bottom edge of the screen; only their heights
    // differ. The bounds are used because they hold whatever the object's anchor and scale are.
    for (const auto& [item, layer, height] : {std::tuple{"bg", "back", 672.0}, std::tuple{"table", "front", 150.0}}) {
        SCOPED_TRACE(item);
        auto obj = g.items.at(item);
        EXPECT_EQ(obj->parent(), g.layer(layer).get());
        const auto b = obj->content_bounds();
        EXPECT_NEAR((b.xMin + b.xMax) / 2, m.center_x, 1e-9);
        EXPECT_NEAR(b.yMax, m.bottom, 1e-9);
        EXPECT_NEAR(b.yMax - b.yMin, height, 1e-9);
    }

    ASSERT_TRUE(g.patient);
    EXPECT_EQ(g.patient->id, 2);  // the row's default: the visit has no patient
    EXPECT_EQ(g.patient->parent(), g.layer("middle").get());
    // The file name carries the patient's id, here 2. It is stored in the visit so that a later
    // stage without a patient can show the same face.
    EXPECT_EQ(g.visit.patient_image, (json{{"image", "board-photo_c2.png"}, {"width", 73}, {"height", 73}}));

    auto ui = g.layer("ui");
    ASSERT_EQ(ui->num_children(), 3u);
    EXPECT_EQ(ui->child(0), g.scoreboard);
    EXPECT_EQ(ui->child(1), g.coins_display);
    EXPECT_EQ(ui->child(2), g.navigation);
    EXPECT_EQ(g.scoreboard->type, "throat");
    EXPECT_EQ(g.scoreboard->patient_image->image, "board-photo_c2.png");
    // Steps before the row's own are ticked when the board is made, and silently: the sound count
    // below stays 0 until a win ticks step 3.
    EXPECT_EQ(g.scoreboard->values, (std::map<int, bool>{{1, true}, {2, true}}));
    EXPECT_FALSE(g.scoreboard->is_displayed);
    EXPECT_EQ(run.plays("board_checked"), 0);
    EXPECT_TRUE(g.coins_display->is_hidden);
    EXPECT_TRUE(nav().is_visible("back_button"));
    EXPECT_FALSE(nav().is_visible("next_button"));
}

TEST_F(StageTemplateTest, TheVisitsPatientIsThePatient) {
    use(third_stage());
    // The row's default is patient 2 with body 1, so 5 and 2 can only come from the visit. The
    // photo has to follow the patient who is shown, not the default.
    ASSERT_TRUE(run.enter("test_stage", {.patient = game::Patient{.id = 5, .body_id = 2}}));
    EXPECT_EQ(game().patient->id, 5);
    EXPECT_EQ(game().patient->body_id, 2);
    EXPECT_EQ(game().visit.patient_image["image"], "board-photo_c5.png");
}

// The goal swings the board in; then the third stage loses its back button, the next button shows and
// step 3 is ticked; next swings the board out and leads on.
TEST_F(StageTemplateTest, WinningShowsTheBoardAndNextLeadsOn) {
    use(third_stage());
    ASSERT_TRUE(run.enter("test_stage"));
    ASSERT_TRUE(run.h.tap("goal"));
    run.h.advance(400);
    EXPECT_FALSE(game().scoreboard->board_group()->isVisible);  // it swings in after 500 ms
    // Now 1500 ms after the tap, which is past the 500 ms delay and the 500 ms swing, so the tick
    // has been set.
    run.h.advance(500 + 500 + 100);
    auto& g = game();
    EXPECT_TRUE(g.scoreboard->is_displayed);
    EXPECT_EQ(g.scoreboard->values.at(3), true);
    EXPECT_EQ(run.plays("board_checked"), 1);
    EXPECT_FALSE(g.coins_display->is_hidden);
    EXPECT_FALSE(nav().is_visible("back_button"));
    EXPECT_TRUE(nav().is_visible("next_button"));

    ASSERT_TRUE(run.h.tap("next_button"));
    // After 800 ms the feedback and the swing out are over, but the pause of 250 ms is not, so the
    // scene must not have changed yet.
    run.h.advance(300 + 500);
    EXPECT_EQ(run.h.current_scene(), "test_stage");  // the board swings out first, then 250 ms
    EXPECT_FALSE(nav().is_visible("next_button"));
    EXPECT_TRUE(g.coins_display->is_hidden);
    // The stage is removed during this wait, so g must not be used below this line.
    ASSERT_TRUE(run.reach("test_next", 600));
    EXPECT_EQ(run.h.engine().scenes().get("test_stage"), nullptr);  // removed once hidden
    // Exactly one, although the scene is first hidden and then destroyed.
    EXPECT_EQ(GoalStage::clean_ups, 1);
    // The next scene is handed the visit with the photo this stage took.
    const game::Visit* handed = testsupport::visit_of(run.h, "test_next");
    ASSERT_TRUE(handed);
    EXPECT_FALSE(handed->left_by_back);
    EXPECT_EQ(handed->patient_image.value("image", ""), "board-photo_c2.png");
}

TEST(StageTemplate, FastForwardShowsNextFromTheStartAndSkipsTheBoard) {
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        // Declared before the run in the same block, so it is destroyed after it. The other tests
        // without the fixture keep this order too.
        const StageConfig c = third_stage();
        stagetest::StageRun local;
        // Has to come after the run, which makes the globals, and before entering, because the
        // next button's first state is settled while the stage is built.
        game::G().kestro_settings.fast_forward = fast;
        game::stage_template::register_stage<GoalStage>(c);
        ASSERT_TRUE(local.enter("test_stage"));
        auto* s = local.scene<StageScene>("test_stage");
        EXPECT_EQ(s->game()->navigation->is_visible("next_button"), fast);
        if (!fast) continue;
        ASSERT_TRUE(local.h.tap("next_button"));
        // The limit of 600 ms is shorter than the 1050 ms the way over the board takes, so
        // arriving in time shows that the board was skipped.
        ASSERT_TRUE(local.reach("test_next", 400 + 100 + 100));
    }
}

TEST_F(StageTemplateTest, NextIsIgnoredUntilTheSceneHasAppeared) {
    use(third_stage());
    game::G().kestro_settings.fast_forward = true;
    // Calls the scene manager directly because enter() waits until the change is over. One frame
    // into a fade of 100 ms the game exists but its scene has not appeared.
    run.h.engine().scenes().go_to("test_stage", "crossFade", 100);
    run.h.frames(1);
    ASSERT_TRUE(scene() && scene()->game());
    EXPECT_FALSE(scene()->is_loaded);
    game().next_button_pressed();
    ASSERT_TRUE(run.reach("test_stage"));
    // An accepted press leads on within 400 ms, as the last line shows, so 1000 ms without a
    // change means that the early press was dropped and not kept for later.
    run.h.advance(1000);
    EXPECT_EQ(run.h.current_scene(), "test_stage");
    EXPECT_TRUE(nav().is_visible("next_button"));
    game().next_button_pressed();
    EXPECT_TRUE(run.reach("test_next", 400));
}

TEST(StageTemplate, BackLeavesByTheRowsTargetAndTheBackKeyReplaysATap) {
    struct Row {
        const char* what;
        bool sets_back_pressed;
        bool by_key;
    };
    for (const Row& r : {Row{"the lift's way", true, false}, Row{"the rescue's way", false, false},
                         Row{"the back key", true, true}}) {
        SCOPED_TRACE(r.what);
        StageConfig c = third_stage();
        c.back_sets_back_pressed = r.sets_back_pressed;
        stagetest::StageRun local;
        game::stage_template::register_stage<GoalStage>(c);
        ASSERT_TRUE(local.enter("test_stage"));
        if (r.by_key) {
            // The key has to take the same path as the tap, feedback included, so the checks below
            // are shared by both.
            EXPECT_TRUE(game::main::onKeyEvent("q", "down"));
        } else {
            ASSERT_TRUE(local.h.tap("back_button"));
        }
        EXPECT_EQ(local.h.current_scene(), "test_stage");  // the button's 300 ms feedback first
        ASSERT_TRUE(local.reach("test_back", 300 + 200));
        // The flag travels in the visit handed to the next scene, which is where that scene can
        // tell a return from a win.
        EXPECT_EQ(testsupport::visit_of(local.h, "test_back")->left_by_back, r.sets_back_pressed);
    }
}

TEST_F(StageTemplateTest, AfterTheWinOfAThirdStageTheBackKeyFindsNoButton) {
    use(third_stage());
    ASSERT_TRUE(run.enter("test_stage"));
    ASSERT_TRUE(run.h.tap("goal"));
    run.h.advance(1500);
    ASSERT_FALSE(nav().is_visible("back_button"));
    // The key is still reported as handled when there is no button to press. The 1000 ms that
    // follow are twice the time a working back button needs.
    EXPECT_TRUE(game::main::onKeyEvent("q", "down"));
    run.h.advance(1000);
    EXPECT_EQ(run.h.current_scene(), "test_stage");
    EXPECT_FALSE(game().visit.left_by_back);
}

TEST(StageTemplate, AStageWithoutPatientReadsThePhoto) {
    struct Row {
        json patient_image;
        const char* shown;
    };
    // No photo at all, a proper one, and an image that is a number instead of a text. The first
    // and last fall back to the photo of patient 1 and must not fail.
    for (const Row& r : {Row{json(), "board-photo_c1.png"},
                         Row{{{"image", "board-photo_c7.png"}, {"width", 73}, {"height", 73}}, "board-photo_c7.png"},
                         Row{{{"image", 7}}, "board-photo_c1.png"}}) {
        SCOPED_TRACE(r.patient_image.dump());
        StageConfig c = third_stage();
        c.step = 2;
        // Patient and photo rule change together, as in the real table, where a row without a
        // default patient does not write the photo.
        c.patient.reset();
        c.photo = PhotoRule::Reads;
        stagetest::StageRun local;
        game::stage_template::register_stage<GoalStage>(c);
        ASSERT_TRUE(local.enter("test_stage", {.patient_image = r.patient_image}));
        auto& g = *local.scene<StageScene>("test_stage")->game();
        EXPECT_FALSE(g.patient);
        EXPECT_FALSE(g.items.count("patient"));
        EXPECT_EQ(g.scoreboard->patient_image->image, r.shown);
        EXPECT_EQ(g.scoreboard->values, (std::map<int, bool>{{1, true}}));
        EXPECT_EQ(g.visit.patient_image, r.patient_image);  // read, never written
    }
}

TEST_F(StageTemplateTest, EveryVisitBuildsTheStageAnew) {
    use(third_stage());
    ASSERT_TRUE(run.enter("test_stage"));
    ASSERT_TRUE(run.h.tap("goal"));
    run.h.advance(1500);
    ASSERT_EQ(game().scoreboard->values.count(3), 1u);
    // Leaving removes the scene with its game, so the next entry has to build again instead of
    // showing the won stage.
    ASSERT_TRUE(run.enter("test_next"));
    ASSERT_TRUE(run.enter("test_stage"));
    EXPECT_EQ(GoalStage::builds, 2);
    EXPECT_FALSE(game().won);
    // The tick from the win lived in the old board only; nothing global remembers it.
    EXPECT_EQ(game().scoreboard->values.count(3), 0u);
    EXPECT_TRUE(nav().is_visible("back_button"));
}

// Where the tails clear the particle effects besides the build: seen after the stage has been left for a
// scene that clears nothing, with the update stopped and a probe type made just before leaving. (The
// patient and the coin counter clear them too when destroyed, so the stage here has neither.)
TEST(StageTemplate, ExtraParticleResetsOfTheTail) {
    struct Row {
        const char* what;
        game::stage_template::ExtraResets resets;
        // What is expected after leaving: whether the probe type is gone, and whether the
        // particles update by themselves again.
        bool cleared, updating;
    };
    // For two of the fields, false is not the same as leaving them out: hide_will_after_destroy
    // and destroy_event_first clear the effects when given as false and leave the update stopped,
    // while the row with no fields clears nothing.
    const std::vector<Row> rows = {
        {"none", {}, false, false},
        {"hide will, before the destroy", {.hide_will_before_destroy = true}, true, true},
        {"hide will, after the destroy", {.hide_will_after_destroy = false}, true, false},
        {"destroy event first", {.destroy_event_first = false}, true, false},
        {"hide did", {.hide_did_clean_up = true}, true, false},
        {"end of on_destroy", {.on_destroy_end = true}, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        StageConfig c = third_stage();
        c.resets = r.resets;
        stagetest::StageRun local;
        game::stage_template::register_stage<EmptyStage>(c);
        ASSERT_TRUE(local.enter("test_stage"));
        auto& p = local.h.engine().service<engine::Particles>();
        EXPECT_TRUE(p.autoUpdating());  // restarted by the build
        // Has to follow the entry, because the build restarts the update. From here on, a missing
        // probe or a running update can only come from leaving the stage.
        p.stopAutoUpdate();
        p.newParticleType("probe", {});
        ASSERT_TRUE(local.enter("test_next"));
        EXPECT_EQ(p.hasParticleType("probe"), !r.cleared);
        EXPECT_EQ(p.autoUpdating(), r.updating);
    }
}

TEST_F(StageTemplateTest, SparkleIsMadeOnceInTheFrontLayer) {
    use(third_stage());
    ASSERT_TRUE(run.enter("test_stage"));
    auto& p = run.h.engine().service<engine::Particles>();
    // The emitter is made on first use, not with the stage.
    EXPECT_FALSE(p.getEmitter("SparkleEmmiter"));
    game().play_sparkle(100, 200);
    auto emitter = p.getEmitter("SparkleEmmiter");
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->parent(), game().layer("front").get());
    EXPECT_EQ(emitter->x, 100);
    EXPECT_EQ(emitter->y, 200);
    EXPECT_TRUE(p.isAttached("SparkleEmmiter", "ShineEnd"));
    EXPECT_TRUE(p.emitterIsActive("SparkleEmmiter"));
    // Asking again returns the same emitter and plays no sound, so the count below stays at 1.
    EXPECT_EQ(game().ensure_sparkle(), emitter);
    EXPECT_EQ(run.plays("success"), 1);
}

TEST_F(StageTemplateTest, FrameDeltaCountsThirtiethsOfASecondSinceTheMark) {
    use(third_stage());
    ASSERT_TRUE(run.enter("test_stage"));
    const auto now = run.h.engine().now();
    // A thirtieth of a second is 33.3 ms, so a clock at 1000 ms would give 30.
    EXPECT_NEAR(game().frame_delta(), now / (1000.0 / 30), 1e-9);  // the first call counts from the clock's start
    game().reset_frame_delta();
    run.h.advance(100);
    // Measured on the engine's own clock; 100 ms come to about 3.
    EXPECT_NEAR(game().frame_delta(), (run.h.engine().now() - now) / (1000.0 / 30), 1e-9);
    // Each reading moves the mark to the present, so a second one at the same moment finds nothing
    // left.
    EXPECT_NEAR(game().frame_delta(), 0, 1e-9);
}

TEST(StageTemplate, ApplyMaskByTheRowsRule) {
    struct Row {
        const char* what;
        game::stage_template::MaskRule rule;
        std::string suffix;
        std::optional<double> offset;
        std::string image;
        double sx, sy, x;
    };
    // The scales apply only with the "-hd" suffix; a plain image stays at 1. The offset of 7
    // counts only where the rule takes one, so the third row ends at 0.
    const std::vector<Row> rows = {
        {"folder, hd", {.in_image_folder = true, .hd_scale_x = 0.5, .hd_scale_y = 1, .takes_offset = true}, "-hd", 7,
         "images/2_troat/bug_mask-hd.png", 0.5, 1, 7},
        {"folder, plain", {.in_image_folder = true, .hd_scale_x = 0.5, .hd_scale_y = 1, .takes_offset = true}, "", 7,
         "images/2_troat/bug_mask.png", 1, 1, 7},
        {"full path, hd, no offset", {}, "-hd", 7, "bug_mask-hd.png", 0.5, 0.5, 0},
        {"narrow, hd", {.in_image_folder = true, .hd_scale_x = 0.35, .hd_scale_y = 0.5}, "-hd", std::nullopt,
         "images/2_troat/bug_mask-hd.png", 0.35, 0.5, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        StageConfig c = third_stage();
        c.mask = r.rule;
        stagetest::StageRun local;
        game::G().suffix = r.suffix;
        // Made without a scene, since apply_mask needs only the row and the globals.
        auto g = game::stage_template::new_game<GoalStage>(c);
        auto target = engine::Rect::make(10, 10);
        // An old mask with an offset of 3 shows that the mask is replaced as a whole: rows without
        // an offset must end at 0, not 3.
        target->mask = engine::Mask{.image = "old.png", .x = 3};
        g->apply_mask(*target, "bug_mask", r.offset);
        ASSERT_TRUE(target->mask);
        EXPECT_EQ(target->mask->image, r.image);
        EXPECT_EQ(target->mask->xScale, r.sx);
        EXPECT_EQ(target->mask->yScale, r.sy);
        EXPECT_EQ(target->mask->x, r.x);
        // No scene owns this game, so the test has to destroy it, and does so while the run and
        // its globals still exist.
        g->destroy();
    }
}

}  // namespace
