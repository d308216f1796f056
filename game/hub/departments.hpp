#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The hospital's departments, in one table: the reception asks for them, the lift opens their first stage,
// the stages name their board and pictures by them and each stage leads to the next of its chain.
namespace game::departments {

// Where the department's icon sits in the reception's speech bubble, units from the bubble's centre.
struct BubblePlace {
    double x = 0, y = 0;
};

struct Department {
    int id;                                  // the reception's bag and the board's icons count by it
    std::string_view name;                   // names its board, its reception button and its bubble icon
    std::string_view image_folder;           // its stages' pictures, e.g. "images/1_respiration/"
    std::array<std::string_view, 3> stages;  // the chain of stage scenes; the last one leads to the lift
    std::optional<BubblePlace> bubble;       // absent: the reception never asks for it
    bool on_first_visit = true;              // whether the first visit after start may ask for it

    std::string_view first_stage() const { return stages.front(); }
    std::string button() const { return "button_" + std::string(name); }
};

inline constexpr int kBoatRescue = 6;  // reached from the reception's ringing laptop, not asked for

// Every department, the reception's first, in id order.
std::span<const Department> all();
// The ones the reception asks for, in id order.
std::span<const Department> reception();
// Null for an id without a department.
const Department* find(int id);
// The department whose chain holds the scene; null for any other scene.
const Department* of_stage(std::string_view scene);

}  // namespace game::departments
