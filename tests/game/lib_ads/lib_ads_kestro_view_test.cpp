#include "game/lib_ads/lib_ads_kestro_view.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/effects/fill_effects.hpp"
#include "tests/game/lib_ads/kestro_fixture.hpp"

namespace {

using namespace kestro_test;
namespace view = game::lib_ads_kestro_view;
using Box = std::array<double, 4>;  // xMin, yMin, xMax, yMax

std::vector<Box> boxes(const std::vector<engine::Bounds>& blocks) {
    std::vector<Box> out;
    for (const auto& b : blocks) out.push_back({b.xMin, b.yMin, b.xMax, b.yMax});
    return out;
}

TEST(KestroView, BlocksAreBandsUntilTheAreaIsFull) {
    struct Case {
        const char* name;
        json layout;
        std::vector<Box> blocks;
    };
    const std::vector<Case> cases = {
        {"portrait 100, 0, 50", {{"blocks", {{{"h", 100}}, {{"h", 0}}, {{"h", 50}}}}},
         {{-160, -240, 160, -140}, {-160, -140, 160, 240}}},
        {"landscape 100, 0, 50", {{"type", "landscape"}, {"blocks", {{{"w", 100}}, {{"w", 0}}, {{"w", 50}}}}},
         {{-160, -240, -60, 240}, {-60, -240, 160, 240}}},
        {"more than the height", {{"blocks", {{{"h", 300}}, {{"h", "300"}}, {{"h", 10}}}}},
         {{-160, -240, 160, 60}, {-160, 60, 160, 240}}},
        {"no blocks", json::object(), {{-160, -240, 160, 240}}},
        {"another type", {{"type", "grid"}, {"blocks", {{{"h", 100}}}}}, {{-160, -240, 160, 240}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(boxes(view::make_blocks(c.layout, 320, 480)), c.blocks);
    }
}

TEST(KestroView, StarsShowTheRatingInTenths) {
    using Frames = std::array<int, 5>;
    struct Case {
        double rating;
        Frames frames;
    };
    for (const Case& c : {Case{4.3, {11, 11, 11, 11, 4}}, Case{4.25, {11, 11, 11, 11, 4}}, Case{7, {11, 11, 11, 11, 11}},
                          Case{-2, {1, 1, 1, 1, 1}}, Case{0.05, {2, 1, 1, 1, 1}}, Case{2, {11, 11, 1, 1, 1}}}) {
        SCOPED_TRACE(c.rating);
        EXPECT_EQ(view::star_frames(c.rating), c.frames);
    }
}

TEST(KestroView, UserCountsAreGroupedByThousands) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{1234567, "1 234 567"}, Case{999, "999"}, Case{1000, "1 000"}, Case{12345.5, "12 345.5"},
                          Case{-1234, "-1 234"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(view::group_digits(c.value), c.text);
    }
}

TEST(KestroView, TemplateItemsArePlacedAsDataOnly) {
    World w;
    const json items = {
        {"a", {{"z", 2}, {"type", "rect"}, {"w", 10}, {"h", 10}, {"layer", "top"}, {"layer_x", 5}}},
        {"b",
         {{"z", 1}, {"type", "rect"}, {"w", 20}, {"h", 20}, {"layer", "top"}, {"layer_x", 7}, {"position", "relative"},
          {"block", 1}, {"left", true}, {"bottom", true}}},
        {"c", {{"z", 3}, {"type", "rect"}, {"w", 40}, {"h", 40}, {"x", 150}, {"fix_coords", true}}},
        {"d", {{"z", 4}, {"type", "circle"}}},
        {"e", {{"z", 5}, {"asset", "missing"}}},
        {"f",
         {{"z", 6}, {"type", "control"}, {"object", "items"}, {"object_id", 3}, {"position", "relative"}, {"block", 2},
          {"block_align", true}, {"align_x", 0}, {"align_mode", "space"}}},
        {"g",
         {{"z", 7}, {"type", "rect"}, {"custom_params", {{"alpha", 0.5}, {"name", "evil"}, {"color", {1, 0, 0}}}},
          {"effect", {{"name", "filter.nope"}}}}},
        {"h", {{"z", 8}, {"type", "rect"}, {"blur", 12}}},
        {"i",
         {{"z", 9},
          {"type", "rect"},
          {"effect",
           {{"name", "filter.blurGaussian"},
            {"params", {{"horizontal", {{"blurSize", 5}}}, {"unknown", {{"x", 1}}}, {"strength", 2}}}}}}},
        {"j", {{"z", 10}, {"type", "rect"}, {"w", 400}, {"h", 10}, {"fix_coords", true}}},
    };
    auto v = view::new_creative_view({{"assets", json::object()}},
                                     {{"layout", {{"blocks", {{{"h", 100}}, {{"h", 0}}}}, {"items", items}}}});
    ASSERT_TRUE(v);
    auto& obj = *v->obj;
    auto item = [&](const char* index) { return obj.items.count(index) ? obj.items.at(index) : nullptr; };
    std::vector<std::string> kept;
    for (const auto& [index, o] : obj.items) kept.push_back(index);
    EXPECT_EQ(kept, (std::vector<std::string>{"1", "10", "2", "3", "7", "8", "9"}));

    auto top = obj.layers.at("top");
    EXPECT_EQ(top->x, 5);  // the higher z names the layer last
    ASSERT_EQ(top->num_children(), 2u);
    EXPECT_EQ(top->child(0), item("1"));
    EXPECT_EQ(top->child(1), item("2"));
    const auto& b = *item("1");
    EXPECT_EQ((Box{b.anchorX, b.anchorY, b.x, b.y}), (Box{0, 1, -160, -140}));

    const auto& c = *item("3");  // pulled inside by fix_coords, then moved by the control item
    EXPECT_EQ(c.x, -140);
    EXPECT_EQ(c.y, -140 + 20 + (380 - 40) * 0.5);
    EXPECT_EQ(item("10")->x, 40);  // wider than the area: its left edge on the area's

    auto& g = dynamic_cast<engine::Rect&>(*item("7"));
    EXPECT_EQ(g.alpha, 0.5);
    EXPECT_EQ(g.name, "");
    EXPECT_EQ(g.fill.color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(g.fill.effect, "");
    auto& h = dynamic_cast<engine::Rect&>(*item("8"));
    EXPECT_EQ(h.fill.effect, engine::FillEffects::kBlur);
    EXPECT_EQ(h.fill.params.records.at("vertical").at("blurSize"), 12);
    auto& i = dynamic_cast<engine::Rect&>(*item("9"));
    EXPECT_EQ(i.fill.effect, engine::FillEffects::kBlur);
    EXPECT_EQ(i.fill.params.records.at("horizontal").at("blurSize"), 5);
    EXPECT_EQ(i.fill.params.records.count("unknown"), 0u);
    EXPECT_EQ(i.fill.params.numbers.at("strength"), 2);

    EXPECT_FALSE(view::new_creative_view({{"assets", json::object()}}, {{"version", 1}}));
    EXPECT_FALSE(view::new_creative_view({{"url", kTarget}}, basic_template()));
}

// A basic creative whose images are in the cache, on screen as the client puts it.
// A screen-wide object of the game beneath the ad, counting the touches that reach it.
void count_touches_beneath(World& w, int& below) {
    auto under = engine::Rect::make(320, 480);
    under->x = 160;
    under->y = 240;
    under->add_touch([&below](engine::TouchEvent&) {
        ++below;
        return true;
    });
    w.h.engine().stage()->insert(0, under);
}

std::shared_ptr<view::CreativeView> show(World& w, std::vector<std::optional<bool>>& closes,
                                         const json& creative = creative_record(), const json& tpl = basic_template()) {
    for (const char* image : {"xpcache/banner.png", "xpcache/close.png"})
        EXPECT_TRUE(engine::write_file_atomic(w.doc(image), "\x89PNG fake"));
    auto v = view::new_creative_view(creative, tpl);
    if (!v) return v;
    v->on_close = [&closes](bool action) { closes.push_back(action); };
    v->obj->x = 160;
    v->obj->y = 240;
    w.h.engine().overlay()->insert(v->obj);
    return v;
}

TEST(KestroView, KeysAreSwallowedForASecondThenTheBackKeyCloses) {
    World w;
    std::vector<std::optional<bool>> closes;
    auto v = show(w, closes);
    ASSERT_TRUE(v);
    auto& e = w.h.engine();
    EXPECT_TRUE(w.h.key("q"));
    EXPECT_TRUE(w.h.key("x"));
    w.h.advance(900);
    EXPECT_TRUE(w.h.key("q"));
    EXPECT_TRUE(closes.empty());
    w.h.advance(200);
    EXPECT_TRUE(v->back_button_enabled);
    EXPECT_FALSE(w.h.key("x"));
    EXPECT_TRUE(e.key("q", "up"));
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(w.h.key("q"));
    EXPECT_EQ(closes, (std::vector<std::optional<bool>>{false}));
    EXPECT_TRUE(v->destroyed());
    EXPECT_FALSE(w.h.key("q"));  // the view no longer listens
    EXPECT_EQ(e.overlay()->num_children(), 0u);
}

TEST(KestroView, TheActionOpensTheTargetOnlyPastTheParentalGate) {
    World w;
    game::G().kestro_settings.parental_gate = true;
    int below = 0;
    count_touches_beneath(w, below);
    std::vector<std::optional<bool>> closes;
    auto v = show(w, closes);
    ASSERT_TRUE(v);
    w.h.engine().render();  // placeholders for the absent art, the bitmap font, the star sheet
    auto& urls = w.h.engine().urls();

    w.h.tap(5, 420);  // the blocking backdrop
    w.h.tap(160, 240);
    w.h.frames(1);
    ASSERT_TRUE(w.answer_gate(false));
    w.h.frames(2);
    EXPECT_TRUE(urls.opened().empty());
    EXPECT_TRUE(closes.empty());
    EXPECT_FALSE(v->destroyed());

    w.h.tap(160, 240);
    w.h.frames(1);
    ASSERT_TRUE(w.answer_gate(true));
    w.h.frames(2);
    EXPECT_EQ(urls.opened(), std::vector<std::string>{kTarget});
    EXPECT_EQ(closes, (std::vector<std::optional<bool>>{true}));
    EXPECT_TRUE(v->destroyed());

    closes.clear();
    auto again = show(w, closes);
    w.h.tap(300, 20);  // the close button in the top-right corner
    EXPECT_EQ(closes, (std::vector<std::optional<bool>>{false}));
    EXPECT_EQ(urls.opened().size(), 1u);
    EXPECT_EQ(below, 0);
}

// The gate is its own dialog: however the view went while it was up, its answer opens nothing and tells
// nobody.
TEST(KestroView, AGateAnsweredAfterTheViewWentDoesNothing) {
    for (const std::string how : {"destroy", "object destroyed", "dropped"}) {
        SCOPED_TRACE(how);
        World w;
        game::G().kestro_settings.parental_gate = true;
        std::vector<std::optional<bool>> closes;
        auto v = show(w, closes);
        ASSERT_TRUE(v);
        w.h.engine().render();
        w.h.tap(160, 240);
        w.h.frames(1);
        if (how == "destroy") v->destroy();
        if (how == "object destroyed") v->obj->destroy();
        if (how == "dropped") v.reset();
        ASSERT_TRUE(w.answer_gate(true));
        w.h.frames(2);
        EXPECT_TRUE(w.h.engine().urls().opened().empty());
        EXPECT_TRUE(closes.empty());
        EXPECT_EQ(w.h.engine().overlay()->num_children(), 0u);
    }
}

TEST(KestroView, ABareTemplateStillTakesEveryTouchAndCanBeClosed) {
    World w;
    int below = 0;
    count_touches_beneath(w, below);
    // No blocking item, no close button, an item asking for 60000 x 60000 units and a target no browser
    // should open.
    json tpl = {{"version", 2},
                {"layout",
                 {{"type", "portrait"},
                  {"items",
                   {{"huge", {{"z", 1}, {"asset", "banner"}, {"w", 60000}, {"h", 60000}, {"x", 0}, {"y", 5000}}},
                    {"banner", {{"z", 2}, {"asset", "banner"}, {"w", 100}, {"h", 100}, {"touch_id", "action"}}}}}}}};
    json creative = creative_record();
    creative["url"] = "javascript:alert(1)";
    std::vector<std::optional<bool>> closes;
    auto v = show(w, closes, creative, tpl);
    ASSERT_TRUE(v);
    w.h.engine().render();
    const auto huge = v->obj->items.at("1");
    EXPECT_LE(huge->get_width(), 4 * 570.0);
    EXPECT_LE(huge->get_height(), 4 * 570.0);

    for (auto [x, y] : {std::pair{5.0, 420.0}, std::pair{300.0, 470.0}, std::pair{20.0, 20.0}}) w.h.tap(x, y);
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(closes.empty());

    w.h.tap(160, 240);  // the action: the gate is off here, so it opens at once, and the target is refused
    w.h.frames(2);
    EXPECT_TRUE(w.h.engine().urls().opened().empty());
    EXPECT_EQ(closes, (std::vector<std::optional<bool>>{false}));

    closes.clear();
    auto again = show(w, closes, creative_record(), tpl);
    ASSERT_TRUE(again);
    auto button = w.h.find("kestro_close_button");
    ASSERT_TRUE(button);
    w.h.tap("kestro_close_button");
    EXPECT_EQ(closes, (std::vector<std::optional<bool>>{false}));
    EXPECT_TRUE(again->destroyed());
    EXPECT_EQ(below, 0);
}

}  // namespace
