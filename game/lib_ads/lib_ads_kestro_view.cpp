#include "game/lib_ads/lib_ads_kestro_view.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/core/engine.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/effects/fill_effects.hpp"
#include "engine/media/bitmap_font.hpp"
#include "engine/media/image_sheet.hpp"
#include "engine/media/sprite.hpp"
#include "engine/util/files.hpp"
#include "engine/util/json.hpp"
#include "engine/util/number_text.hpp"
#include "engine/util/printable.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/parental_gate.hpp"
#include "game/lib_ads/json_number.hpp"

namespace game::lib_ads_kestro_view {

using nlohmann::json;

namespace {

constexpr const char* kTag = "LIB_ADS_KESTRO";

void say(const std::string& text) { game::debug(kTag, text); }

// Sizes and scales from a template, in units: a few screens at most, so a hostile item cannot ask the
// renderer for gigabytes.
constexpr double kMaxSize = 4 * 570.0;
constexpr double kMaxScale = 16;
constexpr double kMaxBlur = 64;
constexpr double kCloseButtonSize = 43, kCloseButtonMargin = 8;

double sane_size(double v) { return std::clamp(v, 0.0, kMaxSize); }
double sane_scale(double v) { return std::clamp(v, -kMaxScale, kMaxScale); }

bool is_web_address(const std::string& url) {
    auto starts = [&url](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// A finite number, or a text that reads wholly as one.
std::optional<double> num(const json& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(key);
    if (it == record.end()) return std::nullopt;
    auto v = lib_ads::as_number(*it);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

double num_or(const json& record, const char* key, double def) { return num(record, key).value_or(def); }

// A record's field, null when the record is not an object or lacks it.
json field(const json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? json() : *it;
}

// Present and neither null nor false, as a script would test it.
bool flag(const json& record, const char* key) {
    if (!record.is_object()) return false;
    auto it = record.find(key);
    return it != record.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
}

// A text, or a number written as text (keys of tables may come either way).
std::optional<std::string> text(const json& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(key);
    if (it == record.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return engine::json_number_text(*it);
    return std::nullopt;
}

// 1 to 4 components from 0 to 1: grey; grey and alpha; red, green, blue; red, green, blue and alpha.
std::optional<engine::Color> colour(const json& list) {
    if (!list.is_array() || list.empty() || list.size() > 4) return std::nullopt;
    std::vector<double> c;
    for (const json& v : list) {
        auto d = lib_ads::as_number(v);
        if (!d || !std::isfinite(*d)) return std::nullopt;
        c.push_back(std::clamp(*d, 0.0, 1.0));
    }
    switch (c.size()) {
    case 1: return engine::Color{c[0], c[0], c[0], 1};
    case 2: return engine::Color{c[0], c[0], c[0], c[1]};
    case 3: return engine::Color{c[0], c[1], c[2], 1};
    default: return engine::Color{c[0], c[1], c[2], c[3]};
    }
}

engine::Bounds box(double x0, double y0, double x1, double y1) {
    engine::Bounds b;
    b.add(engine::Vec2{x0, y0});
    b.add(engine::Vec2{x1, y1});
    return b;
}

std::string file_name_of(const std::string& address) {
    const size_t slash = address.rfind('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

engine::Paint* fill_of(engine::DisplayObject& o) {
    if (auto* image = dynamic_cast<engine::Image*>(&o)) return &image->fill;
    if (auto* shape = dynamic_cast<engine::Shape*>(&o)) return &shape->fill;
    return nullptr;
}

// The display properties a template may set; anything else is refused.
bool set_property(engine::DisplayObject& o, const std::string& key, const json& value) {
    if (key == "isVisible" || key == "isHitTestable") {
        if (!value.is_boolean()) return false;
        (key == "isVisible" ? o.isVisible : o.isHitTestable) = value.get<bool>();
        return true;
    }
    auto v = lib_ads::as_number(value);
    if (!v || !std::isfinite(*v)) return false;
    if (key == "x") o.x = *v;
    else if (key == "y") o.y = *v;
    else if (key == "rotation") o.rotation = *v;
    else if (key == "xScale") o.xScale = sane_scale(*v);
    else if (key == "yScale") o.yScale = sane_scale(*v);
    else if (key == "alpha") o.alpha = std::clamp(*v, 0.0, 1.0);
    else if (key == "anchorX") o.anchorX = *v;
    else if (key == "anchorY") o.anchorY = *v;
    else if (key == "width") o.set_width(sane_size(*v));
    else if (key == "height") o.set_height(sane_size(*v));
    else return false;
    return true;
}

// A plain number is set; a table goes into the filter's parameter record of that name, when it has one.
void merge_params(engine::EffectParams& into, const engine::EffectParams& defaults, const json& params) {
    if (!params.is_object()) return;
    for (const auto& [k, v] : params.items()) {
        if (v.is_object()) {
            if (!defaults.records.count(k)) continue;
            for (const auto& [ik, iv] : v.items())
                if (auto d = lib_ads::as_number(iv); d && std::isfinite(*d)) into.records[k][ik] = *d;
        } else if (auto d = lib_ads::as_number(v); d && std::isfinite(*d)) {
            into.numbers[k] = *d;
        }
    }
}

void apply_effects(engine::Engine& e, engine::DisplayObject& o, const json& item) {
    engine::Paint* fill = fill_of(o);
    if (!fill) return;
    if (flag(item, "blur")) {
        const double size = std::clamp(num_or(item, "blur", kMaxBlur), 0.0, kMaxBlur);
        fill->effect = engine::FillEffects::kBlur;
        fill->params = {};
        fill->params.records["horizontal"]["blurSize"] = size;
        fill->params.records["vertical"]["blurSize"] = size;
        return;
    }
    auto effect = item.find("effect");
    if (effect == item.end() || !effect->is_object()) return;
    auto name = text(*effect, "name");
    if (!name) return;
    auto& effects = e.fill_effects();
    if (!engine::FillEffects::is_builtin(*name) && !effects.find(*name)) {
        say("unknown filter " + engine::printable(*name) + ": drawn plain");
        return;
    }
    fill->effect = *name;
    fill->params = {};
    merge_params(fill->params, effects.defaults_of(*name), field(*effect, "params"));
}

void apply_custom(engine::DisplayObject& o, const json& item) {
    auto custom = item.find("custom_params");
    if (custom == item.end() || !custom->is_object()) return;
    for (const auto& [k, v] : custom->items()) {
        if (k == "color") {
            auto c = colour(v);
            if (!c) continue;
            if (auto* shape = dynamic_cast<engine::Shape*>(&o)) shape->fill.color = *c;
            else if (dynamic_cast<engine::Image*>(&o)) o.tint = *c;
            continue;
        }
        if (!set_property(o, k, v)) say("custom_params: " + engine::printable(k) + " not set");
    }
}

// Where the centre of an object's bounds goes: within the free room ("space") or along the whole band.
double aligned_centre(double lo, double hi, double size, double align, bool space) {
    const double room = hi - lo;
    return space ? lo + size / 2 + std::max(0.0, room - size) * align : lo + room * align;
}

void place_relative(engine::DisplayObject& o, const json& item, const engine::Bounds& b) {
    if (o.is_group() || flag(item, "block_align")) {
        const bool space = text(item, "align_mode").value_or("") == "space";
        const engine::Bounds now = o.parent_bounds();
        const double cx = now.empty ? o.x : (now.xMin + now.xMax) / 2;
        const double cy = now.empty ? o.y : (now.yMin + now.yMax) / 2;
        o.x += aligned_centre(b.xMin, b.xMax, now.width(), num_or(item, "align_x", 0.5), space) - cx;
        o.y += aligned_centre(b.yMin, b.yMax, now.height(), num_or(item, "align_y", 0.5), space) - cy;
        return;
    }
    if (flag(item, "left")) {
        o.anchorX = num_or(item, "anchor_x", 0);
        o.x = b.xMin;
    } else if (flag(item, "right")) {
        o.anchorX = num_or(item, "anchor_x", 1);
        o.x = b.xMax;
    } else {
        o.anchorX = num_or(item, "anchor_x", 0.5);
        o.x = 0;
    }
    if (flag(item, "top")) {
        o.anchorY = num_or(item, "anchor_y", 0);
        o.y = b.yMin;
    } else if (flag(item, "bottom")) {
        o.anchorY = num_or(item, "anchor_y", 1);
        o.y = b.yMax;
    } else {
        o.anchorY = num_or(item, "anchor_y", 0.5);
        o.y = 0;
    }
}

// One move per axis, so an object wider than the area ends on the left (top) edge.
void fix_coords(engine::DisplayObject& o, double W, double H) {
    const engine::Bounds b = o.parent_bounds();
    if (b.empty) return;
    if (b.xMin < -W / 2) o.x += -W / 2 - b.xMin;
    else if (b.xMax > W / 2) o.x -= b.xMax - W / 2;
    if (b.yMin < -H / 2) o.y += -H / 2 - b.yMin;
    else if (b.yMax > H / 2) o.y -= b.yMax - H / 2;
}

bool is_back_key(engine::Engine& e, const std::string& name) {
    const auto& dev = e.system();
    return (name == "back" && dev.platform == "android") || (name == "q" && dev.environment == "simulator");
}

struct Item {
    json record;
    double z = 1;
};

std::vector<Item> ordered_items(const json& items) {
    std::vector<Item> out;
    if (!items.is_object() && !items.is_array()) return out;
    for (const json& record : items) {
        if (!record.is_object()) continue;
        out.push_back({record, num_or(record, "z", 1)});
    }
    std::stable_sort(out.begin(), out.end(), [](const Item& a, const Item& b) { return a.z < b.z; });
    return out;
}

class Builder {
public:
    Builder(engine::Engine& e, CreativeView& view, const json& creative, std::vector<engine::Bounds> blocks)
        : e_(e), view_(view), creative_(creative), blocks_(std::move(blocks)) {}

    void item(const json& it, int index) {
        auto& obj = *view_.obj;
        const std::string layer_name = text(it, "layer").value_or("main");
        auto layer = layer_of(layer_name);
        if (!layer) return;
        layer->x = num_or(it, "layer_x", 0);
        layer->y = num_or(it, "layer_y", 0);
        std::shared_ptr<engine::Group> parent = layer;
        const auto group_name = text(it, "group");
        if (group_name && !group_name->empty()) {
            auto g = obj.groups.find(*group_name);
            parent = g != obj.groups.end() && g->second ? g->second : obj.add_group(*group_name, layer_name);
            if (!parent) return;
            parent->x = num_or(it, "group_x", 0);
            parent->y = num_or(it, "group_y", 0);
        }

        const std::string type = text(it, "type").value_or("image");
        engine::DisplayPtr o = make(type, it, *parent);
        if (!o) return;

        std::string position = text(it, "position").value_or("fixed");
        if (group_name && !group_name->empty() && type != "control") position = "fixed";
        if (position == "relative") {
            place_relative(*o, it, block(it));
        } else {
            o->anchorX = num_or(it, "anchor_x", 0.5);
            o->anchorY = num_or(it, "anchor_y", 0.5);
            o->x = num_or(it, "x", 0);
            o->y = num_or(it, "y", 0);
        }
        o->x += num_or(it, "offset_x", 0);
        o->y += num_or(it, "offset_y", 0);
        if (flag(it, "fix_coords")) fix_coords(*o, view_.W, view_.H);

        if (auto id = text(it, "touch_id")) view_.set_touch_id(o, *id);
        apply_effects(e_, *o, it);
        apply_custom(*o, it);
        if (type != "control") obj.items[std::to_string(index)] = o;
    }

private:
    std::shared_ptr<engine::Group> layer_of(const std::string& name) {
        auto& layers = view_.obj->layers;
        if (auto l = layers.find(name); l != layers.end() && l->second) return l->second;
        return view_.obj->add_layer(name);
    }

    engine::Bounds block(const json& it) const {
        if (auto n = num(it, "block"); n && *n >= 1 && *n <= static_cast<double>(blocks_.size()) && *n == std::floor(*n))
            return blocks_[static_cast<size_t>(*n) - 1];
        return box(-view_.W / 2, -view_.H / 2, view_.W / 2, view_.H / 2);
    }

    engine::DisplayPtr make(const std::string& type, const json& it, engine::Group& parent) {
        const double w = sane_size(num_or(it, "w", view_.W)), h = sane_size(num_or(it, "h", view_.H));
        if (type == "rect") {
            auto r = engine::Rect::make(w, h);
            r->fill = engine::Paint::solid(colour(field(it, "color")).value_or(engine::Color{1, 1, 1, 1}));
            parent.insert(r);
            return r;
        }
        if (type == "image") {
            const auto key = text(it, "asset");
            const auto assets = creative_.find("assets");
            std::optional<std::string> address;
            if (key && assets != creative_.end() && assets->is_object())
                if (auto a = assets->find(*key); a != assets->end() && a->is_string()) address = a->get<std::string>();
            if (!address) return skip("image item without its asset");
            const std::string name = file_name_of(*address);
            if (!engine::is_plain_name(name)) return skip("refused image name " + engine::printable(name));
            const std::string path = std::string(kCacheFolder) + "/" + name;
            if (!cached(path)) return skip("image not in the cache: " + engine::printable(name));
            auto image = engine::Image::make(e_.resources(), path, w, h, engine::BaseDir::Documents);
            parent.insert(image);
            return image;
        }
        if (type == "rating") {
            json options = it;
            for (const char* k : {"rating_value", "users_value", "rating_show", "users_show"})
                options[k] = field(creative_, k);
            auto widget = new_rating_widget(options);
            parent.insert(widget);
            return widget;
        }
        if (type == "control") {
            const std::string table = text(it, "object").value_or("");
            const auto id = text(it, "object_id");
            auto& obj = *view_.obj;
            engine::DisplayPtr target;
            if (id && table == "layers") {
                if (auto f = obj.layers.find(*id); f != obj.layers.end()) target = f->second;
            } else if (id && table == "groups") {
                if (auto f = obj.groups.find(*id); f != obj.groups.end()) target = f->second;
            } else if (id && table == "items") {
                if (auto f = obj.items.find(*id); f != obj.items.end()) target = f->second;
            }
            if (!target) return skip("control item without its target");
            return target;
        }
        return skip("item of unknown type " + engine::printable(type));
    }

    // The display picks the "-hd" file on dense screens, which is what the client fetched there.
    bool cached(const std::string& path) const {
        auto& res = *e_.resources();
        if (res.exists(path, engine::BaseDir::Documents)) return true;
        const size_t dot = path.rfind('.');
        return res.hd() && dot != std::string::npos &&
               res.exists(path.substr(0, dot) + "-hd" + path.substr(dot), engine::BaseDir::Documents);
    }

    engine::DisplayPtr skip(const std::string& why) {
        say(why + ": item skipped");
        return nullptr;
    }

    engine::Engine& e_;
    CreativeView& view_;
    const json& creative_;
    std::vector<engine::Bounds> blocks_;
};

}  // namespace

CreativeView::CreativeView(engine::Engine& e, double w, double h) : W(w), H(h), engine_(e), owner_(e) {
    owner_.hold(*this);
}

// Also reached while the game's record is torn down, so only engine parts are touched here.
CreativeView::~CreativeView() {
    if (key_listener_) engine_.events().remove(key_listener_);
    if (!obj || obj->destroyed()) return;
    for (auto& [name, h] : obj->timers) engine_.timers().cancel(h);
    obj->timers.clear();
    obj->remove_self();
}

void CreativeView::close(bool action) {
    if (closing_ || destroyed()) return;
    closing_ = true;
    // on_close may let the view go (the client drops it there); it stays until it is destroyed below.
    auto keep = shared_from_this();
    if (auto cb = on_close) cb(action);
    destroy();
}

void CreativeView::destroy() {
    if (obj) obj->destroy();
    start(false);
}

void CreativeView::start(bool flag) {
    if (key_listener_) engine_.events().remove(key_listener_);
    key_listener_ = 0;
    if (obj) obj->cancel_timer("enable_back_button");
    if (!flag || destroyed()) return;
    key_listener_ = owner_.listen("key", [this](const engine::Event& ev) {
        auto name = ev.data.find("keyName"), phase = ev.data.find("phase");
        if (name == ev.data.end() || !name->is_string() || phase == ev.data.end() || !phase->is_string())
            return !back_button_enabled;
        return key(name->get<std::string>(), phase->get<std::string>());
    });
    obj->timers["enable_back_button"] = owner_.timer(
        kBackButtonDelayMs,
        [this](const engine::TimerEvent&) {
            obj->timers.erase("enable_back_button");
            back_button_enabled = true;
        },
        1, "lib_ads_kestro:enable_back_button");
}

bool CreativeView::key(const std::string& keyName, const std::string& phase) {
    if (!back_button_enabled) return true;
    if (!is_back_key(engine_, keyName)) return false;
    if (phase == "down") close(false);
    return true;
}

bool CreativeView::touch(const engine::DisplayPtr& target, const std::string& touch_id, engine::TouchEvent& ev) {
    if (touch_id == "block" || destroyed()) return true;
    auto& input = engine_.input();
    if (ev.phase == "began") {
        input.set_focus(target);
        return true;
    }
    if (ev.phase != "ended" && ev.phase != "cancelled") return true;
    if (input.focus() != target) return true;
    input.set_focus(nullptr);
    if (touch_id == "close") {
        close(false);
    } else if (touch_id == "action") {
        // The gate opens on the next frame, so the tap that ends this touch cannot land on its buttons.
        obj->cancel_timer("parental_gate");
        obj->timers["parental_gate"] = owner_.timer(
            0,
            [this](const engine::TimerEvent&) {
                obj->timers.erase("parental_gate");
                // The gate is its own dialog and may answer after the view has gone.
                parental_gate::show_dialog({.success_callback = owner_.bind([this] {
                    // Only a page that really opened counts as a click.
                    const bool opened = is_web_address(action_url) && engine_.urls().open(action_url);
                    if (!opened) say("target refused: " + engine::printable(action_url));
                    close(opened);
                })});
            },
            1, "lib_ads_kestro:parental_gate");
    }
    return true;
}

void CreativeView::set_touch_id(const engine::DisplayPtr& piece, const std::string& touch_id) {
    touch_ids.of(*piece) = touch_id;
    // The handler is kept on the piece itself, so it holds the piece weakly.
    std::weak_ptr<engine::DisplayObject> target = piece;
    piece->add_touch(owner_.bind([this, target, touch_id](engine::TouchEvent& ev) {
        auto t = target.lock();
        return t ? touch(t, touch_id, ev) : false;
    }));
}

std::vector<engine::Bounds> make_blocks(const json& layout, double W, double H) {
    std::vector<engine::Bounds> out;
    const std::string type = text(layout, "type").value_or("portrait");
    const bool portrait = type == "portrait";
    const auto list = layout.is_object() ? layout.find("blocks") : layout.end();
    if ((portrait || type == "landscape") && list != layout.end() && (list->is_array() || list->is_object())) {
        const double full = portrait ? H : W;
        const char* key = portrait ? "h" : "w";
        double cursor = -full / 2, total = 0;
        for (const json& b : *list) {
            const double start = cursor;
            double end = full / 2;
            auto size = num(b, key);
            if (size && *size > 0) {
                cursor += *size;
                end = std::min(cursor, full / 2);
                total += *size;
            } else {
                total = full;
            }
            out.push_back(portrait ? box(-W / 2, start, W / 2, end) : box(start, -H / 2, end, H / 2));
            if (total >= full) break;
        }
    }
    if (out.empty()) out.push_back(box(-W / 2, -H / 2, W / 2, H / 2));
    return out;
}

std::array<int, 5> star_frames(double rating) {
    const double r = std::clamp(std::floor(rating * 10 + 0.5) / 10, 0.0, 5.0);
    const int tenths_total = static_cast<int>(std::lround(r * 10));
    const int whole = tenths_total / 10, tenths = tenths_total % 10;
    std::array<int, 5> frames{};
    for (int i = 1; i <= 5; ++i) frames[static_cast<size_t>(i - 1)] = i <= whole ? 11 : i == whole + 1 ? 1 + tenths : 1;
    return frames;
}

std::string group_digits(double value) {
    std::string s = engine::number_text(value);
    const size_t lead = !s.empty() && s[0] == '-' ? 1 : 0;
    size_t end = lead;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
    for (size_t at = end; at > lead + 3; at -= 3) s.insert(at - 3, " ");
    return s;
}

lib_object::BaseObjectPtr new_rating_widget(const json& o) {
    auto& e = game::G().engine;
    auto widget = lib_object::new_object();
    widget->name = "rating_widget";
    const double L = -sane_size(num_or(o, "item_width", 205)) / 2;

    if (flag(o, "rating_show"))
        if (auto rating = num(o, "rating_value")) {
            engine::SheetData sheet_data{.sheetContentWidth = 22, .sheetContentHeight = 262};
            for (int i = 1; i <= 11; ++i) sheet_data.frames.push_back({2, 2 + 24.0 * (i - 1), 20, 20});
            auto sheet = engine::ImageSheet::make(e.resources(), std::string(kArtFolder) + "star_rate.png", sheet_data);
            const double scale = std::clamp(num_or(o, "stars_scale", 0.695), 0.0, kMaxScale);
            const double s = 20 * scale, m = 2 * scale, step = s - 2 * m;
            const double min_x = num_or(o, "stars_min_x", 7), max_x = num_or(o, "stars_max_x", 74);
            const double gap = std::max(0.0, ((max_x - min_x) - 5 * step) / 4);
            const auto frames = star_frames(*rating);
            for (int i = 1; i <= 5; ++i) {
                auto star = engine::Sprite::make(e, sheet, {{.name = "star", .frames = {frames[static_cast<size_t>(i - 1)]}}});
                star->xScale = star->yScale = s / 20;
                star->x = L + min_x + step / 2 + (i - 1) * (step + gap);
                star->y = -step / 2;
                widget->insert(star);
                widget->items["star_" + std::to_string(i)] = star;
            }
        }

    if (flag(o, "users_show"))
        if (auto users = num(o, "users_value")) {
            auto icon = engine::Image::make(e.resources(), std::string(kArtFolder) + "person_icon.png", 11, 11);
            icon->anchorX = 0;
            icon->anchorY = 1;
            icon->x = L + num_or(o, "text_min_x", 81);
            icon->y = 0;
            widget->insert(icon);
            widget->items["users_icon"] = icon;
            auto label = engine::BitmapText::make(e, kFont, group_digits(*users),
                                                 std::clamp(num_or(o, "font_size", 15), 1.0, kMaxSize / 8));
            label->anchorX = 0;
            label->anchorY = 1;
            label->x = icon->x + num_or(o, "text_offset_x", 14);
            label->y = num_or(o, "text_offset_y", 3);
            label->tint = colour(field(o, "font_color")).value_or(engine::Color{191 / 255.0, 191 / 255.0, 191 / 255.0, 1});
            widget->insert(label);
            widget->items["users_text"] = label;
        }
    return widget;
}

std::shared_ptr<CreativeView> new_creative_view(const json& creative, const json& tpl) {
    const json layout = field(tpl, "layout");
    const json assets = field(creative, "assets");
    if (!layout.is_object() || !assets.is_object()) {
        say("creative view: no layout or no assets");
        return nullptr;
    }
    auto& e = game::G().engine;
    const double W = e.screen().actualContentWidth, H = e.screen().actualContentHeight;
    auto view = std::make_shared<CreativeView>(e, W, H);
    view->obj = lib_object::new_object({.is_container = true, .width = W + 2, .height = H + 2});
    view->obj->name = "kestro_creative_view";
    view->action_url = text(creative, "url").value_or("");
    for (const char* name : {"back", "main", "front"}) view->obj->add_layer(name);
    // However the object goes, the view's later work goes with it.
    view->obj->on_destroy = view->owner_.bind([v = view.get()](lib_object::BaseObject&) {
        v->start(false);
        v->owner_.end();
    });

    // Beneath every item: a full-screen ad takes every touch, so nothing reaches the game behind it.
    auto blocker = engine::Rect::make(W + 2, H + 2);
    blocker->name = "kestro_touch_blocker";
    blocker->isVisible = false;
    blocker->isHitTestable = true;
    blocker->add_touch([](engine::TouchEvent&) { return true; });
    view->obj->layers["back"]->insert(blocker);

    Builder builder(e, *view, creative, make_blocks(layout, W, H));
    int index = 0;
    for (const Item& it : ordered_items(field(layout, "items"))) builder.item(it.record, ++index);
    const bool has_close = std::any_of(view->obj->items.begin(), view->obj->items.end(), [&](const auto& entry) {
        const auto* id = entry.second ? view->touch_ids.find(*entry.second) : nullptr;
        return id && *id == "close" && entry.second->isVisible;
    });
    // A template without its own close button still lets the child out.
    if (!has_close) {
        auto button = engine::Image::make(e.resources(), kCloseButtonFile, kCloseButtonSize, kCloseButtonSize);
        button->name = "kestro_close_button";
        button->x = W / 2 - kCloseButtonMargin - kCloseButtonSize / 2;
        button->y = -H / 2 + kCloseButtonMargin + kCloseButtonSize / 2;
        view->set_touch_id(button, "close");
        view->obj->layers["front"]->insert(button);
    }
    view->start(true);
    return view;
}

}  // namespace game::lib_ads_kestro_view
