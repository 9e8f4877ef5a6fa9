#pragma once
// The petrol level under the harness: where the child touches, the main path
// as a table of gestures, and readers for what the level holds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/kit/setting_panal.h"
#include "game/levels/station/ph3_petrol_filling.h"
#include "tests/harness/harness.h"

namespace petrol_test {

inline uint64_t framesIn(double seconds) { return static_cast<uint64_t>(std::llround(seconds * 60)); }

const eng::Vec2 kDoor{719, 415};
const eng::Vec2 kCap{725, 418};
const eng::Vec2 kPump{330, 460};
const eng::Vec2 kLooseCap{722, 100};
const eng::Vec2 kHole{740, 390};  // held 50 above: the cap's box meets (719, 412, 50, 50)
const eng::Vec2 kDoorOpen{794, 415};
const eng::Vec2 kNext{980, 700};

enum class Gesture { Tap, Drag };
struct Move {
    Gesture gesture;
    eng::Vec2 from, to;
    double waitAfter;
};

// From the moment the door answers (22 s) to the door-close tap.
inline std::vector<Move> mainPath() {
    return {
        {Gesture::Tap, kDoor, kDoor, 1.6},       // tool_done_1 and touch back at 1.5 s
        {Gesture::Tap, kCap, kCap, 0.5},         //
        {Gesture::Tap, kPump, kPump, 8.2},       // the pour: 8 s
        {Gesture::Drag, kLooseCap, kHole, 0.5},  // Set_Tool_Done 0.2 s, the target 0.1 s later
        {Gesture::Tap, kDoorOpen, kDoorOpen, 0},
    };
}

class PetrolStage {
public:
    explicit PetrolStage(std::vector<uint32_t> draws = {}) : h(options(std::move(draws))) {
        EXPECT_TRUE(h.enterScene("Ph3_PetrolFilling"));
    }

    Ph3_PetrolFilling* level() const { return h.layer<Ph3_PetrolFilling>(); }
    void toSecond(double seconds) { h.session().runUntil(framesIn(seconds)); }

    void perform(const Move& m) {
        if (m.gesture == Gesture::Tap) {
            h.tap(m.from.x, m.from.y);
            return;
        }
        h.down(0, m.from.x, m.from.y);
        h.move(0, m.to.x, m.to.y);
        h.up(0, m.to.x, m.to.y);
    }
    void play(const std::vector<Move>& moves) {
        for (const Move& m : moves) {
            perform(m);
            h.stepSeconds(m.waitAfter);
        }
    }
    // The first `count` moves of the main path, from 22.1 s on.
    void playFirst(size_t count) {
        toSecond(22.1);
        std::vector<Move> path = mainPath();
        path.resize(std::min(count, path.size()));
        play(path);
    }

    std::vector<uint64_t> effectFrames(const std::string& file) const {
        std::vector<uint64_t> frames;
        for (const auto& e : h.eventsWith("effect", "file", file)) frames.push_back(e.frame);
        return frames;
    }
    size_t effectCount(const std::string& file) const { return h.eventsWith("effect", "file", file).size(); }
    std::vector<std::string> effectFiles() const {
        std::vector<std::string> files;
        for (const auto& e : h.eventsOf("effect")) files.push_back(e.fields.value("file", ""));
        return files;
    }
    // The six digits as shown, upper row then lower row.
    std::string digits() const {
        std::string shown;
        for (eng::Label* l : level()->digit_rows) shown += l->getString();
        return shown;
    }
    bool navigationShown() const {
        Ph3_PetrolFilling* l = level();
        return l->settingPanel()->setting_menu->getPositionX() == 70 && l->nextItem()->isVisible() &&
               l->backItem()->isVisible() && l->nextMenu()->isEnabled() && l->backMenu()->isEnabled();
    }

    fb_test::Harness h;

private:
    static fb::SessionOptions options(std::vector<uint32_t> draws) {
        fb::SessionOptions o;
        o.randomValues = std::move(draws);
        return o;
    }
};

}  // namespace petrol_test
