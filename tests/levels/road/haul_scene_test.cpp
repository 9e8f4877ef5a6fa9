// The haul level as a scene: its frame values, the three fire-fighter
// skeletons, the front fire-fighter's mood cycle with its clap, and the order
// in which a touch is offered to the stages.
#include "engine/actions/actions.h"
#include "game/kit/particle_setup.h"
#include "game/kit/setting_panal.h"
#include "tests/levels/road/haul_fixture.h"

namespace haul_test {
namespace {

// The tolerance is applied to each axis on its own, so places reached through float arithmetic
// still match the whole numbers written in the tests.
bool near(eng::Vec2 a, eng::Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

// No time is run here with at(), so these are the values the level has on entry, before its
// arrival plays out.
TEST(HaulFrame, OverlaysButtonsAndLockStandWhereTheLevelPutsThem) {
    HaulStage s;
    ph8_truckView* v = s.level();
    EXPECT_EQ(v->settingPanel()->getZOrder(), 10000);
    EXPECT_EQ(v->particleLayer()->getZOrder(), 1000);
    EXPECT_EQ(ph8particle, v->particleLayer());
    EXPECT_EQ(v->hint_circle->getZOrder(), 100);
    EXPECT_EQ(v->hint_hand->getZOrder(), 100);
    EXPECT_EQ(v->nextMenu()->getZOrder(), 5002);
    EXPECT_EQ(v->backMenu()->getZOrder(), 5002);
    EXPECT_TRUE(near(v->nextMenu()->getPosition(), {960, 700}));
    EXPECT_TRUE(near(v->backMenu()->getPosition(), {160, 700}));
    EXPECT_GT(v->backMenu()->getScale(), 0) << "the back button is shown";
    EXPECT_EQ(v->lockNode(), v->backdrop_middle);
    EXPECT_TRUE(v->backdrop_middle->isFlipX());
    EXPECT_TRUE(near(v->backdrop_right->getPosition(), {2560, 384}));
    // Visible yet fully transparent: visibility alone would not tell that the hand cannot be seen
    // at the start, so the opacity is checked beside it.
    EXPECT_TRUE(v->hint_hand->isVisible());
    EXPECT_EQ(v->hint_hand->getOpacity(), 0);
    EXPECT_EQ(v->PipeInHand, ph8_truckView::kNoPipe);
    EXPECT_EQ(v->PipesLoaded, 0);
}

// Two separate sessions, because a successful leave ends the level. The key press at 1.5 s is
// given until 3.5 s to show an effect, longer than the 1.6 s the accepted press needs, so a merely
// delayed exit would be caught too.
TEST(HaulFrame, TheBackKeyAnswersFromTwoSecondsAndTheButtonsLeaveWhileTouchIsStillOff) {
    {
        HaulStage s;
        s.at(1.5);
        s.h.back();
        s.at(3.5);
        EXPECT_EQ(s.h.sceneName(), "ph8_truckView");
        s.h.back();
        s.h.stepSeconds(1.6);
        EXPECT_EQ(s.h.sceneName(), "level_screen");
    }
    {
        // At 5 s the layer's touch is still off, as it is until 28.5 s, so this tap works only
        // because the menu button does not wait for the layer's touch.
        HaulStage s;
        s.at(5);
        s.tap(kBackAt);
        s.h.stepSeconds(1.3);
        EXPECT_EQ(s.h.sceneName(), "Ph6_RockOnRoad");
    }
}

TEST(HaulFireFighters, TheChosenCharactersSkeletonsWalkAndCharacterOneHidesItsHats) {
    // An alpha of 0 means the hat slots are hidden and 1 that they are drawn. The front walk's
    // name is spelled differently for character 2, and animation names must match exactly.
    const struct {
        int fireman;
        const char* frontWalk;
        float hatAlpha;
    } cases[] = {{1, "walk", 0}, {2, "Walk_2", 1}, {3, "walk", 1}, {4, "walk", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fireman);
        // A new stage for each case: the constructor sets the character before it enters the
        // scene, and the destructor sets which_fireman back to 0.
        HaulStage s({}, c.fireman);
        ph8_truckView* v = s.level();
        EXPECT_EQ(v->side_fireman->currentAnimation(1), "Walk_step_2_eb");
        EXPECT_EQ(v->front_fireman->currentAnimation(1), c.frontWalk);
        EXPECT_EQ(v->back_fireman->currentAnimation(1), "walk");
        EXPECT_TRUE(v->side_fireman->isVisible());
        EXPECT_FALSE(v->front_fireman->isVisible());
        EXPECT_FALSE(v->back_fireman->isVisible());
        EXPECT_FLOAT_EQ(v->side_fireman->getScale(), 0.7f);
        EXPECT_FLOAT_EQ(v->front_fireman->getScale(), 0.3f);
        const struct {
            eng::SkeletonNode* skeleton;
            const char* slot;
        } hats[] = {{v->side_fireman, "cap"},   {v->side_fireman, "het"},   {v->front_fireman, "Cap"},
                    {v->front_fireman, "hetL"}, {v->front_fireman, "hetR"}, {v->back_fireman, "Cap3"},
                    {v->back_fireman, "55"},    {v->back_fireman, "66"}};
        for (const auto& hat : hats) {
            // The slot is dereferenced on the next line, so a missing one has to end the test here
            // and not just be noted.
            ASSERT_NE(hat.skeleton->findSlot(hat.slot), nullptr) << hat.slot;
            EXPECT_FLOAT_EQ(hat.skeleton->findSlot(hat.slot)->a, c.hatAlpha) << hat.slot;
        }
        // As a child of the skeleton the shadow follows its moves without actions of its own.
        EXPECT_EQ(v->side_shadow->getParent(), v->side_fireman);
        EXPECT_EQ(v->side_shadow->getOpacity(), 200);
    }
}

// The cycle starts at 28 s, so the three looks at it are 28.1 s for the idle, 30.05 s for the
// drawn look just past 28 + 2, and 34.1 s for the idle that was queued behind it. One scripted
// random value fixes which look comes.
TEST(HaulMood, TheDoubleStartEndsInOneIdleAndTheLookIsDrawnPerCharacter) {
    const struct {
        int fireman;
        uint32_t draw;
        const char* idle;
        const char* look;
    } cases[] = {
        {1, 0, "idle", "down_idle_happy"}, {1, 6, "idle", "right_idle_happy"},
        {2, 1, "Idle", "Idle_Left"},       {3, 7, "Idle", "Up"},
        {4, 2, "idle", "right"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fireman) + " draw " + std::to_string(c.draw));
        fb::SessionOptions options;
        options.randomValues = {c.draw};
        HaulStage s(options, c.fireman);
        ph8_truckView* v = s.level();
        s.at(28.1);
        EXPECT_EQ(v->front_fireman->currentAnimation(1), c.idle);
        // An empty queue shows that the second start replaced the first idle and did not line up
        // another one behind it.
        EXPECT_EQ(v->front_fireman->queuedAnimations(1), 0u);
        s.at(30.05);
        EXPECT_EQ(v->front_fireman->currentAnimation(1), c.look) << "one look, 2 s after the idle";
        EXPECT_EQ(v->front_fireman->queuedAnimations(1), 1u) << "the idle after it";
        s.at(34.1);
        EXPECT_EQ(v->front_fireman->currentAnimation(1), c.idle);
        EXPECT_TRUE(v->isScheduled(&ph8_truckView::jsonHpyAnim));
    }
}

// The clap is called directly, without playing a stage, so its times count from 28.5 s and 29.5 s
// exactly.
TEST(HaulMood, AClapLoopsForTwoSecondsAndASecondSuccessRestartsIt) {
    HaulStage s;
    ph8_truckView* v = s.level();
    s.at(28.5);
    v->jsonClapping();
    const unsigned first = v->ClapSoundId;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(v->front_fireman->currentAnimation(1), "clapping_2");
    // The mood cycle is off during the clap; left scheduled, it could change the animation in the
    // middle of it.
    EXPECT_FALSE(v->isScheduled(&ph8_truckView::jsonHpyAnim));
    // Starts as false, so the check also fails when no clap sound was played at all.
    bool looped = false;
    for (const auto& e : s.h.eventsWith("effect", "file", "clap.mp3")) looped = e.fields.value("loop", false);
    EXPECT_TRUE(looped);

    s.at(29.5);
    v->jsonClapping();
    EXPECT_NE(v->ClapSoundId, first);
    bool firstStopped = false;
    // An event without an id reads as 0, which cannot match because first was checked to be
    // nonzero.
    for (const auto& e : s.h.eventsOf("effect-stop")) firstStopped |= e.fields.value("id", 0u) == first;
    EXPECT_TRUE(firstStopped) << "the previous clap is stopped first";

    s.at(30.6);  // the first clap's call-back: idle, clap sound off
    // The first call-back is due at 28.5 + 2 = 30.5 s and ends the second clap as well, though
    // that one, begun at 29.5 s, would have lasted until 31.5 s on its own count.
    EXPECT_EQ(v->ClapSoundId, 0u);
    EXPECT_EQ(v->front_fireman->currentAnimation(1), "idle");

    // Hiding the skeleton must not stop its animations; the level hides this fire-fighter at the
    // hooking.
    v->front_fireman->setVisible(false);
    s.at(33);
    EXPECT_NE(v->front_fireman->currentAnimation(1), "") << "the cycle goes on unseen";
}

// The first stage that takes a touch, in the handlers' order.
TEST(HaulDispatch, ATouchGoesToTheFirstStageWhoseTestHolds) {
    {
        SCOPED_TRACE("pump tap before stroke: a point on both the pump and the circle");
        HaulStage s;
        ph8_truckView* v = s.level();
        s.at(29);
        s.drag(kPumpAt, kRightDrop);
        s.at(30);
        // After the drop the pump rests at (530, 281), so moving the circle there makes both tests
        // hold for one touch and only their order decides.
        v->hint_circle->setPosition({530, 281});  // over the pump at the tyre
        s.tap({530, 281});
        EXPECT_EQ(v->PumpStep, 2) << "the pump tap took it; no stroke";
        EXPECT_EQ(s.effectCount("air fill in tyre.mp3"), 0u);
    }
    {
        SCOPED_TRACE("crane tap before hook grab; tie tap skips both");
        HaulStage s;
        ph8_truckView* v = s.level();
        s.pumpRightTyre();
        s.pumpLeftTyre();
        s.loadPipes();
        s.at(49.5);
        // The hand and the circle over one point: the tie takes it, the crane does not.
        v->hint_circle->setScale(1);
        v->hint_circle->setPosition(kTieHandAt);
        s.tap(kTieHandAt);
        // The tie itself sets the step to 1. Had the crane test taken the same touch as well, the
        // step would have moved on and the drag sound would have played.
        EXPECT_EQ(v->CraneStep, 1);
        EXPECT_EQ(s.effectCount("crane part down drag.mp3"), 0u);
        s.lowerCrane();
        s.at(60);
        // With the circle over the hook at step 3 the crane test holds and does nothing.
        v->hint_circle->stopAllActions();
        v->hint_circle->setScale(1);
        v->hint_circle->setPosition(kHookAt);
        s.h.down(0, kHookAt.x, kHookAt.y);
        EXPECT_EQ(v->TowStep, 0);
        s.h.up(0, kHookAt.x, kHookAt.y);
        // At scale 0 the circle no longer covers the point, so the same touch now falls through to
        // the hook.
        v->hint_circle->setScale(0);
        s.h.down(0, kHookAt.x, kHookAt.y);
        EXPECT_EQ(v->TowStep, 1) << "the hook grab comes when the crane test fails";
        // The release at (900, 200) is far from the hook's target at (662, 390), so the grab is
        // undone.
        s.h.up(0, 900, 200);
        EXPECT_EQ(v->TowStep, 0) << "released away";
    }
    {
        SCOPED_TRACE("touch end: the pump release first, and only it");
        HaulStage s;
        ph8_truckView* v = s.level();
        s.at(29);
        v->PipeInHand = 0;  // as if a pipe were held too
        s.drag(kPumpAt, {800, 300});
        // Step 0 shows that the pump's release ran and sent it home, which leaves the pipe's
        // untouched index as the sign that handling ended there.
        EXPECT_EQ(v->PumpStep, 0);
        EXPECT_EQ(v->PipeInHand, 0) << "the pipe release did not run";
    }
}

}  // namespace
}  // namespace haul_test
