#include "host/desktop/finger_map.h"

#include <set>

namespace fb::desktop {

std::optional<int> FingerMap::down(int64_t pointer) {
    auto known = ids_.find(pointer);
    if (known != ids_.end()) return known->second;  // a second down without an up: same finger
    if (!multiTouch_ && !ids_.empty()) return std::nullopt;
    std::set<int> taken;
    for (const auto& entry : ids_) taken.insert(entry.second);
    int id = 0;
    if (pointer == kMouse) {
        if (taken.count(0)) return std::nullopt;  // a finger holds 0: the mouse waits until it lifts
    } else {
        while (taken.count(id)) ++id;
    }
    ids_[pointer] = id;
    return id;
}

std::optional<int> FingerMap::find(int64_t pointer) const {
    auto known = ids_.find(pointer);
    if (known == ids_.end()) return std::nullopt;
    return known->second;
}

std::optional<int> FingerMap::up(int64_t pointer) {
    auto known = ids_.find(pointer);
    if (known == ids_.end()) return std::nullopt;
    int id = known->second;
    ids_.erase(known);
    return id;
}

}  // namespace fb::desktop
