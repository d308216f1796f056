/*
 * Checks the life cycle of game objects: building layers, groups and images, pausing, playing
 * sounds, and tearing everything down in a fixed order. The fixture makes the game globals on a
 * harness engine with music and sound allowed, and keeps the log so that tests can look for
 * warnings. Timers, tweens and sounds move on when a test advances the harness, so a completion is
 * seen only after such a step. Handles and flags of plain display objects are reached through free
 * functions such as piece and transition_of, since those objects have no fields for them.
 */
#include "game/framework/lib_object.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/fake_mixer_backend.hpp"
#include "engine/display/shapes.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/sounds.hpp"
#include "tests/support/harness.hpp"

namespace {

using game::lib_object::BaseObject;
using game::lib_object::new_object;

class LibObjectTest : public ::testing::Test {
protected:
    // The harness is a member, so it exists before this body runs and outlives the destructor's
    // body. The session is filled in before the sounds start.
    LibObjectTest() {
        auto& g = game::make_globals(h.engine());
        g.kestro_settings.debug = true;
        g.debug_state.keep_log = true;
        g.session = {.music = true, .sound = true};
        game::sounds::start();
    }
    ~LibObjectTest() override { game::drop_globals(); }

    // The cast is unchecked and holds only while the harness runs its audio on the fake backend.
    engine::FakeMixerBackend& mixer() { return static_cast<engine::FakeMixerBackend&>(h.engine().audio().backend()); }
    bool logged(const std::string& text) const {
        const auto& log = game::G().debug_state.log;
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // Much longer than the tests that use it let pass, so a handle that no longer exists was
    // cancelled and did not run out.
    engine::TimerHandle idle_timer() { return h.engine().timers().add(100000, [](const engine::TimerEvent&) {}); }
    engine::TransitionHandle idle_tween(const engine::DisplayPtr& o) {
        return h.engine().transitions().to(o, {.time = 100000, .x = 100});
    }

    testsupport::Harness h;
};

TEST_F(LibObjectTest, ContainerOnlyWithBothSizes) {
    struct Case {
        bool is_container;
        std::optional<double> w, h;
        bool clips;
    };
    // The flag and both sizes are needed together. Otherwise the result is an ordinary group,
    // whose width is 0 here because it has no children; the requested 100 is not kept.
    for (const Case& c : std::vector<Case>{{true, 100, 50, true},
                                          {true, 100, std::nullopt, false},
                                          {true, std::nullopt, 50, false},
                                          {false, 100, 50, false}}) {
        auto o = new_object({.is_container = c.is_container, .width = c.w, .height = c.h});
        EXPECT_EQ(o->is_container(), c.clips);
        EXPECT_STREQ(o->kind(), c.clips ? "container" : "group");
        EXPECT_DOUBLE_EQ(o->get_width(), c.clips ? 100.0 : 0.0);
    }
}

// The order matters to hooks: a hook may still read its object's data, items and handles, while a
// nested item's hook finds the parent's handles gone but the parent's groups still in place.
TEST_F(LibObjectTest, DestroyRunsHookFirstThenHandlesThenItemsThenGroups) {
    auto& e = h.engine();
    auto o = new_object();
    e.stage()->insert(o);
    auto back = o->add_layer("back");
    auto shelf = o->add_group("shelf", "back");
    o->data["id"] = 3;
    o->timer = idle_timer();
    o->transition = idle_tween(o);
    o->timers["later"] = idle_timer();
    o->transitions["fly"] = idle_tween(o);

    auto plain = engine::Rect::make(10, 10);
    shelf->insert(plain);
    // A plain rectangle cannot hold handles itself, so they are kept for it by name. Destroying
    // the item has to stop these as well.
    game::lib_object::keep_transition(*plain, "transition", idle_tween(plain));
    game::lib_object::keep_timer(*plain, "timer", idle_timer());
    o->items["plain"] = plain;

    auto nested = new_object();
    back->insert(nested);
    o->items["nested"] = nested;

    std::vector<std::string> seen;
    o->on_destroy = [&](BaseObject& self) {
        seen.push_back("hook");
        EXPECT_EQ(self.items.size(), 2u);
        EXPECT_EQ(self.data["id"], 3);
        EXPECT_TRUE(e.timers().exists(self.timers["later"]));
        EXPECT_TRUE(e.transitions().exists(self.transition));
    };
    // Copies are taken because destroy empties the maps, and the nested hook still needs the
    // handles to ask the engine about them.
    const auto later = o->timers["later"];
    const auto fly = o->transitions["fly"];
    const auto own_timer = o->timer;
    nested->on_destroy = [&](BaseObject&) {
        seen.push_back("nested");
        EXPECT_FALSE(e.timers().exists(later));       // the parent's handles went before its items
        EXPECT_FALSE(e.transitions().exists(fly));
        EXPECT_FALSE(e.timers().exists(own_timer));
        EXPECT_EQ(shelf->parent(), back.get());       // groups go after items
    };
    // Called without a name, this finds the tween that was kept above as "transition".
    const auto plain_tween = game::lib_object::transition_of(*plain);

    o->destroy();

    EXPECT_EQ(seen, (std::vector<std::string>{"hook", "nested"}));
    EXPECT_FALSE(e.transitions().exists(plain_tween));
    EXPECT_TRUE(game::lib_object::piece(*plain).transitions.empty() && game::lib_object::piece(*plain).timers.empty());
    EXPECT_TRUE(plain->removed());
    EXPECT_TRUE(nested->destroyed());
    EXPECT_TRUE(o->removed());
    EXPECT_EQ(o->parent(), nullptr);
    EXPECT_TRUE(o->items.empty() && o->groups.empty() && o->layers.empty() && o->timers.empty() &&
                o->transitions.empty());
    EXPECT_TRUE(o->data.is_null());
    EXPECT_FALSE(o->timer || o->transition);

    o->destroy();  // a second call does nothing
    EXPECT_EQ(seen.size(), 2u);
    // Both calls find nothing to cancel, the name being gone from the map, and must simply return.
    o->cancel_timer("later");
    o->cancel_transition();
}

TEST_F(LibObjectTest, DestroyItemStopsBounceAndForgetsName) {
    auto o = new_object();
    auto layer = o->add_layer("front");
    auto img = engine::Rect::make(10, 10);
    layer->insert(img);
    // The scale stands for a bounce caught halfway. Stopping the tween alone would leave the image
    // at 1.3, so the checks below expect it back at 1.
    img->xScale = img->yScale = 1.3;
    game::lib_object::keep_transition(*img, "bounce", idle_tween(img));
    img->mask = engine::Mask{.image = "m.png"};
    o->items["img"] = img;

    // An unknown name is ignored, and the item that does exist is untouched by it.
    o->destroy_item("missing");
    o->destroy_item("img");

    EXPECT_EQ(o->items.count("img"), 0u);
    EXPECT_TRUE(img->removed());
    EXPECT_FALSE(img->mask.has_value());
    // The kept handle itself is dropped, not just stopped, so looking it up gives an empty one.
    EXPECT_FALSE(game::lib_object::transition_of(*img, "bounce"));
    EXPECT_DOUBLE_EQ(img->xScale, 1.0);
    EXPECT_DOUBLE_EQ(img->yScale, 1.0);
}

TEST_F(LibObjectTest, AddLayerAndGroupEdgeCases) {
    auto o = new_object();
    EXPECT_EQ(o->add_layer(""), nullptr);
    EXPECT_TRUE(logged("ERROR - add_layer: missing parameters"));
    EXPECT_EQ(o->add_group(""), nullptr);
    EXPECT_TRUE(logged("ERROR - add_group: missing parameters"));

    auto back = o->add_layer("back");
    // The existing layer is returned, so a caller that ignores the warning still gets a usable
    // pointer.
    EXPECT_EQ(o->add_layer("back"), back);
    EXPECT_TRUE(logged("WARNING - layer already exists: back"));

    // A new group in a layer not made yet makes the layer on top.
    auto g = o->add_group("g", "tools");
    EXPECT_TRUE(logged("WARNING - creating groups parent layer: tools"));
    ASSERT_EQ(o->layers.count("tools"), 1u);
    EXPECT_EQ(g->parent(), o->layers["tools"].get());
    // Indexes count from 0 here: "back" is at 0 and the new layer comes after it, at 1.
    EXPECT_EQ(o->index_of(o->layers["tools"].get()), 1);

    // Again with an existing layer: the same group moves there.
    EXPECT_EQ(o->add_group("g", "back"), g);
    EXPECT_TRUE(logged("WARNING - group reinserted to new parent: back"));
    EXPECT_EQ(g->parent(), back.get());

    // With a layer that does not exist: only the warning, the group stays.
    game::G().debug_state.log.clear();
    // The log was emptied first, so the warning found next can only come from this call.
    EXPECT_EQ(o->add_group("g", "nowhere"), g);
    EXPECT_TRUE(logged("WARNING - group already exists: g"));
    EXPECT_EQ(g->parent(), back.get());
    EXPECT_EQ(o->layers.count("nowhere"), 0u);

    // Without a layer the group goes into the object itself.
    auto loose = o->add_group("loose");
    EXPECT_EQ(loose->parent(), o.get());
}

TEST_F(LibObjectTest, PauseTwiceRunsHookOnceAndHoldsTimers) {
    auto o = new_object();
    int hooks = 0, fired = 0;
    // The hook runs on pausing and on resuming alike, which is why the counts reach 2 after one
    // full cycle.
    o->on_pause = [&](BaseObject&, bool) { ++hooks; };
    o->pause(false);  // never paused: nothing
    EXPECT_EQ(hooks, 0);

    o->timers["t"] = h.engine().timers().add(100, [&](const engine::TimerEvent&) { ++fired; });
    auto nested = new_object();
    int nested_hooks = 0;
    nested->on_pause = [&](BaseObject&, bool) { ++nested_hooks; };
    o->items["nested"] = nested;
    auto still = new_object();
    // The flag belongs to the item: its parent skips it when passing the pause on, while "nested"
    // is paused along with the parent.
    game::lib_object::piece(*still).ignore_pause = true;
    o->items["still"] = still;

    o->pause(true);
    o->pause(true);
    EXPECT_EQ(hooks, 1);
    EXPECT_TRUE(o->is_paused);
    EXPECT_TRUE(nested->is_paused);
    EXPECT_FALSE(still->is_paused);
    // Three times the timer's delay passes without a tick. After the resume the same 300 is enough
    // for its single one.
    h.advance(300);
    EXPECT_EQ(fired, 0);

    o->pause(false);
    EXPECT_EQ(hooks, 2);
    EXPECT_EQ(nested_hooks, 2);
    h.advance(300);
    EXPECT_EQ(fired, 1);
}

TEST_F(LibObjectTest, PauseStopsSpritesUnlessTheyIgnoreIt) {
    auto o = new_object();
    auto sheet = engine::ImageSheet::make(h.engine().resources(), "images/none.png",
                                          {.frames = {{0, 0, 10, 10}, {10, 0, 10, 10}}});
    auto make_sprite = [&] {
        auto s = engine::Sprite::make(h.engine(), sheet, {{.name = "run", .start = 1, .count = 2, .time = 200}});
        s->play();
        return s;
    };
    auto runner = make_sprite(), still = make_sprite();
    game::lib_object::piece(*still).ignore_pause = true;
    // The tween shows how far ignore_pause reaches: it keeps the sprite playing but does not
    // exempt the sprite's tween.
    game::lib_object::keep_transition(*still, "transition", idle_tween(still));
    o->items["runner"] = runner;
    o->items["still"] = still;

    o->pause(true);
    EXPECT_FALSE(runner->isPlaying());
    EXPECT_TRUE(still->isPlaying());
    // Its own tween is held all the same: only a paused tween can be resumed.
    EXPECT_TRUE(h.engine().transitions().resume(game::lib_object::transition_of(*still)));
    o->pause(false);
    EXPECT_TRUE(runner->isPlaying());
}

TEST_F(LibObjectTest, AddImageAppliesTheDescription) {
    auto parent = engine::Group::make();
    auto added = BaseObject::add_image(
        {.fill = game::lib_object::ImageDescription::Fill{.image = "images/tile.png", .grid_x = 4, .grid_y = 2},
         .width = 80,
         .height = 40,
         .anchor_x = 0,
         .x = 5,
         .scale = 2,
         .scale_y = 3,
         .tint = std::vector<double>{255, 0},
         .ignore_pause = true,
         .filter = "filter.custom.flag_shader",
         .filter_params = {{"amount", 0.004}, {"horizontal", {{"blurSize", 3}}}}},
        parent);
    auto rect = std::dynamic_pointer_cast<engine::Rect>(added.object);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->parent(), parent.get());
    EXPECT_TRUE(rect->fill.wrap);
    // The fill scale is one over the grid: 1/4 = 0.25 across and 1/2 = 0.5 down, so the tile
    // repeats 4 by 2 times.
    EXPECT_DOUBLE_EQ(rect->fill.scaleX, 0.25);
    EXPECT_DOUBLE_EQ(rect->fill.scaleY, 0.5);
    EXPECT_DOUBLE_EQ(rect->anchorX, 0);
    // scale sets both axes and scale_y then wins for its own, giving 2 and 3.
    EXPECT_DOUBLE_EQ(rect->xScale, 2);
    EXPECT_DOUBLE_EQ(rect->yScale, 3);
    // Tint parts are given from 0 to 255 and stored from 0 to 1. The list {255, 0} has no blue,
    // which counts as full, so the result is 1, 0, 1.
    EXPECT_DOUBLE_EQ(rect->tint.r, 1);
    EXPECT_DOUBLE_EQ(rect->tint.g, 0);
    EXPECT_DOUBLE_EQ(rect->tint.b, 1);
    EXPECT_TRUE(game::lib_object::piece(*rect).ignore_pause);
    EXPECT_EQ(rect->fill.effect, "filter.custom.flag_shader");
    // Filter parameters are sorted by shape: plain numbers go to numbers, nested objects to
    // records under their own name.
    EXPECT_DOUBLE_EQ(rect->fill.params.numbers.at("amount"), 0.004);
    EXPECT_DOUBLE_EQ(rect->fill.params.records.at("horizontal").at("blurSize"), 3);
    EXPECT_TRUE(logged("table params"));  // filter parameters are logged in every build

    // No parent is passed this time. With sprite data the result is a sprite that is already
    // playing, and the sheet made for it is returned beside it.
    auto sprite = BaseObject::add_image(
        {.sprite_data =
             game::lib_object::ImageDescription::SpriteData{.sheet = {.frames = {{0, 0, 8, 8}}},
                                                            .sequenceData = {{.name = "idle", .frames = {1}}}},
         .image = "images/none.png"});
    EXPECT_TRUE(sprite.sheet);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::Sprite>(sprite.object)->isPlaying());
}

// ---- the object's own sound

TEST_F(LibObjectTest, SecondLoopingSoundStaysStoppable) {
    for (const bool by_destroy : {false, true}) {
        auto o = new_object();
        const auto first = o->play_sound("popup");
        // The field holds one channel, and the second sound takes it over while the first still
        // plays. When the first ends it must leave the field alone, or the endless loop could no
        // longer be stopped.
        const auto second = o->play_sound("lift_up", {.loops = -1});
        ASSERT_TRUE(first && second);
        EXPECT_NE(*first, *second);
        h.advance(1000);  // the first, short one ends; the field still holds the loop
        EXPECT_EQ(o->sound_channel, second);
        ASSERT_TRUE(h.engine().audio().is_playing(*second));

        if (by_destroy) {
            o->destroy();
        } else {
            o->cancel_sound();
            // Checked for cancel_sound only; the destroy case relies on the state checks below.
            EXPECT_TRUE(logged("stop sound on channel " + std::to_string(*second)));
        }
        EXPECT_FALSE(o->sound_channel);
        EXPECT_FALSE(h.engine().audio().is_playing(*second)) << by_destroy;
        h.advance(100);
    }
}

TEST_F(LibObjectTest, CompletionClearsOnlyItsOwnPlayback) {
    auto o = new_object();
    int done = 0;
    o->play_sound("popup", {.callback = [&] { ++done; }});
    ASSERT_TRUE(o->sound_channel);
    h.advance(1000);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(o->sound_channel);
    EXPECT_FALSE(o->sound_fading);
    // Channel 3 is the first one an object's sound gets. Channels 1 and 2 are not used for these
    // sounds, as the test with all later channels filled shows.
    EXPECT_TRUE(logged("playback finished on channel 3"));
}

TEST_F(LibObjectTest, CancelAfterFadeKeepsNextChannelOnce) {
    auto o = new_object();
    o->play_sound("lift_up", {.loops = -1});
    o->fade_sound(500);
    EXPECT_TRUE(o->sound_fading);
    EXPECT_TRUE(logged("fade sound on channel 3"));
    o->cancel_sound();
    // The stopped fade has yet to report its end, and that report would clear the channel field.
    // The flag makes it skip the clearing once.
    EXPECT_TRUE(o->dont_nil_channel);
    // This starts before the report arrives. Without the flag the field would be emptied while the
    // new loop plays, and destroy would not find it to stop.
    const auto next = o->play_sound("lift_down", {.loops = -1});
    h.advance(100);  // the stopped fade reports its end: the new channel stays, the flag goes
    EXPECT_FALSE(o->dont_nil_channel);
    EXPECT_EQ(o->sound_channel, next);
    o->destroy();
    EXPECT_FALSE(h.engine().audio().is_playing(*next));
}

TEST_F(LibObjectTest, PlaySoundVolumesAndSilence) {
    struct Case {
        std::string name;
        std::optional<double> volume;
        double heard;
    };
    // Without a volume the sound's own default applies, 0.5 for the first name and 1 for the last.
    // A given volume replaces it, and 0 counts as given: the sound plays silently and still takes
    // a channel.
    for (const Case& c : std::vector<Case>{{"inject_shoot_03", std::nullopt, 0.5},
                                          {"inject_shoot_03", 1.0, 1.0},
                                          {"popup", 0.0, 0.0},
                                          {"button_sound", std::nullopt, 1.0}}) {
        auto o = new_object();
        const auto ch = o->play_sound(c.name, {.volume = c.volume});
        ASSERT_TRUE(ch) << c.name;
        EXPECT_DOUBLE_EQ(h.engine().audio().volume(*ch), c.heard) << c.name;
        o->destroy();
    }

    auto o = new_object();
    EXPECT_FALSE(o->play_sound("not_in_the_catalogue"));
    game::G().session.sound = false;
    // Dropping the earlier calls lets the empty list below prove that a muted session does not
    // reach the mixer at all.
    mixer().clear_calls();
    EXPECT_FALSE(o->play_sound("popup"));
    EXPECT_TRUE(mixer().calls().empty());
}

TEST_F(LibObjectTest, NoFreeChannelPlaysNothing) {
    auto& audio = h.engine().audio();
    auto filler = audio.load_sound("filler.ogg");
    // Endless loops keep every channel from 3 up busy, so none comes free during the test.
    // Channels 1 and 2 stay empty and the object must still not take them.
    for (int c = 3; c <= engine::kChannelCount; ++c) audio.play(filler, {.channel = c, .loops = -1});
    auto o = new_object();
    mixer().clear_calls();
    EXPECT_FALSE(o->play_sound("popup"));
    EXPECT_TRUE(logged("COULDNT play sound popup"));
    // The backend may be called for other things, such as loading, but not to play.
    for (const auto& call : mixer().calls()) EXPECT_NE(call.op, "play");
}

TEST_F(LibObjectTest, SoundOwnerServesPlainRecords) {
    // An owner needs no display object: deriving from SoundOwner is enough to play sounds and
    // receive completions.
    struct Weather : game::lib_object::SoundOwner {};
    auto w = std::make_unique<Weather>();
    int done = 0;
    const auto ch = w->play_sound("amb_rain", {.callback = [&] { ++done; }});
    ASSERT_TRUE(ch);
    // The callback is dropped together with its owner, so done stays 0 although the sound's time
    // runs out.
    w.reset();  // gone before its sound ends: the completion does nothing
    h.advance(1000);
    EXPECT_EQ(done, 0);
}

}  // namespace

// Work made through an object's owner ends with the object, and a callback may destroy the object it belongs
// to without the object vanishing under it.
TEST_F(LibObjectTest, OwnerWorkEndsWithDestroyAndMayDestroyItsObject) {
    h.engine().stage()->insert(new_object());  // something else on the stage stays untouched
    auto o = new_object();
    h.engine().stage()->insert(o);
    auto box = engine::Rect::make(5, 5);
    o->insert(box);
    int ticks = 0, tweens = 0;
    o->owner.timer(10, [&](const engine::TimerEvent&) { ++ticks; }, 0);
    // The tween needs 1000 but the object is destroyed after 100, so its completion must not come
    // even when another 2000 have passed.
    o->owner.to(box, {.time = 1000, .x = 10, .on_complete = [&] { ++tweens; }});
    h.advance(100);
    o->destroy();
    const int seen = ticks;
    h.advance(2000);
    EXPECT_EQ(ticks, seen);
    EXPECT_EQ(tweens, 0);
    // A destroyed object's owner takes no new work and hands back an empty handle.
    EXPECT_FALSE(o->owner.after(0, [&] { ++ticks; }));

    auto self_destroying = new_object();
    h.engine().stage()->insert(self_destroying);
    BaseObject* raw = self_destroying.get();
    bool after_destroy = false;
    // The reset drops the test's own reference and destroy takes the object off the stage, so
    // nothing here holds it any more. Reading destroyed() through the raw pointer is valid only
    // because the object is kept alive until its callback returns.
    raw->owner.after(10, [&, raw] {
        self_destroying.reset();
        raw->destroy();
        after_destroy = raw->destroyed();
    });
    h.advance(50);
    EXPECT_TRUE(after_destroy);
}
