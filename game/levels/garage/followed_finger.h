#pragma once
// The garage levels follow one finger, the first one down, until it lifts. With
// multi-touch on (the decorating level switches it on for good) a second finger
// on a held tool would take it again and start its looping sound a second time.
#include "engine/director/touch.h"

class FollowedFinger {
public:
    // The touch a touch-began set starts with, or null while a finger is followed.
    const eng::Touch* begin(const eng::TouchSet& touches) {
        if (id_ >= 0 || touches.empty() || !touches[0]) return nullptr;
        id_ = touches[0]->id;
        return touches[0];
    }
    // The followed finger in a moved or ended set, or null.
    const eng::Touch* find(const eng::TouchSet& touches) const {
        if (id_ < 0) return nullptr;
        for (const eng::Touch* t : touches) {
            if (t && t->id == id_) return t;
        }
        return nullptr;
    }
    // The followed finger lifting, or null; the next finger down is followed after it.
    const eng::Touch* end(const eng::TouchSet& touches) {
        const eng::Touch* t = find(touches);
        if (t) id_ = -1;
        return t;
    }
    // After the layer's touch was off: a finger that went down before may never be seen lifting.
    void forget() { id_ = -1; }
    int id() const { return id_; }

private:
    int id_ = -1;
};
