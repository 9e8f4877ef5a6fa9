#pragma once
// Delivers touches: menus first (the one most recently put on the stage is
// asked first, and a menu that claims a touch swallows it), then every layer
// whose touch is on, in the order they were registered. Began and ended carry
// the one finger that went down or up; moved carries every finger the layers
// hear that is down, first-down first (the one that moved among them), as a
// device reports all pointers with each move.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/director/touch.h"

namespace eng {

class Layer;
class Menu;

class TouchDispatcher {
public:
    void addLayer(Layer* layer);
    void removeLayer(Layer* layer);
    void addMenu(Menu* menu);
    void removeMenu(Menu* menu);

    void setMultiTouch(bool on) { multiTouch_ = on; }
    bool multiTouch() const { return multiTouch_; }

    void dispatch(TouchPhase phase, int id, Vec2 location);
    // Ends every finger in progress (scene change, background).
    void cancelAll();
    size_t activeTouches() const { return touches_.size(); }

private:
    struct Active {
        Touch touch;
        Menu* claimedBy = nullptr;  // not retained: menus unregister on exit
        bool swallowed = false;
        uint64_t order = 0;  // when it went down, for the moved set
    };
    void deliverToLayers(TouchPhase phase, const TouchSet& set);
    // The layers' fingers that are down, first-down first; `moved` among them.
    TouchSet movedSet(Active* moved);

    std::vector<Layer*> layers_;
    std::vector<Menu*> menus_;
    std::map<int, std::unique_ptr<Active>> touches_;
    bool multiTouch_ = false;
    uint64_t downs_ = 0;
};

}  // namespace eng
