/*
 * Builds a sliding debug panel whose rows show live objects as a tree. runtime, of_display and
 * of_json wrap an object in a Value whose fields function lists the next level when called;
 * new_row turns a Value into a title, and a tap on a table's title runs expand or collapse. Both
 * restack the rows up to the root with reposition, then refresh the list's scroll height through
 * the panel kept in the globals. Browser::show and Browser::touch slide the panel between hidden_x
 * and shown_x. init stores the panel in the globals before it loads the root row.
 */
#include "game/framework/tq_object_browser.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/input/screen.hpp"
#include "engine/util/files.hpp"
#include "engine/util/number_text.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/utils.hpp"

namespace game::tq_object_browser {

using nlohmann::json;

namespace {

constexpr const char* kBoldFont = "";  // the platform's bold font
constexpr const char* kPlainFont = "DejaVuSans";
constexpr double kTitleSize = 10;

// Printed whenever the module is loaded: it is loaded in debug builds only.
void say(const std::string& text) {
    const long secs = static_cast<long>(std::floor(game::G().engine.clock().wall_seconds()));
    game::print_line("TQ_TOB (" + std::to_string(secs) + "): " + text);
}

engine::Color colour(const json& c) {
    // Four components are read even for the colours given as three numbers, so rgb2unit has to
    // supply the opacity for those.
    const auto u = utils::rgb2unit(c);
    return {u[0], u[1], u[2], u[3]};
}

Value leaf(std::string kind, std::string text) {
    Value v;
    v.kind = std::move(kind);
    v.text = std::move(text);
    return v;
}

Value number_value(double v) { return leaf("number", engine::whole_number_text(v)); }
Value bool_value(bool v) { return leaf("boolean", v ? "true" : "false"); }
Value text_value(const std::string& s) { return leaf("string", s); }

// The fields stay a function, not a finished list, so a level is built when its row opens.
// Building them here would never end, because a display object lists its parent and the parent
// lists its children.
Value table(std::string text, std::function<std::vector<std::pair<std::string, Value>>()> fields) {
    Value v;
    v.kind = "table";
    v.text = std::move(text);
    v.fields = std::move(fields);
    return v;
}

std::string address_of(const void* p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

}  // namespace

// The image in the documents folder and its sheet: a knob of 40 x 40 and four track pieces of 16 x 40.
const Asset slider_sheet = {
    "slider_sheet.png",
    "iVBORw0KGgoAAAANSUhEUgAAAIAAAACACAYAAADDPmHLAAABB0lEQVR42u3bUQqCQBSG0VmOy2457sVF3HpIiIgRHQVv9xyY9+L/"
    "HmLS1mDMHP1DwdHFYHgh1Bh+WaJ7hPCH42+Nvi8G0ox/dPjtECgzvgiMLwLjiyBFAFeP/zsCSo0vAgEIoPr4IhDAjgDOuo6+6nx9"
    "2rnFyBHA2zQ9ItNZP/frW8XIKTN+L4Js439GIAABCGAkgKzjr0cAAhCAAAQgAAH4ESgAAdw1ABdBxS+CXAW7CvZnEP4OFoAA8EiY"
    "ADwUKgKPhYvAiyF4NQwvh+L1cE6+hqVoCBSMAQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAbugJ"
    "EM+PhSZ7ZqMAAAAASUVORK5CYII=",
};

// The frames lie side by side: the knob takes x 0 to 40, the pieces start at 40, 56, 72 and 88,
// and the last ends at 104 of the 128 units.
engine::SheetData slider_sheet_data() {
    return {.frames = {{0, 0, 40, 40}, {40, 0, 16, 40}, {56, 0, 16, 40}, {72, 0, 16, 40}, {88, 0, 16, 40}},
            .sheetContentWidth = 128,
            .sheetContentHeight = 128};
}

Value of_json(const json& value) {
    if (value.is_null()) return {};
    if (value.is_boolean()) return bool_value(value.get<bool>());
    if (value.is_number()) return number_value(value.get<double>());
    if (value.is_string()) return text_value(value.get<std::string>());
    if (value.is_binary()) return leaf("userdata", "binary");
    // The function outlives the caller's value, so it owns a copy. Reopening the row lists this
    // same copy again, not later changes to the source.
    auto copy = std::make_shared<const json>(value);
    return table("table (" + std::to_string(value.size()) + ")", [copy] {
        std::vector<std::pair<std::string, Value>> out;
        if (copy->is_array()) {
            for (size_t i = 0; i < copy->size(); ++i) out.emplace_back(std::to_string(i + 1), of_json((*copy)[i]));
        } else {
            // The key decides whether a value is replaced by a placeholder. Nested objects come
            // back through this function when they open, so their keys are checked too.
            for (const auto& [k, v] : copy->items())
                out.emplace_back(k, utils::is_secret_key(k) ? text_value("<hidden>") : of_json(v));
        }
        return out;
    });
}

Value of_display(const engine::DisplayPtr& object) {
    if (!object) return {};
    // Held weakly, so an open browser does not keep a display object alive. Once the object is
    // gone its row opens with no children.
    std::weak_ptr<engine::DisplayObject> weak = object;
    const std::string text =
        std::string(object->kind()) + ": " + (object->name.empty() ? address_of(object.get()) : object->name);
    return table(text, [weak] {
        std::vector<std::pair<std::string, Value>> out;
        auto o = weak.lock();
        if (!o) return out;
        out.emplace_back("name", text_value(o->name));
        out.emplace_back("kind", text_value(o->kind()));
        out.emplace_back("x", number_value(o->x));
        out.emplace_back("y", number_value(o->y));
        out.emplace_back("rotation", number_value(o->rotation));
        out.emplace_back("xScale", number_value(o->xScale));
        out.emplace_back("yScale", number_value(o->yScale));
        out.emplace_back("alpha", number_value(o->alpha));
        out.emplace_back("isVisible", bool_value(o->isVisible));
        out.emplace_back("isHitTestable", bool_value(o->isHitTestable));
        out.emplace_back("anchorX", number_value(o->anchorX));
        out.emplace_back("anchorY", number_value(o->anchorY));
        out.emplace_back("width", number_value(o->get_width()));
        out.emplace_back("height", number_value(o->get_height()));
        // A parent leads back to this object among its children, so the tree can be followed in
        // circles, one tap per level.
        if (auto* p = o->parent()) out.emplace_back("parent", of_display(p->shared_from_this()));
        if (auto* b = dynamic_cast<lib_object::BaseObject*>(o.get())) {
            out.emplace_back("data", of_json(b->data));
            // A copy, so the count in the title and the rows below it agree even if the object's
            // items change between the two openings.
            auto items = b->items;
            out.emplace_back("items", table("table (" + std::to_string(items.size()) + ")", [items] {
                                 std::vector<std::pair<std::string, Value>> named;
                                 for (const auto& [k, v] : items) named.emplace_back(k, of_display(v));
                                 return named;
                             }));
        }
        if (o->is_group()) {
            const auto& kids = static_cast<engine::Group&>(*o).children();
            for (size_t i = 0; i < kids.size(); ++i) out.emplace_back(std::to_string(i + 1), of_display(kids[i]));
        }
        return out;
    });
}

Value runtime(engine::Engine& e) {
    // A plain pointer is kept, so the engine has to outlive the rows made from this Value.
    engine::Engine* ep = &e;
    return table("Runtime", [ep] {
        std::vector<std::pair<std::string, Value>> out;
        for (const std::string& name : ep->events().names()) {
            // The count is fixed when the Runtime row opens; opening an event then lists that many
            // numbered lines, not the listeners themselves.
            const size_t n = ep->events().count(name);
            out.emplace_back(name, table("listeners (" + std::to_string(n) + ")", [n] {
                                 std::vector<std::pair<std::string, Value>> fns;
                                 for (size_t i = 1; i <= n; ++i) fns.emplace_back(std::to_string(i), leaf("function", "function: listener"));
                                 return fns;
                             }));
        }
        out.emplace_back("_stage", of_display(ep->stage()));
        // The timers are written out as JSON so that of_json can show them. They are a snapshot:
        // closing and reopening the Runtime row reads them again.
        json timers = json::array();
        for (const auto& t : ep->timers().list())
            timers.push_back({{"handle", t.handle.id}, {"tag", t.tag}, {"delay", t.delay}, {"iterations", t.iterations},
                              {"count", t.count}, {"paused", t.paused}, {"remaining", t.remaining}});
        out.emplace_back("_timers", of_json(timers));
        if (game::has_globals()) {
            out.emplace_back("kestro_settings", of_json(settings::encode(game::G().kestro_settings)));
            out.emplace_back("session", of_json(session::encode(game::G().session)));
        }
        return out;
    });
}

// ---- rows ----

std::shared_ptr<Row> new_row(const Value& object, const RowParams& params) {
    auto& e = game::G().engine;
    auto row = std::shared_ptr<Row>(new Row(e));
    row->object_handle = object;
    row->kind = object.kind;
    const bool is_table = object.is_table();
    row->title = engine::Text::make(e.resources(), params.title.value_or(object.text),
                                    {.font = is_table ? kBoldFont : kPlainFont, .size = kTitleSize});
    row->title->color = colour(is_table ? blue::text_table : object.kind == "function" ? blue::text_func : blue::text);
    // Anchored at its top left corner, so y plus height is the line just below the title, which
    // Row::reposition relies on.
    row->title->anchorX = row->title->anchorY = 0;
    row->title->x = params.x;
    row->title->y = params.y;
    row->insert(row->title);
    if (is_table) {
        // The title belongs to the row, so a shared pointer in its handler would keep the row
        // alive in a circle. The plain pointer is used through the row's owner instead.
        Row* r = row.get();
        row->title->add_touch(row->owner.bind([r](engine::TouchEvent& ev) { return r->touch(ev); }));
    }
    // Dropping the Value frees what its fields function captured, such as a JSON copy or a copied
    // item list, even if something still holds the destroyed row.
    row->on_destroy = [](lib_object::BaseObject& b) { static_cast<Row&>(b).object_handle = Value{}; };
    // The list is tried first so that the row goes in through ScrollView's own insert, not the one
    // for a plain group.
    if (auto* list = dynamic_cast<engine::ScrollView*>(params.group.get())) list->insert(row);
    else if (params.group) params.group->insert(row);
    return row;
}

void Row::expand() {
    say("expand");
    // The fields are read at this moment, so closing and reopening a row refreshes it. A Value
    // without a fields function gives no children.
    const auto fields = object_handle.fields ? object_handle.fields() : std::vector<std::pair<std::string, Value>>{};
    // The parent holds its child rows in items, so the link back up is weak to avoid a circle of
    // owners.
    std::weak_ptr<Row> self = std::static_pointer_cast<Row>(shared_from_this());
    size_t n = 0;
    for (const auto& [key, value] : fields) {
        ++n;
        std::string text = value.text + " : " + key;
        // Row 100 carries the mark and is the last one made; the loop stops right after it, which
        // bounds the work one tap can cause.
        if (n == kMaxChildren) text += "  ... continues ...";
        // Only the title is indented, the row itself is not shifted sideways. With the root title
        // at x 20, the next levels sit at 40 and 60.
        auto child = new_row(value, {.title = text,
                                     .group = std::static_pointer_cast<engine::Group>(shared_from_this()),
                                     .x = title->x + kIndent,
                                     .y = title->y});
        child->parent_row = self;
        const std::string name = "row_" + std::to_string(n);
        items[name] = child;
        // rows keeps the field order. Sorted by name, row_10 would come before row_2.
        rows.push_back(name);
        if (n == kMaxChildren) break;
    }
    reposition();
    if (game::G().tq_object_browser) game::G().tq_object_browser->reposition();
}

void Row::collapse() {
    say("collapse");
    // Destroying a child row takes its own open rows with it. The names are cleared before the
    // restacking so that reposition finds nothing left to place.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) destroy_item(*it);
    rows.clear();
    reposition();
    if (game::G().tq_object_browser) game::G().tq_object_browser->reposition();
}

// Stacks the child rows under the title, each by its full height with whatever is open inside it.
// With a title 12 high at y 0, the first child goes to 12; if that child is open and 36 high, the
// second goes to 48.
void Row::reposition() {
    say("reposition");
    double y = title->y + title->get_height();
    for (const std::string& name : rows) {
        auto it = items.find(name);
        if (it == items.end() || !it->second) continue;
        it->second->y = y;
        y += it->second->get_height();
    }
    // This row's height may have changed, so the parent has to move the rows below it. Going from
    // the inside out means each parent measures finished children.
    if (auto up = parent_row.lock()) up->reposition();
}

bool Row::touch(engine::TouchEvent& ev) {
    auto& input = game::G().engine.input();
    if (ev.phase == "began") {
        // The focus keeps the later phases of this touch coming to the title even when the finger
        // leaves it.
        input.set_focus(title);
    } else if (ev.phase == "moved") {
        // More than 15 units of vertical travel means a scroll, so the touch is handed to the
        // list; shorter movement stays a tap on the row.
        if (std::fabs(ev.y - ev.yStart) > kScrollSlop && game::G().tq_object_browser)
            game::G().tq_object_browser->take_focus(ev);
    } else if (ev.phase == "ended" || ev.phase == "cancelled") {
        input.set_focus(nullptr);
        if (expanded) {
            collapse();
            expanded = false;
        } else {
            expanded = true;
            expand();
        }
    }
    return true;
}

// ---- panel ----

void Browser::show(bool to_shown, bool at_once) {
    // Both running slides are stopped first, or an old one would go on pulling the panel or its
    // handle towards the other place.
    cancel_transition();
    if (handle_slide_) engine_.transitions().cancel(handle_slide_);
    handle_slide_ = {};
    const double tx = to_shown ? shown_x : hidden_x;
    // The panel's origin is at its middle height, so -H / 2 is its top edge. Open, the handle sits
    // at the top; closed, it returns to its resting height.
    const double ty = to_shown ? -H / 2 + handle->get_height() / 2 : handle_rest.y;
    to_front();
    if (at_once) {
        x = tx;
        handle->y = ty;
    } else {
        // The time follows the distance left, so the speed stays the same from any place: 300
        // units take 400 ms. The handle gets the same time and lands together with the panel.
        const int time = static_cast<int>(std::lround(std::fabs(x - tx) / kSpeed));
        transition = owner.to(shared_from_this(), {.time = time, .x = tx, .easing = "outBounce"});
        handle_slide_ = owner.to(handle, {.time = time, .y = ty, .easing = "outBounce"});
    }
    shown = to_shown;
}

bool Browser::touch(engine::TouchEvent& ev) {
    auto& input = engine_.input();
    if (ev.phase == "began") {
        cancel_transition();
        input.set_focus(handle);
        // The distance from the panel's x to the finger is kept through the drag, so the panel
        // does not jump to the finger.
        grab_ = ev.x - x;
    } else if (ev.phase == "moved") {
        // std::clamp needs shown_x to be no greater than hidden_x, which holds while the panel is
        // at least 10 units wide.
        x = std::clamp(ev.x - grab_, shown_x, hidden_x);
    } else if (ev.phase == "ended" || ev.phase == "cancelled") {
        input.set_focus(nullptr);
        // A pull to the left gives a positive d. With d at 60 the panel opens, at -60 it closes,
        // at 1 it flips, and at 20 it slides back to the state it had.
        const double d = ev.xStart - ev.x;
        if (std::fabs(d) >= kPull) show(d > 0);
        else if (std::fabs(d) <= kTap) show(!shown);
        else show(shown);
    }
    return true;
}

void Browser::load_menu() {
    // The old tree is destroyed before the new root goes into the list, so the two never overlap.
    if (root) root->destroy();
    root = new_row(runtime(engine_), {.group = list, .x = 20, .y = 0});
    reposition();
}

void Browser::reposition() {
    if (list) list->setScrollHeight(list->content()->get_height());
}

void Browser::take_focus(const engine::TouchEvent& ev) {
    if (list) list->takeFocus(ev);
}

Browser& init() {
    auto& g = game::G();
    auto& e = g.engine;
    say("init()");
    e.set_background({1, 1, 1, 1});
    for (const Asset* a : {&slider_sheet}) {
        const std::string name(a->filename);
        if (utils::fileExists(name)) continue;
        say("create asset: " + name);
        const std::string bytes = utils::base64_decode(a->base64);
        auto path = engine::join_plain(e.dirs().documents, name);
        // The checks run in this order because the path may be empty and is dereferenced last. A
        // failure is only logged, and the panel is still made.
        if (bytes.empty() || !path || !engine::write_file_atomic(*path, bytes)) say("cannot write " + name);
    }
    // A repeated call ends here with the existing panel, after setting the background and
    // restoring a missing asset again.
    if (g.tq_object_browser) return *g.tq_object_browser;

    const auto& fit = e.screen();
    auto panel = std::shared_ptr<Browser>(new Browser(e));
    panel->W = fit.actualContentWidth - 40;
    panel->H = fit.actualContentHeight - 40;
    // With an origin of 0 and a width of 480, W is 440, hidden_x 480 and shown_x 50. The open
    // panel ends at 490, so its right rounded corners lie past the screen edge.
    panel->hidden_x = fit.screenOriginX + fit.actualContentWidth;
    panel->shown_x = panel->hidden_x - panel->W + 10;
    panel->x = panel->hidden_x;
    panel->y = engine::kContentHeight / 2;
    panel->name = "tq_object_browser";
    auto bg = panel->add_layer("bg");
    auto menu = panel->add_layer("menu");

    panel->frame = engine::RoundedRect::make(panel->W, panel->H, 10);
    panel->frame->fill = engine::Paint::solid(colour(blue::bg));
    const engine::Color stroke = colour(blue::stroke);
    panel->frame->setStrokeColor(stroke.r, stroke.g, stroke.b, stroke.a);
    panel->frame->strokeWidth = 3;
    // The panel's x is its left edge, so at hidden_x the whole frame is off the screen and just
    // the handle sticks out.
    panel->frame->anchorX = 0;
    panel->frame->anchorY = 0.5;
    // The frame answers every touch, so a finger on an empty part of the panel does not reach the
    // scene beneath.
    panel->frame->add_touch([](engine::TouchEvent&) { return true; });
    bg->insert(panel->frame);

    panel->handle = engine::Group::make();
    panel->handle->name = "tq_object_browser_handle";
    panel->handle->x = panel->handle_rest.x;
    panel->handle->y = panel->handle_rest.y;
    auto tab = engine::RoundedRect::make(15, 50, 7.5);
    tab->fill = engine::Paint::solid(colour(blue::handle));
    tab->setStrokeColor(stroke.r, stroke.g, stroke.b, stroke.a);
    tab->strokeWidth = 3;
    // The right edge of the tab sits at the handle's x, 2 units left of the frame, so it stays
    // within reach while the panel is hidden.
    tab->anchorX = 1;
    panel->handle->insert(tab);
    auto mark = engine::Text::make(e.resources(), "<°)))>{", {.font = kBoldFont, .size = 8});
    mark->color = colour(blue::logo);
    mark->x = -10;
    mark->rotation = 270;
    panel->handle->insert(mark);
    Browser* p = panel.get();
    panel->handle->add_touch(panel->owner.bind([p](engine::TouchEvent& ev) { return p->touch(ev); }));
    bg->insert(panel->handle);

    panel->list = engine::ScrollView::make(e, {.left = 10,
                                               .top = -panel->H / 2 + 10,
                                               .width = panel->W - 20,
                                               .height = panel->H - 40,
                                               .scrollWidth = 600,
                                               .scrollHeight = 800,
                                               .hideBackground = true,
                                               .topPadding = 10,
                                               .bottomPadding = 40,
                                               .horizontalScrollDisabled = true});
    menu->insert(panel->list);

    // The panel joins the stage before show, which brings it to the front, and it is in the
    // globals before any row can be tapped, since the rows reach it there.
    e.stage()->insert(panel);
    g.tq_object_browser = panel;
    panel->load_menu();
    panel->show(false, true);
    return *panel;
}

Browser& load() {
    auto& g = game::G();
    return g.tq_object_browser ? *g.tq_object_browser : init();
}

}  // namespace game::tq_object_browser
