// The stages that put a picture on the patient's mouth find the mouth through the whole chain of the
// character's groups, whatever the patient: the throat on the open mouth, the respirator's mask over it, the
// inhaler on the smiling open mouth.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "game/stages/game_respiration_1.hpp"
#include "game/stages/game_respiration_3.hpp"
#include "game/stages/game_throat_1.hpp"
#include "tests/game/stages/stage_support.hpp"

namespace {

// How the picture must sit: its centre on the rig's, or (a mask whose cup is not its middle) covering the rig
// with room to spare on every side.
struct MouthPicture {
    const char* scene;
    const char* next;
    int settle_ms;      // until the picture is where it stays
    const char* mouth;  // the patient's rig the picture belongs on
    bool centred;
    std::function<engine::DisplayPtr(game::stage_template::StageGame&)> picture;
    // What the child does to bring the picture, and how long it takes to arrive; nothing when it is there.
    std::function<void(stagetest::StageRun&, game::stage_template::StageGame&)> bring = {};
};

const MouthPicture kPictures[] = {
    {"game_throat_1", "game_throat_2", 1100, "mouth_2", true,
     [](game::stage_template::StageGame& g) { return g.items.at("mouth"); }},
    {"game_respiration_1", "game_respiration_2", 600, "mouth_1_sad", false,
     [](game::stage_template::StageGame& g) {
         return static_cast<game::game_respiration_1::Game&>(g).respirator->items.at("resp0");
     }},
    {"game_respiration_3", "scene_lift", 2100, "mouth_smile", true,
     [](game::stage_template::StageGame& g) { return g.items.at("c"); },
     [](stagetest::StageRun& run, game::stage_template::StageGame& g) {
         const auto slot = run.h.centre_of(*g.items.at("icecream1"));
         run.h.drag(slot.x, slot.y, 160, 200);
         run.h.advance(game::game_respiration_3::kToMouthMs + 50);  // puffing, before it flies back
     }},
};

TEST(StageMouth, ThePictureSitsOnThePatientsMouthForEveryPatient) {
    for (const auto& p : kPictures) {
        for (int id = 1; id <= 8; ++id) {
            SCOPED_TRACE(std::string(p.scene) + " patient " + std::to_string(id));
            stagetest::StageRun run;
            run.h.engine().scenes().register_scene(p.next, [] { return std::make_unique<stagetest::Empty>(); });
            game::stage_template::register_scene(p.scene);
            ASSERT_TRUE(run.enter(p.scene, {.patient = game::Patient{.id = id, .body_id = 1}}));
            run.h.advance(p.settle_ms);
            auto& g = *run.scene<game::stage_template::StageScene>(p.scene)->game();
            ASSERT_TRUE(g.patient);
            ASSERT_EQ(g.patient->id, id);
            if (p.bring) p.bring(run, g);
            const auto picture = p.picture(g);
            const auto at = run.h.centre_of(*picture);
            const auto mouth = run.h.centre_of(*g.patient->items.at(p.mouth));
            if (p.centred) {
                EXPECT_LT(std::hypot(at.x - mouth.x, at.y - mouth.y), 2)
                    << "picture at " << at.x << ", " << at.y << "; mouth at " << mouth.x << ", " << mouth.y;
            } else {
                constexpr double kRoom = 20;
                const engine::Bounds b = picture->content_bounds();
                EXPECT_TRUE(mouth.x > b.xMin + kRoom && mouth.x < b.xMax - kRoom && mouth.y > b.yMin + kRoom &&
                            mouth.y < b.yMax - kRoom)
                    << "picture over " << b.xMin << ".." << b.xMax << ", " << b.yMin << ".." << b.yMax
                    << "; mouth at " << mouth.x << ", " << mouth.y;
            }
        }
    }
}

}  // namespace
