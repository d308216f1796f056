#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/display_object.hpp"
#include "game/framework/lib_object.hpp"

// The day or night of the reception and the lift, and the weather particle effects. Kept between the two
// scenes in the run-time record `current_weather` ({"night", "rain", "wind"}).
namespace game::weather {

struct WeatherOptions {
    // The scene object: its layer "back" takes the night shade, kept as its item "night_darkness".
    std::weak_ptr<lib_object::BaseObject> scene;
    std::string background = "background_1";  // the scene's main background item; the shade is centred on it
    size_t shade_index = 6;                    // the shade's place in "back", 0 being the bottom
    std::string debug_tag = "SCENE RECEPTION"; // lines "TAG(seconds): text"
};

// 29 in 100: a whole number from 1 to 100 below 30.
bool draw_night();

class Weather : public lib_object::SoundOwner, public lib_object::Destroyable {
public:
    bool is_night = false, is_raining = false, is_windy = false;

    // A new draw: night on 29 in 100 while all three flags are false (always, for a new weather); no rain, no wind.
    void change();
    // `night` when given; else, with `random` set, a new draw; else day. Rain and wind always end off.
    // A record that is not an object counts as empty.
    void set(const nlohmann::json& record);
    // {"night", "rain", "wind"} from the flags, for `current_weather`.
    nlohmann::json record() const;
    void destroy() override;

private:
    friend std::shared_ptr<Weather> new_weather(WeatherOptions options);
    explicit Weather(WeatherOptions o) : options_(std::move(o)) {}
    void say(const std::string& text) const;
    void show_night(bool on);

    WeatherOptions options_;
    bool destroyed_ = false;
};

using WeatherPtr = std::shared_ptr<Weather>;

// All flags false; nothing shown until change or set.
WeatherPtr new_weather(WeatherOptions options);

// The rain and leaf particle types and the emitters "ML_E_RAIN" and "ML_E_LEAVES", put into the scene's
// weather group; defined anew on every build, after the scene has cleaned up the particle package.
void init_particles(const std::shared_ptr<engine::Group>& weather_group);

}  // namespace game::weather
