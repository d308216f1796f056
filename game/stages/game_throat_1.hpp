#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <optional>

#include "game/stages/ambulance_progress_bar.hpp"
#include "game/stages/stage_template.hpp"

// The throat department's first stage: the patient opens the mouth on a glowing sore spot; the child uncaps a
// swab and rubs its tip over the spot until the swab has taken enough, which fills the bar at the top.
namespace game::game_throat_1 {

inline constexpr double kRub = 0.008;           // what one rub adds to the swab and the bar
inline constexpr double kSpotRadius = 15;       // the tip counts within this distance of the spot's centre
inline constexpr int kOpenDelayMs = 1000;       // until the patient opens the mouth
inline constexpr int kTrembleEndMs = 500;       // the trembling ends this long after the tip left the spot

struct SwabOptions {
    double x = 0, y = 0;
    std::shared_ptr<engine::Group> group;
};

// The capped swab: items shadow, stick, stick_top (the stained cotton), cap and circle (the tip's test point);
// the group "stick" carries the stick, its stain and the test point and tilts with them.
class Swab : public lib_object::BaseObject {
public:
    explicit Swab(engine::Engine& e) : BaseObject(e) {}

    double distance = 0;     // what the swab has taken, 0 to just past 1
    bool completed = false;  // the win has been asked for
    engine::Vec2 finger_pos; // the first touch, from the stick group's origin
    bool tremble = false;    // this swab set the patient trembling
    bool touched = false;    // a finger holds it
    bool follow_pending = false;
    std::optional<int> wipe_channel;  // the wiping sound now playing
    uint64_t wipe_playback = 0;       // the playback on wipe_channel

    std::shared_ptr<engine::Group> stick_group() const;
    engine::DisplayPtr item(const std::string& key) const;
    // Where the cotton tip is, in content units.
    engine::Vec2 tip() const;

    // The cap slides off and the stick tilts into the fingers.
    void open();
    // The stick turns back and is capped again.
    void close();

private:
    void cancel_moves();
};

using SwabPtr = std::shared_ptr<Swab>;

class Game : public stage_template::StageGame {
public:
    SwabPtr stick;
    ambulance_progress_bar::AmbulanceProgressBarPtr prog_bar;

    SwabPtr new_swab_stick(const SwabOptions& params);
    // The sore spot's centre, in content units.
    engine::Vec2 sore_spot() const;

protected:
    void build() override;

private:
    bool on_swab_touch(engine::TouchEvent& ev);
    void rub(engine::TouchEvent& ev);
    void stop_trembling();
    void pulse_glow();
    void stop_wipe();
};

}  // namespace game::game_throat_1
