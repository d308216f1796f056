#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/paint.hpp"
#include "engine/core/owner.hpp"
#include "engine/core/timers.hpp"
#include "engine/core/transitions.hpp"
#include "engine/display/display_object.hpp"
#include "engine/media/image_sheet.hpp"
#include "engine/media/sprite.hpp"

namespace engine {
class Engine;
}

namespace game::lib_object {

// Options of a sound that an object plays as its own.
struct SoundOptions {
    int loops = 0;                  // 0 once, -1 until stopped, n extra times
    std::optional<double> volume;   // absent: the catalogue's volume, else 1
    std::function<void()> callback; // when the playback ends (finished or stopped)
};

// The three sound methods of a base object, for anything that plays one sound of its own at a time
// (base objects, and plain records such as the hub's weather). Completions arriving after the owner is
// gone do nothing.
class SoundOwner {
public:
    SoundOwner();
    virtual ~SoundOwner();
    SoundOwner(const SoundOwner&) = delete;
    SoundOwner& operator=(const SoundOwner&) = delete;

    std::optional<int> sound_channel;  // 1..32 while the own sound plays
    bool sound_fading = false;
    bool dont_nil_channel = false;     // the next completion keeps sound_channel once

    void cancel_sound();
    void fade_sound(int time = 1000);  // ms
    // Returns the own channel afterwards (absent when nothing plays).
    std::optional<int> play_sound(const std::string& name, SoundOptions options = {});

protected:
    // Stops the own sound quietly and forgets it.
    void stop_own_sound();
    bool own_sound_playing() const;
    bool own_sound_paused() const;

private:
    uint64_t sound_playback_ = 0;  // the playback that sound_channel stands for
    // What the completions are bound to, made with the first sound (a plain record knows no engine before).
    // It ends with this record only, not with a base object's destroy: the sound destroy stops still reports
    // to the caller's callback.
    std::unique_ptr<engine::Owner> completions_;
};

// Something an owner tears down through its own destroy (nested base objects, the game's widgets).
class Destroyable {
public:
    virtual ~Destroyable() = default;
    virtual void destroy() = 0;
};

struct Options {
    // A clipping container of width x height when true and both sizes are given; a plain group otherwise.
    bool is_container = false;
    std::optional<double> width, height;
};

// What add_image builds an object from; the first of sprite_data, fill, shape that is set decides the kind,
// else a plain image.
struct ImageDescription {
    struct SpriteData {
        engine::SheetData sheet;
        std::vector<engine::SequenceData> sequenceData;
    };
    struct Fill {
        std::string image;
        double grid_x = 1, grid_y = 1;  // how many times the image repeats across the rectangle
        std::optional<double> offset_x, offset_y;
    };
    struct Path {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    };
    std::optional<SpriteData> sprite_data;
    std::string sequence;
    bool no_autoplay = false;
    std::optional<Fill> fill;
    std::string shape;  // "rect" (w, h), "roundedRect" (w, h, r), "circle" (r), "polygon" (x1, y1, x2, y2...)
    std::vector<double> shape_params;
    std::string image;
    double width = 0, height = 0;
    double anchor_x = 0.5, anchor_y = 0.5;
    double x = 0, y = 0, rotation = 0, alpha = 1;
    std::optional<bool> visible;
    std::optional<double> scale, scale_x, scale_y;
    std::optional<engine::BlendMode> blend;
    std::optional<std::vector<double>> tint;  // components 0..255
    std::optional<Path> path;
    bool ignore_pause = false;                // its owner's pause leaves it alone
    std::string filter;                       // fill effect name, e.g. "filter.custom.water_shader"
    nlohmann::json filter_params;             // key -> number, or key -> {inner key -> number}
};

struct AddedImage {
    engine::DisplayPtr object;
    std::shared_ptr<engine::ImageSheet> sheet;  // for a sprite
};

class BaseObject : public engine::Container, public SoundOwner, public Destroyable {
public:
    static std::shared_ptr<BaseObject> make(engine::Engine& e, Options o);
    const char* kind() const override { return clips_ ? "container" : "group"; }
    bool is_container() const { return clips_; }

    nlohmann::json data = nlohmann::json::object();
    std::map<std::string, engine::DisplayPtr> items;
    std::map<std::string, std::shared_ptr<engine::Group>> groups;
    std::map<std::string, std::shared_ptr<engine::Group>> layers;
    std::map<std::string, engine::DisplayPtr> sprites;
    std::map<std::string, engine::TimerHandle> timers;
    std::map<std::string, engine::TransitionHandle> transitions;
    std::map<std::string, int> channels;
    engine::TransitionHandle transition;
    engine::TimerHandle timer;
    std::any params;  // the options the owner's constructor received
    std::function<void(BaseObject&)> on_destroy;
    std::function<void(BaseObject&, bool)> on_pause;
    bool is_paused = false;
    // After destroy the tables are empty for good.
    bool destroyed() const { return destroyed_; }
    // The object's later work: it ends when the object is destroyed, before any of its callbacks could find the
    // object gone, and keeps the object alive while one runs. Handles may still be kept in `timers` and
    // `transitions` by name, for cancelling and pausing one of them.
    engine::Owner owner;

    void cancel_transition(const std::string& name = "");
    void cancel_timer(const std::string& name = "");
    void destroy_item(const std::string& name);
    void destroy() override;
    void pause(bool flag);
    void set_scale(double scale = 1);
    // Null without a name.
    std::shared_ptr<engine::Group> add_layer(const std::string& name);
    std::shared_ptr<engine::Group> add_group(const std::string& name, const std::string& layer = "");
    // Builds one display object from a description; it takes no object of its own.
    static AddedImage add_image(const ImageDescription& d, const std::shared_ptr<engine::Group>& parent = nullptr);

    double get_width() const override;
    double get_height() const override;
    void set_width(double w) override;
    void set_height(double h) override;
    engine::Bounds local_bounds() const override;
    bool hit_self(engine::Vec2 content_point) const override;
    void draw(engine::RenderContext& ctx, const engine::Affine& world, double alpha) const override;

protected:
    explicit BaseObject(engine::Engine& e);
    engine::Engine& engine_;

private:
    bool clips_ = false;
    bool destroyed_ = false;
};

using BaseObjectPtr = std::shared_ptr<BaseObject>;

std::shared_ptr<BaseObject> new_object(Options options = {});

// What a base object keeps about a display object that is not one (and about itself under names other than its
// own `transition` and `timer`): handles by name, the sound it plays as its own, and whether pause leaves it alone.
struct PieceRecord {
    std::map<std::string, engine::TransitionHandle> transitions;
    std::map<std::string, engine::TimerHandle> timers;
    std::optional<int> sound_channel;
    bool ignore_pause = false;
    std::unique_ptr<engine::Owner> owner;  // made on first use, by owner_of
};
// The object's record in this run, made on first use.
PieceRecord& piece(const engine::DisplayObject& o);
// Null when the object has none (or no run is up).
PieceRecord* find_piece(const engine::DisplayObject& o);

// The owner of the later work done to any display object: a base object's own, or one its piece record keeps for a
// plain object, which goes with the object. Needs a run.
engine::Owner& owner_of(engine::DisplayObject& o);

// Handles kept on any display object under a name: a base object's own `transition` and `timer`, or its piece
// record for every other name and for plain objects. Cancelling clears the slot.
engine::TransitionHandle transition_of(engine::DisplayObject& o, const std::string& name = "transition");
void keep_transition(engine::DisplayObject& o, const std::string& name, engine::TransitionHandle h);
void cancel_transition_of(engine::DisplayObject& o, const std::string& name = "transition");
engine::TimerHandle timer_of(engine::DisplayObject& o, const std::string& name = "timer");
void keep_timer(engine::DisplayObject& o, const std::string& name, engine::TimerHandle h);
void cancel_timer_of(engine::DisplayObject& o, const std::string& name = "timer");

}  // namespace game::lib_object
