// The stage number of both tree rescues through every transition the player
// and the hooks make, as one table per level: each row is one move (or a wait)
// and the stage it must leave.
#include <functional>

#include "tests/levels/rescue/tree_rescue_fixture.h"

namespace tree_test {
namespace {

// Plays each tree rescue as a list of moves and checks the stage number after every one. The
// ladder rows are shared, and each level appends its own rows before the whole table runs on a
// single stage. A row therefore starts from whatever the rows before it left behind, both the
// stage number and the finger's state, and cannot be moved or dropped on its own. Waits are rows
// too, since the levels' timed hooks change the stage without a touch.
struct Transition {
    const char* what;
    std::function<void(TreeStage&)> act;
    int stage;
};

// The assertion leaves at the first wrong stage, because later rows would only repeat the same
// failure. The trace names the row that broke.
void runTable(TreeStage& s, const std::vector<Transition>& table) {
    for (const Transition& t : table) {
        SCOPED_TRACE(t.what);
        t.act(s);
        ASSERT_EQ(s.stage(), t.stage);
    }
}

// The ladder stages, the same in both levels.
std::vector<Transition> ladderRows() {
    // The early tap comes before the first wait for the ladder, so it tests the opening itself.
    // The list is returned by value, which lets a caller change a row for its own level.
    return {
        {"built", [](TreeStage&) {}, 1},
        {"the ladder is out of reach while it waits on the truck", [](TreeStage& s) { s.h.tap(1530, 330); }, 1},
        {"a touch on the ladder takes it", [](TreeStage& s) { s.ladderReady(), s.down(kLadderOnTruck); }, 2},
        {"lifted away from the tree",
         [](TreeStage& s) {
             // A ladder let go away from the tree returns to stage 1, and ten frames later it can
             // be taken again from its place on the truck.
             s.move({600, 300}), s.up({600, 300});
         },
         1},
        {"taken again", [](TreeStage& s) { s.stepTo(s.h.frame() + 10), s.down(kLadderOnTruck); }, 2},
        {"dragged to the foot of the tree", [](TreeStage& s) { s.move(kLadderFoot); }, 3},
        {"lifting after the drop", [](TreeStage& s) { s.up(kLadderFoot); }, 3},
        {"a touch off the placed ladder",
         [](TreeStage& s) {
             s.down({600, 600});
         },
         3},
        {"lifted",
         [](TreeStage& s) {
             s.up({600, 600});
         },
         3},
        {"finger on the placed ladder", [](TreeStage& s) { s.down(kOnPlacedLadder); }, 4},
        {"rising only 50",
         [](TreeStage& s) {
             // The touch went down at y 400, so this is a rise of exactly 50, which is not yet a
             // swipe. The later row goes to 451, a rise of 51, and starts the climb. Together they
             // pin the limit to more than 50.
             s.move({170, 450});
         },
         4},
        {"lifted without a swipe",
         [](TreeStage& s) {
             // Lifting drops the stage from 4 back to 3, so the swipe that follows needs a fresh
             // touch on the ladder.
             s.up({170, 450});
         },
         3},
        {"a swipe up",
         [](TreeStage& s) {
             s.down(kOnPlacedLadder), s.move({170, 451});
         },
         5},
        {"touches during the climb are ignored",
         [](TreeStage& s) {
             // Neither the lift that ends the swipe nor a new tap may take the stage back to 3 or
             // 4 while the climb runs.
             s.up({170, 451}), s.h.tap(170, 400);
         },
         5},
        {"the climb's hook", [](TreeStage& s) { s.stepTo(s.h.frame() + framesIn(13.2)); }, 5},
    };
}

TEST(TreeRescueStages, KiteLevelFromLadderToHandOver) {
    TreeStage s("Ph12_Kite_Saving");
    std::vector<Transition> table = ladderRows();
    // A lift with the scissors in hand normally goes back to 5, but after the cut the same lift
    // leaves 6 standing until the hook moves on to 7. The two lift rows show that difference.
    const std::vector<Transition> kite = {
        {"a tap beside the scissors", [](TreeStage& s) { s.h.tap(700, 235); }, 5},
        {"the scissors taken", [](TreeStage& s) { s.down(kScissorsUp); }, 6},
        {"lifted before a cut", [](TreeStage& s) { s.up(kScissorsUp); }, 5},
        {"taken again", [](TreeStage& s) { s.down(kScissorsUp); }, 6},
        {"one move cuts all four", [](TreeStage& s) { s.move(kCutsAll); }, 6},
        {"the lift in the pause is lost", [](TreeStage& s) { s.up(kCutsAll); }, 6},
        {"the hook 2 s after the cut: the fall", [](TreeStage& s) { s.stepTo(s.h.frame() + framesIn(2)); }, 7},
        {"touches during the fall do nothing", [](TreeStage& s) { s.h.tap(kKiteOnGround.x, kKiteOnGround.y); }, 7},
        {"the fall's hook", [](TreeStage& s) { s.stepTo(s.h.frame() + framesIn(10.7)); }, 8},
        {"a touch beside the kite", [](TreeStage& s) { s.h.tap(800, 91); }, 8},
        {"the kite taken", [](TreeStage& s) { s.down(kKiteOnGround); }, 9},
        {"dropped on the grass",
         [](TreeStage& s) {
             // The next row takes the kite at its old spot with no wait between, so a dropped kite
             // must be ready there at once.
             s.move({800, 200}), s.up({800, 200});
         },
         8},
        {"taken again", [](TreeStage& s) { s.down(kKiteOnGround); }, 9},
        {"into the child's hands", [](TreeStage& s) { s.move(kChildHands); }, 10},
        {"the end", [](TreeStage& s) { s.up(kChildHands), s.stepTo(s.h.frame() + framesIn(10)); }, 10},
    };
    table.insert(table.end(), kite.begin(), kite.end());
    runTable(s, table);
}

TEST(TreeRescueStages, CatLevelFromLadderToTheSwipe) {
    TreeStage s("Ph12_Cat_Saving");
    std::vector<Transition> table = ladderRows();
    // This changes the climb hook's row, which has to stay the last one in the shared list. A row
    // added after it would be altered in its place.
    table.back().stage = 6;  // the cat level's hook moves on at once
    // Feeding swings between 6 and 7, so the stage alone does not tell how many fish are eaten.
    // Only the hook after the third fish goes on to 8.
    const std::vector<Transition> cat = {
        {"the bowl arrives", [](TreeStage& s) { s.stepTo(s.h.frame() + framesIn(1)); }, 6},
        {"a touch beside the fish", [](TreeStage& s) { s.h.tap(700, 380); }, 6},
        {"fish 1 taken", [](TreeStage& s) { s.down(kFishAt[0]); }, 7},
        {"dropped short of the mouth",
         [](TreeStage& s) {
             s.move({600, 380}), s.up({600, 380});
         },
         6},
        {"taken again", [](TreeStage& s) { s.down(kFishAt[0]); }, 7},
        {"fed", [](TreeStage& s) { s.move(kFeedAt); }, 6},
        {"the lift in the pause is lost", [](TreeStage& s) { s.up(kFeedAt); }, 6},
        {"the hook 0.8 s later, two fish left", [](TreeStage& s) { s.stepTo(s.h.frame() + framesIn(0.8)); }, 6},
        {"a swipe over the cat before all are eaten",
         [](TreeStage& s) {
             // The same path from y 500 to 512 is used again at stage 8, where it leads to 9. Here
             // it must do nothing, as no fish has been followed by two more.
             s.down({347, 500}), s.move(kOverCat), s.up(kOverCat);
         },
         6},
        {"fish 2 fed", [](TreeStage& s) { s.feed(2), s.stepTo(s.h.frame() + framesIn(0.8)); }, 6},
        {"fish 3 fed", [](TreeStage& s) { s.feed(3); }, 6},
        {"the hook finds all three eaten", [](TreeStage& s) { s.stepTo(s.h.frame() + framesIn(0.8)); }, 8},
        {"a tap on the cat", [](TreeStage& s) { s.h.tap(kOverCat.x, kOverCat.y); }, 8},
        {"the swipe over the cat",
         [](TreeStage& s) {
             // The tap just before ended on the same point and changed nothing, so it is the
             // movement over the cat that counts and not the touch.
             s.down({347, 500}), s.move(kOverCat);
         },
         9},
        {"nothing after it", [](TreeStage& s) { s.up(kOverCat), s.h.tap(kFishAt[0].x, kFishAt[0].y); }, 9},
    };
    table.insert(table.end(), cat.begin(), cat.end());
    runTable(s, table);
}

}  // namespace
}  // namespace tree_test
