#pragma once
// Which engine touch id each pointer of the desktop gets. The mouse is finger
// 0; touch-screen fingers get the lowest id no other pointer holds. While the
// game has multi-touch off, a pointer that goes down while another is down is
// ignored for its whole press, as a single-touch view would.
#include <cstdint>
#include <map>
#include <optional>

namespace fb::desktop {

class FingerMap {
public:
    static constexpr int64_t kMouse = -1;  // the pointer key of the mouse

    void setMultiTouch(bool on) { multiTouch_ = on; }
    bool multiTouch() const { return multiTouch_; }

    // The id for a pointer going down, or nothing when it is to be ignored.
    std::optional<int> down(int64_t pointer);
    // The id of a pointer that is down (for moves), or nothing.
    std::optional<int> find(int64_t pointer) const;
    // The id of a pointer going up, which then frees it; nothing if it was ignored.
    std::optional<int> up(int64_t pointer);
    size_t pressed() const { return ids_.size(); }

private:
    bool multiTouch_ = false;
    std::map<int64_t, int> ids_;
};

}  // namespace fb::desktop
