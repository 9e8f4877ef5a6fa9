/*
 * Follows each finger from its down event to its end and settles at the down event who will hear
 * of it. dispatch() offers a new finger to the menus, and a claim ties its later events to that
 * menu; an unclaimed finger goes to the layers. The lists hold raw pointers, so layers and menus
 * must be removed before they die. Handlers may change these lists, which is why delivery walks
 * retained snapshots and checks each entry against the live list.
 */
#include "engine/director/touch_dispatcher.h"

#include <algorithm>

#include "engine/nodes/layer.h"
#include "engine/nodes/menu.h"

namespace eng {

void TouchDispatcher::addLayer(Layer* layer) {
    // Adding a layer twice keeps its first place in the order and avoids double delivery.
    if (std::find(layers_.begin(), layers_.end(), layer) == layers_.end()) layers_.push_back(layer);
}

void TouchDispatcher::removeLayer(Layer* layer) {
    layers_.erase(std::remove(layers_.begin(), layers_.end(), layer), layers_.end());
}

void TouchDispatcher::addMenu(Menu* menu) {
    if (std::find(menus_.begin(), menus_.end(), menu) == menus_.end()) menus_.push_back(menu);
}

void TouchDispatcher::removeMenu(Menu* menu) {
    menus_.erase(std::remove(menus_.begin(), menus_.end(), menu), menus_.end());
    // Touches it claimed stay swallowed, but nobody hears of them again.
    for (auto& [id, active] : touches_) {
        if (active->claimedBy == menu) active->claimedBy = nullptr;
    }
}

TouchSet TouchDispatcher::movedSet(Active* moved) {
    std::vector<Active*> down;
    for (auto& [id, active] : touches_) {
        if (!active->swallowed) down.push_back(active.get());
    }
    // The map runs by finger id, not by time. If finger 1 goes down before finger 0, this puts 1
    // first.
    std::sort(down.begin(), down.end(), [](const Active* a, const Active* b) { return a->order < b->order; });
    TouchSet set;
    for (Active* a : down) {
        // A finger that stayed put is reported where it is, with no way behind it.
        if (a != moved) a->touch.previousLocation = a->touch.location;
        set.push_back(&a->touch);
    }
    return set;
}

void TouchDispatcher::deliverToLayers(TouchPhase phase, const TouchSet& set) {
    std::vector<Layer*> snapshot = layers_;
    // Keeps every layer in the snapshot alive until the loop ends, even if a handler drops its
    // last other reference.
    for (Layer* l : snapshot) l->retain();
    for (Layer* l : snapshot) {
        // A handler may switch another layer's touch off: ask the live list.
        if (std::find(layers_.begin(), layers_.end(), l) == layers_.end()) continue;
        switch (phase) {
            case TouchPhase::Began:
                l->touchesBegan(set);
                break;
            case TouchPhase::Moved:
                l->touchesMoved(set);
                break;
            case TouchPhase::Ended:
                l->touchesEnded(set);
                break;
            case TouchPhase::Cancelled:
                l->touchesCancelled(set);
                break;
        }
    }
    for (Layer* l : snapshot) l->release();
}

void TouchDispatcher::dispatch(TouchPhase phase, int id, Vec2 location) {
    auto it = touches_.find(id);
    if (phase == TouchPhase::Began) {
        if (it != touches_.end()) return;  // a second down for a finger already down
        // With multi-touch off, a second finger gets no entry, so its later moves and its end are
        // ignored as well.
        if (!multiTouch_ && !touches_.empty()) return;
        auto active = std::make_unique<Active>();
        active->touch.id = id;
        active->order = ++downs_;
        active->touch.location = active->touch.previousLocation = active->touch.startLocation = location;
        // Moving the unique_ptr into the map leaves the object where it is, so this pointer stays
        // good.
        Active* a = active.get();
        touches_[id] = std::move(active);
        // Most recently staged menu first.
        std::vector<Menu*> snapshot(menus_.rbegin(), menus_.rend());
        for (Menu* m : snapshot) m->retain();
        for (Menu* m : snapshot) {
            // A menu asked earlier may have removed this one from the stage.
            if (std::find(menus_.begin(), menus_.end(), m) == menus_.end()) continue;
            if (m->claimTouch(&a->touch)) {
                a->claimedBy = m;
                a->swallowed = true;
                break;
            }
        }
        for (Menu* m : snapshot) m->release();
        if (!a->swallowed) deliverToLayers(phase, {&a->touch});
        return;
    }
    if (it == touches_.end()) return;
    Active* a = it->second.get();
    // Done for ended and cancelled touches too, so handlers can read the last step from the
    // previous to the final location.
    a->touch.previousLocation = a->touch.location;
    a->touch.location = location;
    bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (a->swallowed) {
        // Null once the claiming menu was removed; the finger then reaches nobody, not even the
        // layers.
        if (Menu* m = a->claimedBy) {
            // Holds the menu through its own handler, which may take it off the stage.
            RefPtr<Menu> keep(m);
            if (phase == TouchPhase::Moved) m->claimedTouchMoved(&a->touch);
            else if (phase == TouchPhase::Ended) m->claimedTouchEnded(&a->touch);
            else m->claimedTouchCancelled(&a->touch);
        }
    } else {
        deliverToLayers(phase, phase == TouchPhase::Moved ? movedSet(a) : TouchSet{&a->touch});
    }
    // Erased only after delivery, because the touch pointers given to handlers point into this
    // entry.
    if (ends) touches_.erase(id);
}

void TouchDispatcher::cancelAll() {
    // The ids are copied because dispatch() erases from touches_ as it goes. Each is looked up
    // again, since a handler may already have ended another finger.
    std::vector<int> ids;
    for (auto& [id, active] : touches_) ids.push_back(id);
    for (int id : ids) {
        auto it = touches_.find(id);
        if (it != touches_.end()) dispatch(TouchPhase::Cancelled, id, it->second->touch.location);
    }
}

}  // namespace eng
