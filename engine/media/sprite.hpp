#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/media/image_sheet.hpp"

namespace engine {

class Engine;
class Sprite;
class SpriteSystem;

// What sprites share with their system; it dies with the system, so a sprite outliving its run stays inert.
struct SpriteRegistry {
    Engine* engine = nullptr;
    std::vector<std::weak_ptr<Sprite>> sprites;
};

// One animation of a sprite. Frame numbers are the sheet's (from 1), in playing order, repeats allowed;
// without `frames`, `count` consecutive frames from `start` (from 1).
struct SequenceData {
    std::string name;
    std::vector<int> frames;
    int start = 0, count = 0;
    double time = 0;       // ms for one pass through the frames; 0 gives each frame 1/30 s
    int loopCount = 0;     // passes before it stops; 0 plays for ever
    std::string loopDirection = "forward";  // or "bounce": there and back is one pass of twice the frames
    std::shared_ptr<ImageSheet> sheet;      // the sprite's sheet when empty
};

// An animated picture from image sheets. It starts stopped on frame 1 of its first sequence. Its listeners of
// "sprite" hear, with "phase", "sequence" and "frame": "began" (on the first frame after play), "next" (the frame
// changed), "loop" (a pass ended and the next one began on frame 1) and "ended" (the last pass of a finite
// sequence ended; the sprite stays on its last frame). At most one of next, loop and ended a frame.
class Sprite : public DisplayObject {
public:
    static std::shared_ptr<Sprite> make(Engine& engine, std::shared_ptr<ImageSheet> sheet,
                                        std::vector<SequenceData> sequences);
    const char* kind() const override { return "sprite"; }

    // Plays from the shown frame; after the end of a finite sequence, from its start again.
    void play();
    void pause();
    // Stops on frame 1 of the named sequence; false (and nothing changes) for an unknown name.
    bool setSequence(const std::string& name);
    // Shows frame n (from 1) of the current sequence, keeping play or pause; false when out of range.
    bool setFrame(int n);

    int frame() const;  // from 1, position in the current sequence
    const std::string& sequence() const;
    bool isPlaying() const { return playing_; }
    int numFrames() const;
    // The frame of the sheet that is shown (from 1), and its sheet.
    int sheet_frame() const;
    const std::shared_ptr<ImageSheet>& sheet() const;

    double timeScale = 1;  // speed of play; 2 plays twice as fast

    double get_width() const override;
    double get_height() const override;
    void set_width(double) override {}
    void set_height(double) override {}
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;

protected:
    Sprite() = default;

private:
    friend class SpriteSystem;
    struct Sequence {
        std::string name;
        std::vector<int> frames;  // sheet frame numbers
        std::vector<int> steps;   // per step of a pass, an index into frames
        double step_ms = 0;
        int loops = 0;
        std::shared_ptr<ImageSheet> sheet;
    };
    // Advances to the engine time now_ms; listeners run through engine.guard.
    void advance(Engine& engine, int64_t now_ms);
    void emit(Engine& engine, const char* phase);
    void restart_pass();

    std::shared_ptr<ImageSheet> default_sheet_;
    std::vector<Sequence> sequences_;
    size_t current_ = 0;
    size_t step_ = 0;
    double elapsed_ = 0;     // ms into the current pass
    int loops_done_ = 0;
    bool playing_ = false;
    bool finished_ = false;  // a finite sequence has played all its passes
    bool began_pending_ = false;
    int64_t last_ms_ = -1;   // engine time of play or of the last advance
    uint64_t changes_ = 0;   // bumped by every call from outside, so a listener's change wins
    bool registered_ = false;
    std::weak_ptr<SpriteRegistry> registry_;
};

// Advances every live sprite once a frame, at the engine's sprite stage. Holds sprites weakly; a sprite that has
// left the display is dropped until it plays again.
class SpriteSystem {
public:
    explicit SpriteSystem(Engine& engine);
    ~SpriteSystem();
    SpriteSystem(const SpriteSystem&) = delete;
    SpriteSystem& operator=(const SpriteSystem&) = delete;

    void add(const std::shared_ptr<Sprite>& sprite);
    size_t size() const { return registry_->sprites.size(); }

private:
    void step();
    Engine& engine_;
    uint64_t hook_ = 0;
    std::shared_ptr<SpriteRegistry> registry_;
};

}  // namespace engine
