/*
 * Drives the scene manager through changes between small test scenes and checks the order of their
 * callbacks, what a removed scene leaves behind and when its pictures are let go. Scenes are
 * registered as factories, go_to starts a change, and h.advance supplies the time the change needs
 * to finish. Two tests read a shared log of callbacks; the third watches surfaces through weak
 * pointers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/display/image.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

namespace {
// Writes each callback to the test's own log as tag.callback, so entries from several scenes fall
// into one sequence.
struct Logged : Scene {
    std::vector<std::string>& log;
    std::string tag;
    Logged(std::vector<std::string>& l, std::string t) : log(l), tag(std::move(t)) {}
    void create() override { log.push_back(tag + ".create"); }
    void show(Phase p) override { log.push_back(tag + (p == Phase::Will ? ".show.will" : ".show.did")); }
    void hide(Phase p) override { log.push_back(tag + (p == Phase::Will ? ".hide.will" : ".hide.did")); }
    void destroy() override { log.push_back(tag + ".destroy"); }
};
}  // namespace

TEST(Scenes, ChangeOrderIgnoredSecondGoToAndRemoval) {
    Harness h;
    auto& sm = h.engine().scenes();
    std::vector<std::string> log;
    sm.register_scene("a", [&] { return std::make_unique<Logged>(log, "a"); });
    sm.register_scene("b", [&] { return std::make_unique<Logged>(log, "b"); });
    ASSERT_TRUE(sm.go_to("a"));
    EXPECT_EQ(sm.current_name(), "a");
    log.clear();
    ASSERT_TRUE(sm.go_to("b", "crossFade", 300));
    EXPECT_FALSE(sm.go_to("a"));  // a change is running: the first wins
    // Half of the 300 ms change: the old scene has been told it will hide and the new one is
    // built, but no Did phase has run.
    h.advance(150);
    EXPECT_EQ(log, (std::vector<std::string>{"a.hide.will", "b.create", "b.show.will"}));
    h.advance(300);
    EXPECT_EQ(log, (std::vector<std::string>{"a.hide.will", "b.create", "b.show.will", "a.hide.did", "b.show.did"}));
    EXPECT_EQ(sm.current_name(), "b");
    EXPECT_EQ(sm.previous_name(), "a");
    // A scene that was left stays built until it is removed, which is why destroy is logged only
    // now.
    EXPECT_TRUE(sm.remove_scene("a"));
    EXPECT_EQ(log.back(), "a.destroy");
    EXPECT_EQ(sm.previous_name(), "a");  // survives the removal
    EXPECT_FALSE(sm.go_to("nowhere"));
}

TEST(Scenes, SceneRemovingItselfWhenHiddenIsBuiltAnew) {
    Harness h;
    auto& sm = h.engine().scenes();
    std::vector<std::string> log;
    struct SelfRemoving : Logged {
        SceneManager& sm;
        SelfRemoving(std::vector<std::string>& l, SceneManager& m) : Logged(l, "s"), sm(m) {}
        void hide(Phase p) override {
            Logged::hide(p);
            // Asks for removal from inside the scene's own callback, while the change to t is
            // still being completed.
            if (p == Phase::Did) sm.remove_scene(name);
        }
    };
    sm.register_scene("s", [&] { return std::make_unique<SelfRemoving>(log, sm); });
    sm.register_scene("t", [&] { return std::make_unique<Logged>(log, "t"); });
    sm.go_to("s");
    sm.go_to("t", "fade", 100);
    h.advance(200);
    EXPECT_EQ(sm.get("s"), nullptr);
    // In the order checked above, t.show.did follows s.hide.did, so s.destroy as the last entry
    // means the removal waited for the change to end.
    EXPECT_EQ(log.back(), "s.destroy");
    log.clear();
    sm.go_to("s");
    // Entry 0 is t.hide.will, so s.create at entry 1 shows that the factory built a new scene.
    EXPECT_EQ(log.at(1), "s.create");
}

// Leaving a scene lets go of the pictures only it drew, once what replaced it has drawn; shared ones stay loaded.
TEST(Scenes, AGoneScenesPicturesAreReleased) {
    Harness h({.render = true});
    auto& e = h.engine();
    // Only these two files are written; absent.png, which scene a also asks for, has no file
    // behind it.
    for (const char* name : {"only_a.png", "shared.png"}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_EQ(IMG_SavePNG(s, (e.dirs().documents / name).c_str()), 0);
        SDL_FreeSurface(s);
    }
    struct Pictures : Scene {
        Engine& e;
        std::vector<std::string> names;
        Pictures(Engine& en, std::vector<std::string> n) : e(en), names(std::move(n)) {}
        void create() override {
            for (const auto& n : names) view->insert(Image::make(e.resources(), n, 10, 10, BaseDir::Documents));
        }
    };
    auto& sm = e.scenes();
    using Names = std::vector<std::string>;
    sm.register_scene("a", [&] {
        return std::make_unique<Pictures>(e, Names{"only_a.png", "shared.png", "absent.png"});
    });
    sm.register_scene("b", [&] { return std::make_unique<Pictures>(e, Names{"shared.png"}); });
    ASSERT_TRUE(sm.go_to("a"));
    h.advance(50);
    auto& res = *e.resources();
    // The shared pointer that image returns lives only for this statement. A weak one watches the
    // surface without keeping it loaded, which would spoil the checks at the end.
    std::weak_ptr<Surface> only_a = res.image("only_a.png", 10, 10, BaseDir::Documents);
    std::weak_ptr<Surface> absent = res.image("absent.png", 10, 10, BaseDir::Documents);
    std::weak_ptr<Surface> shared = res.image("shared.png", 10, 10, BaseDir::Documents);
    ASSERT_TRUE(sm.go_to("b", "crossFade", 100));
    h.advance(200);
    ASSERT_TRUE(sm.remove_scene("a"));
    // Gives the engine frames to draw after the removal, since pictures are let go only once the
    // replacement has been drawn.
    h.advance(50);
    EXPECT_TRUE(only_a.expired());
    EXPECT_TRUE(absent.expired());
    EXPECT_FALSE(shared.expired());
}
