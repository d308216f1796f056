#pragma once
#include <string_view>
#include <vector>

#include "engine/scene/scene_manager.hpp"

// Stand-ins for the department stages until each stage exists: a screen with the stage's name, a back and a
// next button that lead where the stage's own would. A stage that lands takes its row out of the table.
namespace stage_standins {

struct Row {
    std::string_view scene;
    std::string_view next;       // where the next button leads
    bool back_to_reception = false;  // back returns straight to the reception and leaves back_pressed alone
    bool own_patient = false;        // makes up its own patient_data when built
};

const std::vector<Row>& rows();

// Registers every row whose scene has no factory yet, so a real stage registered first keeps its name.
void register_scenes(engine::SceneManager& scenes);

}  // namespace stage_standins
