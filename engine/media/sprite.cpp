/*
 * Plays named frame sequences from image sheets. Sprite::make resolves each sequence to valid
 * sheet frames plus a list of steps, and registers the sprite with SpriteSystem, whose stage hook
 * calls advance on the sprites that have not been removed. advance turns elapsed time into a step
 * and emits began, next, loop or ended; draw shows the frame of the current step. Listeners may
 * change the sprite during an event, so advance updates its state before emitting and, after
 * began, checks changes_ before going on.
 */
#include "engine/media/sprite.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/util/printable.hpp"

namespace engine {

namespace {
constexpr double kDefaultStepMs = 1000.0 / 30;
}

std::shared_ptr<Sprite> Sprite::make(Engine& engine, std::shared_ptr<ImageSheet> sheet,
                                     std::vector<SequenceData> sequences) {
    auto sp = std::shared_ptr<Sprite>(new Sprite());
    sp->default_sheet_ = sheet;
    for (auto& d : sequences) {
        Sequence s;
        s.name = d.name;
        s.sheet = d.sheet ? d.sheet : sheet;
        int count = s.sheet ? s.sheet->frame_count() : 0;
        std::vector<int> wanted = d.frames;
        if (wanted.empty())
            for (int i = 0; i < d.count; ++i) wanted.push_back(std::max(1, d.start) + i);
        int dropped = 0;
        for (int f : wanted) {
            if (f >= 1 && f <= count) s.frames.push_back(f);
            else ++dropped;
        }
        if (dropped)
            std::fprintf(stderr, "sprite: sequence \"%s\" names %d frame(s) its sheet lacks\n",
                         printable(d.name).c_str(), dropped);
        if (s.frames.empty()) {
            std::fprintf(stderr, "sprite: sequence \"%s\" has no frames, left out\n", printable(d.name).c_str());
            continue;
        }
        int n = static_cast<int>(s.frames.size());
        for (int i = 0; i < n; ++i) s.steps.push_back(i);
        // Steps index s.frames. Four frames bounce as 0 1 2 3 2 1: the ends are not doubled, since
        // the next pass opens with 0.
        if (d.loopDirection == "bounce")
            for (int i = n - 2; i >= 1; --i) s.steps.push_back(i);
        // time covers the forward frames, so a bounce pass lasts longer: 4 frames in 400 ms make
        // 100 ms steps and a pass of 600 ms.
        s.step_ms = d.time > 0 ? d.time / n : kDefaultStepMs;
        s.loops = std::max(0, d.loopCount);
        sp->sequences_.push_back(std::move(s));
    }
    if (sp->sequences_.empty()) std::fprintf(stderr, "sprite: no playable sequence, nothing to show\n");
    engine.service<SpriteSystem>().add(sp);
    return sp;
}

void Sprite::restart_pass() {
    step_ = 0;
    elapsed_ = 0;
    loops_done_ = 0;
    finished_ = false;
}

void Sprite::play() {
    ++changes_;
    auto reg = registry_.lock();
    // A sprite that left the display was dropped by the system; playing it again brings it back.
    if (reg && !registered_) {
        reg->sprites.push_back(std::static_pointer_cast<Sprite>(shared_from_this()));
        registered_ = true;
    }
    if (playing_ || sequences_.empty()) return;
    // A paused sprite goes on from where it stopped; a finished one starts over.
    if (finished_) restart_pass();
    playing_ = true;
    began_pending_ = true;
    // The clock restarts here so the time spent stopped is not played; -1 makes the next advance
    // count 0 ms.
    last_ms_ = reg ? reg->engine->now() : -1;
}

void Sprite::pause() {
    ++changes_;
    playing_ = false;
    began_pending_ = false;
}

bool Sprite::setSequence(const std::string& name) {
    auto it = std::find_if(sequences_.begin(), sequences_.end(), [&](const Sequence& s) { return s.name == name; });
    if (it == sequences_.end()) {
        std::fprintf(stderr, "sprite: no sequence \"%s\"\n", printable(name).c_str());
        return false;
    }
    ++changes_;
    current_ = static_cast<size_t>(it - sequences_.begin());
    restart_pass();
    playing_ = false;
    began_pending_ = false;
    return true;
}

bool Sprite::setFrame(int n) {
    if (sequences_.empty() || n < 1 || n > numFrames()) {
        std::fprintf(stderr, "sprite: no frame %d in sequence \"%s\"\n", n, printable(sequence()).c_str());
        return false;
    }
    ++changes_;
    const Sequence& s = sequences_[current_];
    step_ = static_cast<size_t>(n - 1);  // the forward half of a bounce holds every frame in order
    // elapsed_ must agree with step_, or the next advance would jump back: frame 3 at 100 ms a
    // step means step 2 and 200 ms.
    elapsed_ = static_cast<double>(step_) * s.step_ms;
    finished_ = false;
    return true;
}

int Sprite::frame() const { return sequences_.empty() ? 0 : sequences_[current_].steps[step_] + 1; }

const std::string& Sprite::sequence() const {
    static const std::string none;
    return sequences_.empty() ? none : sequences_[current_].name;
}

int Sprite::numFrames() const { return sequences_.empty() ? 0 : static_cast<int>(sequences_[current_].frames.size()); }

// frame() counts within the sequence and this counts on the sheet: with frames 5, 6, 7 at step 1
// they return 2 and 6.
int Sprite::sheet_frame() const {
    if (sequences_.empty()) return 0;
    const Sequence& s = sequences_[current_];
    return s.frames[static_cast<size_t>(s.steps[step_])];
}

const std::shared_ptr<ImageSheet>& Sprite::sheet() const {
    return sequences_.empty() ? default_sheet_ : sequences_[current_].sheet;
}

double Sprite::get_width() const { return sheet() ? sheet()->frame_size(sheet_frame()).x : 0; }
double Sprite::get_height() const { return sheet() ? sheet()->frame_size(sheet_frame()).y : 0; }

void Sprite::draw(RenderContext& ctx, const Affine& world, double a) const {
    if (sequences_.empty()) return;
    // sheet() is not null here: a sequence without a sheet loses all its frames in make and is
    // left out.
    sheet()->draw_frame(ctx, sheet_frame(), world, local_bounds(), {tint.r, tint.g, tint.b, tint.a * a}, blendMode);
}

void Sprite::emit(Engine& engine, const char* phase) {
    if (!has_listener("sprite")) return;
    Event ev{"sprite", {{"phase", phase}, {"sequence", sequence()}, {"frame", frame()}}};
    engine.guard([&] { dispatch(ev); });
}

void Sprite::advance(Engine& engine, int64_t now) {
    int64_t dt = last_ms_ < 0 ? 0 : std::max<int64_t>(0, now - last_ms_);
    last_ms_ = now;
    if (!playing_ || sequences_.empty()) return;
    if (began_pending_) {
        began_pending_ = false;
        uint64_t before = changes_;
        emit(engine, "began");
        // The listener paused, replayed or switched the sprite, so the rest of this advance would
        // act on outdated state.
        if (changes_ != before) return;
    }
    const Sequence& s = sequences_[current_];
    elapsed_ += static_cast<double>(dt) * std::max(0.0, timeScale);
    double pass = s.step_ms * static_cast<double>(s.steps.size());
    if (elapsed_ >= pass) {
        // A long gap may hold several passes, yet sends one event. With a pass of 600 ms and 1300
        // ms elapsed, 2 passes are counted, 100 ms remain, and the step is 1 at 100 ms each.
        double passes = std::floor(elapsed_ / pass);
        if (s.loops > 0 && static_cast<double>(loops_done_) + passes >= s.loops) {
            loops_done_ = s.loops;
            step_ = s.steps.size() - 1;
            elapsed_ = pass;
            playing_ = false;
            finished_ = true;
            emit(engine, "ended");
            return;
        }
        // Below the limit the count fits an int; endless sequences are not counted, so they cannot
        // overflow it.
        if (s.loops > 0) loops_done_ += static_cast<int>(passes);
        elapsed_ = std::fmod(elapsed_, pass);
        step_ = std::min(s.steps.size() - 1, static_cast<size_t>(elapsed_ / s.step_ms));
        emit(engine, "loop");
        return;
    }
    size_t next = std::min(s.steps.size() - 1, static_cast<size_t>(elapsed_ / s.step_ms));
    if (next != step_) {
        step_ = next;
        emit(engine, "next");
    }
}

// ---- SpriteSystem

SpriteSystem::SpriteSystem(Engine& engine)
    : engine_(engine), registry_(std::make_shared<SpriteRegistry>()) {
    // Sprites refer to the registry weakly, so one that outlives this system finds it gone in
    // play() and does not touch the engine.
    registry_->engine = &engine;
    hook_ = engine_.add_stage_hook(Engine::Stage::Sprites, [this] { step(); });
}

SpriteSystem::~SpriteSystem() { engine_.remove_stage_hook(hook_); }

void SpriteSystem::add(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || sprite->registered_) return;
    registry_->sprites.push_back(sprite);
    sprite->registered_ = true;
    sprite->registry_ = registry_;
}

void SpriteSystem::step() {
    int64_t now = engine_.now();
    auto& list = registry_->sprites;
    // Sprites made or played again by listeners join at the end and move from the next frame on.
    size_t n = list.size();
    // Indexing, not iterators, because a listener's push may reallocate the list; sp keeps the
    // sprite alive while its listeners run.
    for (size_t i = 0; i < n; ++i) {
        auto sp = list[i].lock();
        if (!sp) continue;
        if (sp->removed()) {
            sp->registered_ = false;
            list[i].reset();
            continue;
        }
        sp->advance(engine_, now);
    }
    // Erasing waits until the loop is over so the indices stay valid; entries reset above go
    // together with sprites that died.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
}

}  // namespace engine
