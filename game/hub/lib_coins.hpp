#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/display_object.hpp"
#include "engine/display/text.hpp"
#include "game/framework/lib_object.hpp"

// The player's coins, kept in memory and in "coins.dat" ({"coins": n}), and the coin counter: a tab at the
// left edge with a star icon and the number, which receives the flying star of a cured patient.
namespace game::lib_coins {

inline constexpr const char* kFilename = "coins.dat";
inline constexpr int kMaxCoins = 999999;
inline constexpr int kStartingCoins = 10;
// The module's own switch for its debug lines; off, so they never print in the game.
inline constexpr bool kDebug = false;

// A count read from a player's file: a whole number 0..kMaxCoins; anything that is not a number is 0.
int clamp_count(const nlohmann::json& value);

// "coins.dat" when it exists (0 when it holds no readable count), else kStartingCoins, written at once.
int _load_coins();
// A failed write is not reported; the count in memory keeps its value.
void _save_coins();
int get_coins();
// Absent counts as 0. Saves.
int set_coins(std::optional<double> count = std::nullopt);
// Adds, clamps to 0..kMaxCoins and saves.
int give_coins(int count = 1);
// Loads the coins; on a device (not the simulator) the amount text sits 2 (Android) or 4 units lower.
void init();

struct CoinsOptions {
    double x = 0, y = 0;
    bool update_effect_on_create = false;  // bounce at the first update
    bool update_effect = false;            // bounce when the count changes
};

struct AddCoinsOptions {
    bool animation = false;  // the flying star
    std::optional<double> x, y;  // where the star appears, content units; default the content centre
    std::shared_ptr<engine::Group> group;  // receives the star and its trail; none: the stage
    int collect_time = 500;  // ms of the flight
};

class CoinsDisplay : public lib_object::BaseObject {
public:
    // The options it was built with, kept in `params`.
    CoinsOptions options() const;
    double start_x = 0, start_y = 0;
    bool is_hidden = false;
    // The star icon's centre in content units at the last update; flying stars land there.
    double collect_x = 0, collect_y = 0;

    void update(bool effect);
    void update_effect();
    // Returns how long the animation takes in ms (0 without one). With the animation, the coins of a star
    // still flying are added at once and that star goes.
    int add_coins(int count = 1, AddCoinsOptions options = {});
    void show(bool visible = true);

    // Coins of the star in flight (from its appearance to its landing), if one flies.
    std::optional<int> flying() const { return flying_; }

private:
    friend std::shared_ptr<CoinsDisplay> new_coins_display(CoinsOptions options);
    explicit CoinsDisplay(engine::Engine& e) : BaseObject(e) {}
    void setup_star_trail();
    void fly_star(uint64_t flight, const engine::DisplayPtr& star, int count, int collect_time,
                  std::shared_ptr<engine::Group> group);
    void land_star(uint64_t flight, int count);
    // Adds the coins of a star still flying and takes the star away.
    void flush_flight();

    std::optional<int> flying_;
    uint64_t flight_ = 0;  // bumped by every star, so a late completion of an older one does nothing
};

using CoinsDisplayPtr = std::shared_ptr<CoinsDisplay>;

// Built with its images from "images/interface/"; re-reads "coins.dat" first.
CoinsDisplayPtr new_coins_display(CoinsOptions options = {});

}  // namespace game::lib_coins
