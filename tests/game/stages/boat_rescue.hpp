#pragma once

// The boat rescue's times and distances as its three stages are described, written out here so that a
// number changed in the stages' code fails their tests instead of moving the tests along with it.
namespace boattest {

// The boat run.
struct Run {
    int start_delay_ms = 2000;  // the sea stands still until then
    double bar_step = 0.001;    // the distance bar's growth a frame
    double push_back = 50;      // units the island or the beach throws the boat
    int push_ms = 600;
    double end_beach_lift = 500;  // the end beach is placed this far above its drawn place
    int dock_ms = 2000;
};

// The heart sensor and the chest pushes.
struct Heart {
    int glide_ms = 400;                 // the sensor let go glides onto the chest
    int sound_delay_ms = 200;           // from the fifth push to the heartbeat loop
    int spit_ms = 750;                  // the spit's sequence; the patient wakes when it ends
    int smile_ms = 700;                 // from waking to the smile
    int dim_ms = 1700, show_ms = 1950;  // the board, from the fifth push
};

// Gifts from the shelf.
struct Gifts {
    int flight_ms = 500 + 200 + 200 + 500;  // into the backpack, bobbing, shrinking away
    int smile_ms = 1000;
};

inline constexpr Run kRun;
inline constexpr Heart kHeart;
inline constexpr Gifts kGifts;

}  // namespace boattest
