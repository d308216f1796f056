/*
 * Ties transitions, timers and sounds to display objects, so that destroying or pausing an owner
 * reaches work its parts still have running. A base object keeps its main handles in its own
 * members; for plain objects they live in a per-run table of piece records, and the free functions
 * choose between the two. Sounds are tracked by channel together with a playback id, since a
 * channel can pass to another sound. Destroy ends the owner's bound work first, then the sound and
 * handles, then items, groups and layers. Pause walks the same tables and leaves the objects in
 * place.
 */
#include "game/framework/lib_object.hpp"

#include <utility>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/util/number_text.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/piece_table.hpp"
#include "game/framework/sounds.hpp"
#include "game/framework/utils.hpp"

namespace game::lib_object {

namespace {

constexpr const char* kTag = "OBJECT";

void say(const std::string& text) { game::debug(kTag, text); }

engine::Engine* engine_or_null() { return game::has_globals() ? &game::G().engine : nullptr; }

bool session_sound_on() { return game::has_globals() && game::G().session.sound.value_or(true); }

// Per run, as the handles in it are.
struct Pieces {
    explicit Pieces(engine::Engine&) {}
    PieceTable<PieceRecord> table;
};

bool ignores_pause(const engine::DisplayObject& o) {
    const auto* p = find_piece(o);
    return p && p->ignore_pause;
}

// A plain object's own sound channel.
void stop_piece_sound(const engine::DisplayObject& o) {
    auto* p = find_piece(o);
    if (!p || !p->sound_channel) return;
    if (auto* e = engine_or_null(); e && *p->sound_channel > 0) e->audio().stop(*p->sound_channel);
    p->sound_channel.reset();
}

void pause_handles(engine::DisplayObject& o, bool flag) {
    auto* e = engine_or_null();
    if (!e) return;
    // Only the default names are covered, so a handle kept as "bounce" on the same object is not
    // touched here.
    if (auto t = transition_of(o)) flag ? e->transitions().pause(t) : e->transitions().resume(t);
    if (auto t = timer_of(o)) flag ? e->timers().pause(t) : e->timers().resume(t);
}

// What destroy does to each of its groups and layers.
void tear_down_plain(engine::DisplayObject& o) {
    cancel_transition_of(o);
    cancel_timer_of(o);
    stop_piece_sound(o);
    o.mask.reset();
    o.remove_self();
}

}  // namespace

// ---- handles by name

PieceRecord& piece(const engine::DisplayObject& o) {
    // Without a run there is nothing a handle could stand for; the record is then a scratch one.
    static PieceRecord none;
    auto* e = engine_or_null();
    // The scratch record is emptied on each call, so what one caller wrote does not show up for
    // the next; a reference to it must not be kept.
    if (!e) return none = {};
    return e->service<Pieces>().table.of(o);
}

PieceRecord* find_piece(const engine::DisplayObject& o) {
    auto* e = engine_or_null();
    return e ? e->service<Pieces>().table.find(o) : nullptr;
}

engine::Owner& owner_of(engine::DisplayObject& o) {
    if (auto* b = dynamic_cast<BaseObject*>(&o)) return b->owner;
    PieceRecord& p = piece(o);
    if (!p.owner) {
        p.owner = std::make_unique<engine::Owner>(game::G().engine);
        // The record holds the owner, so a strong pointer here would keep the object alive through
        // its own record. Locking the weak one yields a strong pointer for the moment, or null
        // once the object has gone.
        p.owner->hold_with([w = o.weak_from_this()] { return std::shared_ptr<const void>(w.lock()); });
    }
    return *p.owner;
}

engine::TransitionHandle transition_of(engine::DisplayObject& o, const std::string& name) {
    // Other names on a base object go to its piece record, not to its `transitions` map: a handle
    // kept here as "bounce" is not found by cancel_transition("bounce"), nor the reverse.
    if (name == "transition")
        if (auto* b = dynamic_cast<BaseObject*>(&o)) return b->transition;
    const auto* p = find_piece(o);
    if (!p) return {};
    auto it = p->transitions.find(name);
    return it == p->transitions.end() ? engine::TransitionHandle{} : it->second;
}

void keep_transition(engine::DisplayObject& o, const std::string& name, engine::TransitionHandle h) {
    if (name == "transition")
        if (auto* b = dynamic_cast<BaseObject*>(&o)) {
            b->transition = h;
            return;
        }
    // An empty handle means clear. That path uses find_piece, because piece() would create a
    // record just to erase nothing from it.
    if (h) {
        piece(o).transitions[name] = h;
    } else if (auto* p = find_piece(o)) {
        p->transitions.erase(name);
    }
}

void cancel_transition_of(engine::DisplayObject& o, const std::string& name) {
    auto h = transition_of(o, name);
    if (!h) return;
    if (auto* e = engine_or_null()) e->transitions().cancel(h);
    keep_transition(o, name, {});
}

engine::TimerHandle timer_of(engine::DisplayObject& o, const std::string& name) {
    if (name == "timer")
        if (auto* b = dynamic_cast<BaseObject*>(&o)) return b->timer;
    const auto* p = find_piece(o);
    if (!p) return {};
    auto it = p->timers.find(name);
    return it == p->timers.end() ? engine::TimerHandle{} : it->second;
}

void keep_timer(engine::DisplayObject& o, const std::string& name, engine::TimerHandle h) {
    if (name == "timer")
        if (auto* b = dynamic_cast<BaseObject*>(&o)) {
            b->timer = h;
            return;
        }
    if (h) {
        piece(o).timers[name] = h;
    } else if (auto* p = find_piece(o)) {
        p->timers.erase(name);
    }
}

void cancel_timer_of(engine::DisplayObject& o, const std::string& name) {
    auto h = timer_of(o, name);
    if (!h) return;
    if (auto* e = engine_or_null()) e->timers().cancel(h);
    keep_timer(o, name, {});
}

// ---- SoundOwner

SoundOwner::SoundOwner() = default;
SoundOwner::~SoundOwner() = default;

bool SoundOwner::own_sound_playing() const {
    auto* e = engine_or_null();
    // The channel number alone proves nothing, as another sound may hold it by now; the playback
    // id must match too. Zero stands for no playback.
    return e && sound_channel && sound_playback_ && e->audio().playback_on(*sound_channel) == sound_playback_ &&
           e->audio().is_playing(*sound_channel);
}

bool SoundOwner::own_sound_paused() const {
    auto* e = engine_or_null();
    return e && sound_channel && sound_playback_ && e->audio().playback_on(*sound_channel) == sound_playback_ &&
           e->audio().is_paused(*sound_channel);
}

// Only the own playback is stopped: the channel may have gone to another sound since.
void SoundOwner::stop_own_sound() {
    if (!sound_channel) return;
    auto* e = engine_or_null();
    if (e && sound_playback_ && e->audio().playback_on(*sound_channel) == sound_playback_) e->audio().stop(*sound_channel);
    // Forgetting the pair makes a completion that arrives later miss the `holds` test in
    // play_sound, so it cannot wipe a sound started in between.
    sound_channel.reset();
    sound_playback_ = 0;
}

void SoundOwner::cancel_sound() {
    if (!sound_channel || *sound_channel <= 0) return;
    say("stop sound on channel " + std::to_string(*sound_channel));
    stop_own_sound();
    // A completion of the own playback that ran during the stop has already cleared sound_fading.
    // If the mark is still up, the next completion is told to leave sound_channel alone, once.
    if (sound_fading) dont_nil_channel = true;
}

void SoundOwner::fade_sound(int time) {
    if (!sound_channel) return;
    say("fade sound on channel " + std::to_string(*sound_channel));
    auto* e = engine_or_null();
    if (e && sound_playback_ && e->audio().playback_on(*sound_channel) == sound_playback_)
        e->audio().fade_out(*sound_channel, time);
    sound_fading = true;
}

std::optional<int> SoundOwner::play_sound(const std::string& name, SoundOptions options) {
    // The early returns before the channel search leave the sound already held untouched, so the
    // returned channel can belong to an earlier play.
    if (!session_sound_on()) return sound_channel;
    auto& g = game::G();
    sounds::Sounds* service = g.sounds.get();
    if (!service) return sound_channel;
    if (!service->sounds.count(name)) service->load_sound(name);
    auto loaded = service->sounds.find(name);
    if (loaded == service->sounds.end()) return sound_channel;

    double volume = 1;
    if (options.volume) {
        volume = *options.volume;
    } else if (auto def = service->sounds_def.find(name); def != service->sounds_def.end()) {
        volume = def->second.volume;
    }

    auto& audio = g.engine.audio();
    const int channel = audio.free_channel();
    const std::string tail =
        name + " on channel " + std::to_string(channel) + " at volume " + engine::number_text(volume);
    if (channel == 0) {
        say("COULDNT play sound " + tail);
        sound_channel.reset();
        sound_playback_ = 0;
        return sound_channel;
    }
    audio.set_volume(channel, volume);
    // The lambda below captures a raw `this`. Binding it to this owner, which is destroyed with
    // the record, keeps a late completion from reaching a dead object.
    if (!completions_) completions_ = std::make_unique<engine::Owner>(g.engine);
    auto callback = std::move(options.callback);
    auto result = audio.play(loaded->second,
                             {.channel = channel,
                              .loops = options.loops,
                              .on_complete = completions_->bind([this, callback](const engine::AudioCompletion& c) {
                                  say("playback finished on channel " + std::to_string(c.channel));
                                  // Starting a new sound does not stop the previous one, it only
                                  // moves the slot. With playback 7 replaced by 8, the end of 7
                                  // finds 8 in sound_playback_, so it leaves the channel and the
                                  // fading mark alone, yet its callback still runs.
                                  const bool holds = sound_channel && sound_playback_ == c.playback;
                                  if (holds) sound_fading = false;
                                  if (dont_nil_channel) {
                                      dont_nil_channel = false;
                                  } else if (holds) {
                                      sound_channel.reset();
                                      sound_playback_ = 0;
                                  }
                                  // Runs last: a callback that plays the next sound finds the
                                  // finished one already forgotten, and nothing here overwrites
                                  // its new channel.
                                  if (callback) callback();
                              })});
    if (!result) {
        say("COULDNT play sound " + tail);
        sound_channel.reset();
        sound_playback_ = 0;
        return sound_channel;
    }
    sound_channel = result.channel;
    sound_playback_ = result.playback;
    say("play sound " + tail);
    return sound_channel;
}

// ---- BaseObject

BaseObject::BaseObject(engine::Engine& e) : owner(e), engine_(e) {
    owner.hold(*this);
}

std::shared_ptr<BaseObject> BaseObject::make(engine::Engine& e, Options o) {
    auto obj = std::shared_ptr<BaseObject>(new BaseObject(e));
    if (o.is_container && o.width && o.height) {
        obj->clips_ = true;
        obj->width_ = *o.width;
        obj->height_ = *o.height;
    }
    return obj;
}

std::shared_ptr<BaseObject> new_object(Options options) { return BaseObject::make(game::G().engine, options); }

// A base object is a clipping container only when asked to be, and a plain group otherwise.
// NOLINTBEGIN(bugprone-parent-virtual-call)
double BaseObject::get_width() const { return clips_ ? Container::get_width() : Group::get_width(); }
double BaseObject::get_height() const { return clips_ ? Container::get_height() : Group::get_height(); }
// Without clipping a size cannot be imposed: the call is ignored and the width stays what
// Group::get_width reports.
void BaseObject::set_width(double w) {
    if (clips_) Container::set_width(w);
}
void BaseObject::set_height(double h) {
    if (clips_) Container::set_height(h);
}
engine::Bounds BaseObject::local_bounds() const { return clips_ ? Container::local_bounds() : Group::local_bounds(); }
bool BaseObject::hit_self(engine::Vec2 p) const { return clips_ && Container::hit_self(p); }
void BaseObject::draw(engine::RenderContext& ctx, const engine::Affine& world, double alpha) const {
    if (clips_) {
        Container::draw(ctx, world, alpha);
    } else {
        Group::draw(ctx, world, alpha);
    }
}
// NOLINTEND(bugprone-parent-virtual-call)

void BaseObject::cancel_transition(const std::string& name) {
    // An empty name means the single `transition` member; any other is looked up in the
    // `transitions` map, and an unknown one is ignored. cancel_timer follows the same rule.
    if (name.empty()) {
        if (transition) engine_.transitions().cancel(transition);
        transition = {};
        return;
    }
    auto it = transitions.find(name);
    if (it == transitions.end()) return;
    engine_.transitions().cancel(it->second);
    transitions.erase(it);
}

void BaseObject::cancel_timer(const std::string& name) {
    if (name.empty()) {
        if (timer) engine_.timers().cancel(timer);
        timer = {};
        return;
    }
    auto it = timers.find(name);
    if (it == timers.end()) return;
    engine_.timers().cancel(it->second);
    timers.erase(it);
}

void BaseObject::destroy_item(const std::string& name) {
    auto it = items.find(name);
    if (it == items.end()) return;
    // A copy of the pointer keeps the item alive until the end of the function, even if its
    // teardown drops the other references.
    engine::DisplayPtr item = it->second;
    if (item) {
        cancel_transition_of(*item);
        cancel_timer_of(*item);
        // A running bounce ends at its rest scale, as ui_effects' "stop" leaves it.
        cancel_transition_of(*item, "bounce");
        item->xScale = item->yScale = 1;
        if (auto* d = dynamic_cast<Destroyable*>(item.get())) {
            d->destroy();
        } else {
            stop_piece_sound(*item);
            item->mask.reset();
            item->remove_self();
        }
    }
    // Erased by name and not through `it`, because destroy() above can run callbacks that change
    // the map and leave the iterator dangling.
    items.erase(name);
}

void BaseObject::destroy() {
    if (destroyed_) return;
    // The mark is set before anything else runs, so a callback that calls destroy again returns at
    // once.
    destroyed_ = true;
    // Leaving the parent or a callback may drop the last outside reference; this one keeps the
    // object alive until the function returns. An object not owned by a shared_ptr would make
    // shared_from_this throw.
    auto keep = shared_from_this();
    owner.end();
    // The callback still sees full tables, but work bound to the owner has already ended.
    if (on_destroy) on_destroy(*this);
    stop_own_sound();
    cancel_transition();
    cancel_timer();
    for (auto& [name, h] : transitions) engine_.transitions().cancel(h);
    transitions.clear();
    for (auto& [name, h] : timers) engine_.timers().cancel(h);
    timers.clear();
    mask.reset();
    // destroy_item erases from `items`, which would break a loop running over the map itself, so
    // the names are copied first.
    std::vector<std::string> names;
    for (auto& [name, item] : items) names.push_back(name);
    for (auto& name : names) destroy_item(name);
    items.clear();
    for (auto& [name, g] : groups)
        if (g) tear_down_plain(*g);
    groups.clear();
    for (auto& [name, l] : layers)
        if (l) tear_down_plain(*l);
    layers.clear();
    sprites.clear();
    remove_self();
    data = nullptr;
    params.reset();
    channels.clear();
}

void BaseObject::pause(bool flag) {
    // Repeating the current state does nothing, so two pauses need only one resume.
    if (flag == is_paused) return;
    // is_paused still has the old value while the callback runs; it changes only at the end.
    if (on_pause) on_pause(*this, flag);
    auto& audio = engine_.audio();
    if (flag && own_sound_playing()) audio.pause(*sound_channel);
    if (!flag && own_sound_paused()) audio.resume(*sound_channel);
    auto pause_t = [&](engine::TransitionHandle h) {
        if (h) flag ? engine_.transitions().pause(h) : engine_.transitions().resume(h);
    };
    auto pause_tm = [&](engine::TimerHandle h) {
        if (h) flag ? engine_.timers().pause(h) : engine_.timers().resume(h);
    };
    pause_t(transition);
    pause_tm(timer);
    for (auto& [name, h] : transitions) pause_t(h);
    for (auto& [name, h] : timers) pause_tm(h);
    for (auto& [name, item] : items) {
        if (!item) continue;
        // The flag keeps a sprite's frames running and spares a nested base object entirely. The
        // transition and timer of a sprite or other plain item follow the pause either way.
        const bool ignore = ignores_pause(*item);
        if (auto* sprite = dynamic_cast<engine::Sprite*>(item.get())) {
            if (!ignore) flag ? sprite->pause() : sprite->play();
            pause_handles(*item, flag);
        } else if (auto* nested = dynamic_cast<BaseObject*>(item.get())) {
            if (!ignore) nested->pause(flag);
        } else {
            pause_handles(*item, flag);
        }
    }
    // Groups and layers only have their own handles paused; an object inside them is reached when
    // it is also listed in `items`.
    for (auto& [name, g] : groups)
        if (g) pause_handles(*g, flag);
    for (auto& [name, l] : layers)
        if (l) pause_handles(*l, flag);
    is_paused = flag;
}

void BaseObject::set_scale(double scale) { xScale = yScale = scale; }

std::shared_ptr<engine::Group> BaseObject::add_layer(const std::string& name) {
    if (name.empty()) {
        say("ERROR - add_layer: missing parameters");
        return nullptr;
    }
    if (auto it = layers.find(name); it != layers.end()) {
        say("WARNING - layer already exists: " + name);
        return it->second;
    }
    auto layer = engine::Group::make();
    insert(layer);
    layers[name] = layer;
    return layer;
}

std::shared_ptr<engine::Group> BaseObject::add_group(const std::string& name, const std::string& layer) {
    if (name.empty()) {
        say("ERROR - add_group: missing parameters");
        return nullptr;
    }
    if (auto it = groups.find(name); it != groups.end()) {
        say("WARNING - group already exists: " + name);
        if (!layer.empty())
            if (auto l = layers.find(layer); l != layers.end() && l->second) {
                l->second->insert(it->second);
                say("WARNING - group reinserted to new parent: " + layer);
            }
        return it->second;
    }
    auto group = engine::Group::make();
    groups[name] = group;
    if (!layer.empty()) {
        if (!layers.count(layer)) {
            say("WARNING - creating groups parent layer: " + layer);
            // The name is not empty here, so add_layer makes a real layer inside this object and
            // the lookup that follows finds it.
            add_layer(layer);
        }
        layers[layer]->insert(group);
    } else {
        insert(group);
    }
    return group;
}

AddedImage BaseObject::add_image(const ImageDescription& d, const std::shared_ptr<engine::Group>& parent) {
    auto& e = game::G().engine;
    AddedImage out;
    // Stays null for a sprite, so a filter given with sprite data is not applied.
    engine::Paint* fill = nullptr;
    if (d.sprite_data) {
        out.sheet = engine::ImageSheet::make(e.resources(), d.image, d.sprite_data->sheet);
        auto sprite = engine::Sprite::make(e, out.sheet, d.sprite_data->sequenceData);
        if (!d.sequence.empty()) sprite->setSequence(d.sequence);
        if (!d.no_autoplay) sprite->play();
        out.object = sprite;
    } else if (d.fill) {
        auto rect = engine::Rect::make(d.width, d.height);
        rect->fill = engine::Paint::with_image(d.fill->image);
        rect->fill.wrap = true;
        // The scale is the share of the rectangle that one tile covers: grid_x 4 gives 0.25, so
        // the image repeats four times across. Zero would divide by zero and falls back to 1.
        rect->fill.scaleX = d.fill->grid_x != 0 ? 1 / d.fill->grid_x : 1;
        rect->fill.scaleY = d.fill->grid_y != 0 ? 1 / d.fill->grid_y : 1;
        if (d.fill->offset_x) rect->fill.x = *d.fill->offset_x;
        if (d.fill->offset_y) rect->fill.y = *d.fill->offset_y;
        fill = &rect->fill;
        out.object = rect;
    } else if (!d.shape.empty() && !d.shape_params.empty()) {
        const auto& p = d.shape_params;
        auto at = [&](size_t i) { return i < p.size() ? p[i] : 0.0; };
        std::shared_ptr<engine::Shape> shape;
        if (d.shape == "rect") {
            shape = engine::Rect::make(at(0), at(1));
        } else if (d.shape == "roundedRect") {
            shape = engine::RoundedRect::make(at(0), at(1), at(2));
        } else if (d.shape == "circle") {
            shape = engine::Circle::make(at(0));
        } else if (d.shape == "polygon") {
            std::vector<engine::Vec2> verts;
            // Numbers are taken in pairs and an odd last one is dropped: {0, 0, 10, 0, 5} gives
            // the two points (0, 0) and (10, 0).
            for (size_t i = 0; i + 1 < p.size(); i += 2) verts.push_back({p[i], p[i + 1]});
            shape = engine::Polygon::make(std::move(verts));
        }
        // An unknown name returns with a null object and nothing inserted, so callers must check
        // `object`.
        if (!shape) {
            say("add_image: unknown shape " + d.shape);
            return out;
        }
        fill = &shape->fill;
        out.object = shape;
    } else {
        auto image = engine::Image::make(e.resources(), d.image, d.width, d.height);
        fill = &image->fill;
        out.object = image;
    }

    auto& o = *out.object;
    o.anchorX = d.anchor_x;
    o.anchorY = d.anchor_y;
    o.x = d.x;
    o.y = d.y;
    o.rotation = d.rotation;
    o.alpha = d.alpha;
    if (d.visible) o.isVisible = *d.visible;
    // The axis value wins over the common one: scale 2 with scale_x 0.5 gives xScale 0.5 and
    // yScale 2. With none given both are 1.
    o.xScale = d.scale_x ? *d.scale_x : d.scale.value_or(1);
    o.yScale = d.scale_y ? *d.scale_y : d.scale.value_or(1);
    if (d.blend) o.blendMode = *d.blend;
    if (d.tint) {
        auto c = utils::rgb2unit(nlohmann::json(*d.tint));
        o.tint = {c[0], c[1], c[2], c[3]};
    }
    if (d.path) o.path = {d.path->x1, d.path->y1, d.path->x2, d.path->y2, d.path->x3, d.path->y3, d.path->x4, d.path->y4};
    if (d.ignore_pause) piece(o).ignore_pause = true;
    if (!d.filter.empty() && fill) {
        fill->effect = d.filter;
        if (d.filter_params.is_object())
            for (const auto& [k, v] : d.filter_params.items()) {
                // Nesting is one level deep: {"a": 2, "b": {"c": 3}} sets numbers["a"] to 2 and
                // records["b"]["c"] to 3. Values of other types are passed over.
                if (v.is_object()) {
                    game::print_line("table params");
                    for (const auto& [ik, iv] : v.items()) {
                        if (!iv.is_number()) continue;
                        fill->params.records[k][ik] = iv.get<double>();
                        game::print_line(k + " " + ik + " " + engine::number_text(iv.get<double>()));
                    }
                } else if (v.is_number()) {
                    fill->params.numbers[k] = v.get<double>();
                    game::print_line(k + " " + engine::number_text(v.get<double>()));
                }
            }
    }
    // Inserted last, with the properties already set. Without a parent the caller has to keep the
    // returned pointer or insert the object itself.
    if (parent) parent->insert(out.object);
    return out;
}

}  // namespace game::lib_object
