#pragma once
// The decorating level in the harness, with the steps its tests repeat.
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/director/touch_dispatcher.h"
#include "game/levels/station/ph4_paint_view.h"
#include "tests/levels/station/station_fixture.h"

namespace station_test {

class PaintStage : public StationStage<ph4_paint_view> {
public:
    explicit PaintStage(fb::SessionOptions options = {}) : StationStage(startFresh(), 1, std::move(options)) {}

    // The shutter tapped at 0.5 s; at 12 s the buttons are down and done works.
    void openGarage() {
        stepTo(0.5);
        tapAt(paint::kShutterHitPlace);
        stepTo(12);
    }
    // A category button, and the palette's 1 s slide.
    void openPalette(paint::PaintCategory c) {
        tapAt(paint::kPalettes[c].buttonDropPlace);
        h.stepSeconds(1.05);
    }
    // Thumbnail n of a palette, until touch is on again.
    void choose(paint::PaintCategory c, int n) {
        openPalette(c);
        tapAt(paint::kPalettes[c].places[n - 1]);
        h.stepSeconds(1.45);
    }

private:
    // The global is kept between visits; every test starts as the program does.
    static const char* startFresh() {
        is_sticker_move = false;
        return "ph4_paint_view";
    }
};

}  // namespace station_test
