/*
 * Keeps named scenes alive and runs one change between two of them at a time. go_to builds or
 * reuses the target scene, puts its view in front and records the change in change_; update then
 * drives apply_effect from the time given to begin_frame, until finish swaps current_ and tells
 * both scenes. While change_ is set, a further go_to is refused and the removal of either scene in
 * it waits in pending_remove_. Scene hooks run through call, so a guard set by set_dispatch wraps
 * them.
 */
#include "engine/scene/scene_manager.hpp"

#include <algorithm>

#include "engine/input/screen.hpp"

namespace engine {

SceneManager::~SceneManager() {
    for (auto& [n, s] : live_)
        if (s->view) s->view->remove_self();
}

void SceneManager::register_scene(const std::string& name, SceneFactory factory) { factories_[name] = std::move(factory); }

Scene* SceneManager::current() const { return get(current_); }

// The pointer stays owned by live_ and is good until remove_scene destroys that scene; null for a
// name that is not live.
Scene* SceneManager::get(const std::string& name) const {
    auto it = live_.find(name);
    return it == live_.end() ? nullptr : it->second.get();
}

void SceneManager::call(const std::function<void()>& fn) {
    if (guard_) guard_(fn);
    else fn();
}

bool SceneManager::go_to(const std::string& name, const std::string& effect, int time_ms) {
    if (change_ || !factories_.count(name)) return false;
    if (name == current_ && live_.count(name)) return false;
    // Set before the first hook runs, so a hook that calls go_to is refused instead of nesting a
    // second change.
    change_ = Change{current_, name, effect, std::max(0, time_ms), now_, false};
    Scene* old = current();
    if (old) call([&] { old->hide(Phase::Will); });
    if (!live_.count(name)) {
        auto s = factories_[name]();
        if (!s) {
            change_.reset();
            return false;
        }
        s->name = name;
        s->view = Group::make();
        s->view->name = name;
        layer_->insert(s->view);
        Scene* raw = s.get();
        // The scene is in live_ before create runs, so create can already find it through get.
        live_[name] = std::move(s);
        call([&] { raw->create(); });
    } else {
        layer_->insert(live_[name]->view);  // to the front
    }
    Scene* next = get(name);
    if (next) {
        next->view->isVisible = true;
        call([&] { next->show(Phase::Will); });
    }
    apply_effect(0);
    // A time of zero, or a negative one clamped to it, completes the change inside this call
    // without waiting for update.
    if (change_->time == 0) finish();
    return true;
}

void SceneManager::apply_effect(double p) {
    if (!change_) return;
    Scene* to = get(change_->to);
    Scene* from = get(change_->from);
    const std::string& e = change_->effect;
    auto reset = [](Scene* s) {
        if (!s) return;
        s->view->x = s->view->y = 0;
        s->view->alpha = 1;
        s->view->xScale = s->view->yScale = 1;
    };
    // Each step starts from the resting state, so a branch sets just what differs. An unknown or
    // empty effect leaves both scenes at rest until the time is up.
    reset(to);
    reset(from);
    const double w = kDesignWidth, h = kDesignHeight;
    if (e == "crossFade") {
        if (to) to->view->alpha = p;
        if (from) from->view->alpha = 1 - p;
    } else if (e == "fade") {
        // Out over the first half, in over the second.
        if (from) from->view->alpha = p < 0.5 ? 1 - p * 2 : 0;
        if (to) to->view->alpha = p < 0.5 ? 0 : (p - 0.5) * 2;
    } else if (e == "zoomOutIn") {
        auto zoom = [](Scene* s, double k) {
            if (!s) return;
            s->view->xScale = s->view->yScale = std::max(0.001, k);
            // The shift keeps the picture centred while it shrinks: at k = 0.5 the view moves by a
            // quarter of the content's width and height.
            s->view->x = kContentWidth / 2 * (1 - k);
            s->view->y = kContentHeight / 2 * (1 - k);
        };
        if (from) zoom(from, p < 0.5 ? 1 - p * 2 : 0.001), from->view->isVisible = p < 0.5;
        if (to) zoom(to, p < 0.5 ? 0.001 : (p - 0.5) * 2), to->view->isVisible = p >= 0.5;
    } else if (e == "slideLeft" || e == "slideRight" || e == "slideUp" || e == "slideDown") {
        double dx = e == "slideLeft" ? -w : e == "slideRight" ? w : 0;
        double dy = e == "slideUp" ? -h : e == "slideDown" ? h : 0;
        // Both views move together, one screen apart: slideLeft at p = 0.25 has the new one at
        // 0.75 w and the old one at -0.25 w.
        if (to) to->view->x = -dx * (1 - p), to->view->y = -dy * (1 - p);
        if (from) from->view->x = dx * p, from->view->y = dy * p;
    }
}

void SceneManager::finish() {
    // A copy, because the names are still needed after change_ is reset. The reset comes before
    // show(Did), so that hook may start the next change.
    Change c = *change_;
    apply_effect(1);
    Scene* from = get(c.from);
    Scene* to = get(c.to);
    if (from) {
        from->view->isVisible = false;
        call([&] { from->hide(Phase::Did); });
    }
    if (!c.from.empty()) previous_ = c.from;
    current_ = c.to;
    change_.reset();
    if (to && get(c.to) == to) {
        to->view->isVisible = true;
        call([&] { to->show(Phase::Did); });
    }
    remove_pending();
}

void SceneManager::remove_pending() {
    // The list is moved out first, since remove_scene may put a name back when its scene is still
    // current or in a new change.
    auto names = std::move(pending_remove_);
    pending_remove_.clear();
    for (const auto& n : names) remove_scene(n);
}

bool SceneManager::remove_scene(const std::string& name) {
    auto it = live_.find(name);
    if (it == live_.end()) return false;
    if (name == current_ || (change_ && (change_->to == name || change_->from == name))) {
        if (std::find(pending_remove_.begin(), pending_remove_.end(), name) == pending_remove_.end())
            pending_remove_.push_back(name);
        return true;
    }
    // Taken out of live_ before destroy runs, so a hook asking for this name finds nothing and
    // cannot remove it twice.
    std::unique_ptr<Scene> s = std::move(it->second);
    live_.erase(it);
    call([&] { s->destroy(); });
    if (s->view) s->view->remove_self();
    s.reset();
    if (on_destroyed_) on_destroyed_();
    return true;
}

void SceneManager::update() {
    if (!change_) return;
    if (!change_->started) {
        // Time the effect from the first frame after the change was asked, so a long create doesn't eat it.
        change_->started = true;
        change_->start = now_;
    }
    double p = std::clamp(static_cast<double>(now_ - change_->start) / std::max(1, change_->time), 0.0, 1.0);
    if (p >= 1) finish();
    else apply_effect(p);
}

}  // namespace engine
