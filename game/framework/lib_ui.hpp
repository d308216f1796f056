#pragma once
#include <functional>
#include <memory>

#include "engine/display/display_object.hpp"
#include "game/framework/lib_object.hpp"

// A circular next button from two images, with the game's press feedback and a callback.
namespace game::lib_ui {

struct NextButtonParams {
    std::function<void()> callback;  // after a completed press
    double x = 0, y = 0;
    std::shared_ptr<engine::Group> group;  // receives the button when given
};

// `btn2` ("button_next_12.png") over `btn` ("button_next_11.png"), both 57 square in "images/ui/": `btn2`
// is the resting look, and hiding it shows `btn`, the pressed look. The button holds the touch until its
// release bounce has ended, about 290 ms after the release.
class NextButton : public lib_object::BaseObject {
public:
    engine::DisplayPtr btn, btn2;
    std::function<void()> callback;
    bool inCircle = false;  // the finger is on the button
    bool isFocus = false;   // the button holds the touch
    // `params` holds the NextButtonParams it was made with, less the group.

private:
    friend std::shared_ptr<NextButton> new_next_button(NextButtonParams params);
    explicit NextButton(engine::Engine& e) : BaseObject(e) {}
    bool on_touch(engine::TouchEvent& ev);
    void release_focus();
};

using NextButtonPtr = std::shared_ptr<NextButton>;

NextButtonPtr new_next_button(NextButtonParams params = {});

}  // namespace game::lib_ui
