/*
 * Plays sprite sequences on a harness clock that the tests move by hand, then checks the frame
 * shown, the events sent and the set of sprites the system keeps. Most sheets name an image that
 * is absent, so the tests depend on frame rectangles rather than picture files. A sequence lists
 * sheet frames by number from 1, and a sprite's own frame number is a position in that list, so
 * the two often differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/sprite.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

namespace {

// An absent image: three frames of different widths, so the shown frame can be read from the size.
std::shared_ptr<ImageSheet> three_frames(Engine& e) {
    // The frames are 10, 20 and 30 units wide, so a width of 30 means sheet frame 3. The last two
    // numbers are the content size of the whole sheet.
    return ImageSheet::make(e.resources(), "images/test/absent_sheet.png",
                            {{{0, 0, 10, 20}, {10, 0, 20, 20}, {30, 0, 30, 20}}, 60, 20});
}

// Records each sprite event as its phase and frame, such as "next 2", so that a whole run can be
// compared in order. The listener keeps this object's address, so a Log must not be moved or
// copied in place of the original once attached.
struct Log {
    std::vector<std::string> events;
    void attach(Sprite& s) {
        s.add_listener("sprite", [this](const Event& ev) {
            events.push_back(ev.data["phase"].get<std::string>() + " " + std::to_string(ev.data["frame"].get<int>()));
            return false;
        });
    }
};

}  // namespace

TEST(Sprite, RepeatedFramesFollowTheSequenceOverTime) {
    Harness h;
    auto sheet = three_frames(h.engine());
    // Four entries in 400 ms give 100 ms each. Sheet frame 1 is listed twice, so positions 2 and 3
    // look alike but count separately.
    auto endless = Sprite::make(h.engine(), sheet, {{.name = "idle", .frames = {3, 1, 1, 2}, .time = 400}});
    auto fast = Sprite::make(h.engine(), sheet, {{.name = "run", .start = 1, .count = 3}});  // 1/30 s a frame
    endless->play();
    fast->play();
    struct Row { int64_t at; int frame, sheet_frame, fast_frame; };
    // At 420 ms the first sprite is 20 ms into its second pass, back at position 1. The fast one
    // repeats every 100 ms: 150 ms is 4.5 frames, and 4 modulo 3 gives position 2, while 420 ms is
    // 12.6 frames, and 12 modulo 3 gives position 1.
    const Row rows[] = {{50, 1, 3, 2}, {150, 2, 1, 2}, {250, 3, 1, 2}, {350, 4, 2, 2}, {420, 1, 3, 1}};
    int64_t now = 0;
    for (const Row& r : rows) {
        // The rows hold absolute times but advance takes a step, hence the difference.
        h.advance(r.at - now);
        now = r.at;
        EXPECT_EQ(endless->frame(), r.frame) << r.at;
        EXPECT_EQ(endless->sheet_frame(), r.sheet_frame) << r.at;
        EXPECT_DOUBLE_EQ(endless->get_width(), sheet->frame_size(r.sheet_frame).x) << r.at;
        EXPECT_EQ(fast->frame(), r.fast_frame) << r.at;
    }
    EXPECT_TRUE(endless->isPlaying());
}

TEST(Sprite, FinitePassesReportBeganNextLoopAndEndedInOrder) {
    Harness h;
    auto s = Sprite::make(h.engine(), three_frames(h.engine()),
                          {{.name = "twice", .frames = {1, 1, 2}, .time = 300, .loopCount = 2}});
    Log log;
    log.attach(*s);
    s->play();
    h.advance(1000);
    // Two passes of 300 ms end at 600 ms, well within the second that was advanced. The start of
    // the second pass is reported as "loop 1" in place of a "next 1", and "next 2" is sent
    // although positions 1 and 2 show the same sheet frame.
    EXPECT_EQ(log.events, (std::vector<std::string>{"began 1", "next 2", "next 3", "loop 1", "next 2", "next 3",
                                                    "ended 3"}));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->sheet_frame(), 2);  // stays on the last frame

    // Played again after its end, it starts over.
    log.events.clear();
    s->play();
    h.advance(50);
    EXPECT_EQ(log.events, (std::vector<std::string>{"began 1"}));
    EXPECT_EQ(s->frame(), 1);
}

TEST(Sprite, SetSequenceAndSetFrame) {
    Harness h;
    auto sheet = three_frames(h.engine());
    auto own = ImageSheet::make(h.engine().resources(), "images/test/other.png", {{{0, 0, 7, 9}}, 7, 9});
    auto s = Sprite::make(h.engine(), sheet,
                          {{.name = "a", .frames = {1, 2, 3}, .time = 300},
                           {.name = "b", .frames = {3, 2}, .time = 200},
                           {.name = "solo", .frames = {1}, .sheet = own}});
    EXPECT_EQ(s->sequence(), "a");
    s->play();
    // The sprite has to be running and past its first frame here, or the stop and the return to
    // frame 1 below would prove nothing.
    h.advance(150);
    ASSERT_EQ(s->frame(), 2);

    EXPECT_TRUE(s->setSequence("b"));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->sequence(), "b");
    EXPECT_EQ(s->frame(), 1);
    EXPECT_EQ(s->numFrames(), 2);
    EXPECT_EQ(s->sheet_frame(), 3);

    // An unknown name is refused and leaves the current sequence in place.
    EXPECT_FALSE(s->setSequence("missing"));
    EXPECT_EQ(s->sequence(), "b");

    EXPECT_TRUE(s->setFrame(2));
    EXPECT_EQ(s->sheet_frame(), 2);
    // The limit is the sequence's two frames, not the sheet's three, and a refused number leaves
    // the frame as it was.
    EXPECT_FALSE(s->setFrame(3));
    EXPECT_EQ(s->frame(), 2);

    // A sequence on its own sheet gives the sprite that sheet's frame size.
    EXPECT_TRUE(s->setSequence("solo"));
    EXPECT_EQ(s->sheet(), own);
    EXPECT_DOUBLE_EQ(s->get_width(), 7);
    EXPECT_DOUBLE_EQ(s->get_height(), 9);
}

TEST(Sprite, PauseKeepsTheFrameAndPlayResumes) {
    Harness h;
    auto s = Sprite::make(h.engine(), three_frames(h.engine()), {{.name = "a", .frames = {1, 2, 3}, .time = 300}});
    Log log;
    log.attach(*s);
    s->play();
    h.advance(150);
    s->pause();
    h.advance(1000);
    EXPECT_EQ(s->frame(), 2);
    s->play();
    h.advance(100);
    // Playing time is 150 + 100 = 250 ms, inside the third frame. Had the pause counted, 1250 ms
    // modulo 300 would be 50 and frame 1 would show.
    EXPECT_EQ(s->frame(), 3);
    // Resuming sends "began" again, with the frame it resumes from.
    EXPECT_EQ(log.events, (std::vector<std::string>{"began 1", "next 2", "began 2", "next 3"}));
}

TEST(Sprite, SystemDropsRemovedAndDeadSprites) {
    Harness h;
    auto& sys = h.engine().service<SpriteSystem>();
    auto sheet = three_frames(h.engine());
    auto kept = Sprite::make(h.engine(), sheet, {{.name = "a", .frames = {1, 2, 3}, .time = 300}});
    auto dead = Sprite::make(h.engine(), sheet, {{.name = "a", .frames = {1, 2, 3}, .time = 300}});
    h.engine().stage()->insert(kept);
    kept->play();
    // This was the only owner in the test, so the system must not count on the sprite still being
    // there at its next frame.
    dead.reset();
    // Other tests here play sprites that were never inserted, so it is the removal, not being off
    // the stage, that takes this one out of the system.
    kept->remove_self();
    h.frames(1);
    EXPECT_EQ(sys.size(), 0u);

    h.engine().stage()->insert(kept);
    // A dropped sprite is taken up again by playing it.
    kept->play();
    h.advance(150);
    EXPECT_EQ(sys.size(), 1u);
    EXPECT_EQ(kept->frame(), 2);
}

TEST(Sprite, PlaceholderFramesDrawAtEachFramesSize) {
    testsupport::HarnessOptions o;
    o.render = true;
    Harness h(o);
    auto sheet = ImageSheet::make(h.engine().resources(), "images/test/absent_sheet.png",
                                  {{{0, 0, 40, 40}, {40, 0, 80, 40}}, 120, 40});
    ASSERT_TRUE(sheet->is_placeholder());
    EXPECT_EQ(sheet->frame_count(), 2);
    auto s = Sprite::make(h.engine(), sheet, {{.name = "a", .frames = {1, 2}, .time = 200}});
    s->x = 100;
    s->y = 100;
    h.engine().stage()->insert(s);
    s->play();
    h.advance(50);
    EXPECT_GT(h.pixel(100, 100).a, 0);
    // The sprite is centred on x 100, so the first frame covers 80..120 and the second 60..140; x
    // 130 tells them apart.
    EXPECT_EQ(h.pixel(130, 100), (Color{0, 0, 0, 1}));  // outside the 40-wide first frame
    h.advance(100);
    EXPECT_EQ(s->sheet_frame(), 2);
    EXPECT_NE(h.pixel(130, 100), (Color{0, 0, 0, 1}));  // inside the 80-wide second frame
}
