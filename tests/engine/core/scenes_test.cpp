#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.hpp"

using namespace engine;
using testsupport::Harness;

namespace {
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
    h.advance(150);
    EXPECT_EQ(log, (std::vector<std::string>{"a.hide.will", "b.create", "b.show.will"}));
    h.advance(300);
    EXPECT_EQ(log, (std::vector<std::string>{"a.hide.will", "b.create", "b.show.will", "a.hide.did", "b.show.did"}));
    EXPECT_EQ(sm.current_name(), "b");
    EXPECT_EQ(sm.previous_name(), "a");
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
            if (p == Phase::Did) sm.remove_scene(name);
        }
    };
    sm.register_scene("s", [&] { return std::make_unique<SelfRemoving>(log, sm); });
    sm.register_scene("t", [&] { return std::make_unique<Logged>(log, "t"); });
    sm.go_to("s");
    sm.go_to("t", "fade", 100);
    h.advance(200);
    EXPECT_EQ(sm.get("s"), nullptr);
    EXPECT_EQ(log.back(), "s.destroy");
    log.clear();
    sm.go_to("s");
    EXPECT_EQ(log.at(1), "s.create");
}
