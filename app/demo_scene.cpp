#include "app/demo_scene.hpp"

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"

namespace app {

namespace {
class DemoScene : public engine::Scene {
public:
    explicit DemoScene(engine::Engine& e) : e_(e) {}

    void create() override {
        using namespace engine;
        auto bg = Rect::make(kDesignWidth, kDesignHeight);
        bg->x = kContentWidth / 2;
        bg->y = kContentHeight / 2;
        bg->setFillColor(0.55, 0.8, 0.95);
        view->insert(bg);

        auto title = Text::make(e_.resources(), "Medlings 3", {"", 32, 0, "center"});
        title->x = kContentWidth / 2;
        title->y = 60;
        title->setFillColor(1, 1, 1);
        view->insert(title);

        auto card = RoundedRect::make(200, 120, 16);
        card->x = kContentWidth / 2;
        card->y = 200;
        card->setFillColor(1, 1, 1, 0.9);
        card->strokeWidth = 3;
        card->setStrokeColor(0.2, 0.4, 0.7);
        view->insert(card);

        auto pic = Image::make(e_.resources(), "images/demo/patient.png", 90, 90);
        pic->name = "demo_picture";
        pic->x = kContentWidth / 2;
        pic->y = 200;
        view->insert(pic);
        e_.transitions().to(pic, {.time = 1200, .rotation = 360, .easing = "inOutQuad"});

        auto button = Circle::make(36);
        button->name = "demo_button";
        button->x = kContentWidth / 2;
        button->y = 360;
        button->setFillColor(0.95, 0.45, 0.35);
        view->insert(button);
        auto label = Text::make(e_.resources(), "Tap me", {"", 14, 0, "center"});
        label->x = button->x;
        label->y = button->y;
        view->insert(label);
        std::weak_ptr<Circle> weak = button;
        button->add_tap([this, weak](TouchEvent&) {
            if (auto b = weak.lock())
                e_.transitions().to(b, {.time = 150, .xScale = b->xScale > 1 ? 1.0 : 1.3,
                                        .yScale = b->yScale > 1 ? 1.0 : 1.3, .easing = "outBack"});
            return true;
        });
    }

private:
    engine::Engine& e_;
};
}  // namespace

std::unique_ptr<engine::Scene> make_demo_scene(engine::Engine& e) { return std::make_unique<DemoScene>(e); }

}  // namespace app
