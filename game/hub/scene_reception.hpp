#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/display/image.hpp"
#include "game/framework/game_scene.hpp"
#include "game/framework/lib_object.hpp"
#include "game/hub/departments.hpp"
#include "game/hub/lib_characters.hpp"
#include "game/hub/weather.hpp"

// The reception, the scene "scene_reception": each visit draws a patient and the department it needs, shows
// that department's picture in a speech bubble and opens the lift when the child taps the matching one of the
// five department buttons. It also shows the cured-patient counter and the coins, and carries the doors, the
// ringing laptop and radio, the seagull, the clouds, the sea and the weather.
namespace game::scene_reception {

inline constexpr double bubble_w = 71, bubble_h = 68;

// The department bag: filled with the id of every department the reception asks for twice (1, 1, 2, 2 ...
// 5, 5) when unset or empty; one entry is drawn at random and taken out.
int select_disease();
// The visit's department. On the first visit since start (`app_reopened`, which it clears) it draws again
// for as long as it draws one the first visit may not ask for; every id drawn is used up.
const departments::Department& draw_disease();
// The visit's patient into `last_patient_id`: a character id from 1 to 8, never the previous one.
int draw_patient();

// The speech bubble of a department: its position is its centre. Made hidden.
class Dialog : public lib_object::BaseObject {
public:
    // True shows it after the delay (ms) with its sound and the press bounce from scale 0.3; false hides it
    // at once. Either way a pending showing is dropped.
    void show(bool flag = false, int delay = 200);

private:
    friend std::shared_ptr<Dialog> new_dialog(int department);
    explicit Dialog(engine::Engine& e) : BaseObject(e) {}
};
// Null for an id without a department.
std::shared_ptr<Dialog> new_dialog(int department);

// Six digits in a frame, centred on its position.
class Counter : public lib_object::BaseObject {
public:
    // A count read from the player's file: not a number counts as 0, whole numbers 0 to 999999.
    void set_value(const nlohmann::json& value);
    // The digits shown, left to right.
    std::string shown() const;

private:
    friend std::shared_ptr<Counter> new_counter();
    explicit Counter(engine::Engine& e) : BaseObject(e) {}
};
std::shared_ptr<Counter> new_counter();

// A patient lying on the reception bed with a doctor standing by. The bed's bottom-left corner is the
// patient's reception bed point, bed_dy units lower; bed and doctor go into the group after the patient,
// who is already in it.
struct Bedside {
    std::shared_ptr<engine::Image> bed;
    std::shared_ptr<lib_characters::Character> doctor;
};
Bedside lay_with_doctor(lib_characters::Character& patient, const std::shared_ptr<engine::Group>& group,
                        int doctor_id, double bed_dy = 0);

// The scene object of one visit.
class SceneReception : public lib_object::BaseObject {
public:
    std::shared_ptr<weather::Weather> weather;

    void back_button_pressed();
    void department_pressed(int id);

private:
    friend std::shared_ptr<SceneReception> new_scene_reception(game::Visit& visit);
    SceneReception(engine::Engine& e, game::Visit& visit) : BaseObject(e), visit_(visit) {}
    void refuse();
    game::Visit& visit_;  // the scene's, which outlives this object
};
// Draws the patient and the department into the visit, which the lift is handed once the child chooses.
std::shared_ptr<SceneReception> new_scene_reception(game::Visit& visit);

void register_scene();

}  // namespace game::scene_reception
