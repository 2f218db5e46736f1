// Actions run through frames of the headless director: when they take their start values, in
// which frame they end, who wins on a shared property, and callbacks that stop or remove.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/action.h"
#include "tests/engine/actions_fixture.h"

namespace eng::testing {
namespace {

using ActionFrames = ActionWorld;

// The touch in frame N runs the action, and the action step of that same frame just records the
// start values. Motion is counted from there: 29 frames later x is 300 * 29 / 30 = 290, and frame
// N + 30 completes the 0.5 s.
TEST_F(ActionFrames, AnActionRunFromATouchEndsThirtyFramesLater) {
    Node* n = addNode();
    n->setPosition(0, 0);
    n->setContentSize({100, 100});
    uint64_t touchFrame = 0;
    TouchListener listener;
    listener.began = [&](const Touches&) {
        touchFrame = director().frameCount();
        n->runAction(act::moveTo(0.5, {300, 0}));
    };
    n->setTouchListener(listener);
    frames(3);
    director().queueTouches(TouchPhase::Began, {Touch{0, {10, 10}, {10, 10}, {10, 10}}});
    frames(1);
    // Zero means the listener was not called, and the frame counts below would have nothing to
    // count from.
    ASSERT_NE(touchFrame, 0u);
    // Frame N took the start values in its own action step.
    EXPECT_EQ(n->position(), Vec2(0, 0));
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    frames(29);
    EXPECT_EQ(n->numberOfRunningActions(), 1) << "frame N + 29 must still run";
    EXPECT_FLOAT_EQ(n->position().x, 290);
    frames(1);
    EXPECT_EQ(n->numberOfRunningActions(), 0) << "frame N + 30 ends it";
    EXPECT_EQ(n->position(), Vec2(300, 0));
}

TEST_F(ActionFrames, PointFourPlusPointTwoEndsInTheSameFrameAsPointSix) {
    // Sums of 1/60 drift; the epsilon puts all three in one frame.
    uint64_t endSplit = 0, endWhole = 0, endTriple = 0;
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    a->runAction(act::seq(act::delay(0.4), act::delay(0.2),
                          act::callFunc([&] { endSplit = director().frameCount(); })));
    b->runAction(
        act::seq(act::delay(0.6), act::callFunc([&] { endWhole = director().frameCount(); })));
    c->runAction(act::seq(act::moveBy(0.1, {1, 0}), act::moveBy(0.3, {1, 0}),
                          act::moveBy(0.2, {1, 0}),
                          act::callFunc([&] { endTriple = director().frameCount(); })));
    // Stops as soon as all three callbacks have fired. The limit of 60 frames leaves room for the
    // 36 that 0.6 s takes, and a callback that does not fire leaves its zero for the checks below.
    for (int i = 0; i < 60 && (!endSplit || !endWhole || !endTriple); ++i) frames(1);
    EXPECT_NE(endWhole, 0u);
    EXPECT_EQ(endSplit, endWhole);
    EXPECT_EQ(endTriple, endWhole);
    // Each of the three moves starts where the one before ended, so their single steps in x add up
    // to 3.
    EXPECT_EQ(c->position(), Vec2(3, 0));
}

// 7200 frames are 120 s, which makes 240 passes of 0.5 s. Each pass must fall 30 frames after the
// one before, so a single frame of drift anywhere shows up in the comparison.
TEST_F(ActionFrames, RepeatForeverFiresOnTheSameFramesForMinutes) {
    Node* n = addNode();
    std::vector<uint64_t> fired;
    n->runAction(act::repeatForever(act::seq(
        act::delay(0.5), act::callFunc([&] { fired.push_back(director().frameCount()); }))));
    frames(1);
    const uint64_t first = director().frameCount();  // the frame the action counts from
    frames(60 * 120);
    ASSERT_EQ(fired.size(), 240u);
    for (size_t i = 0; i < fired.size(); ++i) EXPECT_EQ(fired[i], first + 30 * (i + 1)) << i;
}

// Frame 1 takes the start values, so after 31 frames both moves are half way. The second goes from
// x = 0 to x = 0 and leaves x alone, which lets the first bring it to 300. Both write y, 300 and
// then 150, and the later write stays.
TEST_F(ActionFrames, TheActionRunLaterWinsOnASharedProperty) {
    Node* n = addNode();
    n->runAction(act::moveTo(1.0, {600, 600}));
    n->runAction(act::moveTo(1.0, {0, 300}));  // x stays 0: only y is contested
    frames(31);
    EXPECT_FLOAT_EQ(n->position().x, 300);  // driven by the first alone
    EXPECT_FLOAT_EQ(n->position().y, 150);  // the later one wins
    frames(30);
    EXPECT_EQ(n->position(), Vec2(600, 300));
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

// An action computes its value from its own start and elapsed time, not from what the node holds
// now, so the 5 set by hand is overwritten with about 1.03 in the next frame. A fade whose start
// equals its target writes nothing, so 250 survives even its end.
TEST_F(ActionFrames, AValueSetDirectlyLastsUntilAnActionWritesItAgain) {
    Node* n = addNode();
    n->runAction(act::scaleTo(1.0, 2.0f));
    n->runAction(act::fadeTo(1.0, 255));  // already 255: writes nothing
    frames(2);
    n->setScale(5);
    n->setOpacity(250);
    EXPECT_EQ(n->scaleX(), 5);
    frames(1);
    EXPECT_LT(n->scaleX(), 2) << "the scale action stepped again and rewrote it";
    EXPECT_EQ(n->opacity(), 250) << "the fade has nothing to do and must leave it alone";
    frames(60);
    EXPECT_EQ(n->opacity(), 250);
    EXPECT_EQ(n->scaleX(), 2.0f);
}

// The first frame starts all three and finishes the instant one. 0.1 s is six frames more, so the
// first delay ends in frame 7; the sequence of 0.2 s ends in frame 13, with hide() run in that
// same step.
TEST_F(ActionFrames, CountOfRunningActionsDropsInTheStepAnActionEnds) {
    Node* n = addNode();
    n->runAction(act::delay(0.1));
    n->runAction(act::seq(act::delay(0.2), act::hide()));
    n->runAction(act::show());  // instant: gone after its first step
    EXPECT_EQ(n->numberOfRunningActions(), 3);
    frames(1);
    EXPECT_EQ(n->numberOfRunningActions(), 2);
    frames(6);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    frames(6);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    EXPECT_FALSE(n->isVisible());
}

// The stop comes from inside the sequence being stepped, so the sequence has to notice it before
// going on: neither the place nor the second callback may run. The endless rotation goes with it,
// which is why the count reaches 0.
TEST_F(ActionFrames, ACallbackThatStopsAllActionsEndsTheRestOfItsSequence) {
    Node* n = addNode();
    int after = 0;
    n->runAction(act::seq(act::delay(0.1), act::callFunc([&] { n->stopAllActions(); }),
                          act::place({9, 9}), act::callFunc([&] { ++after; })));
    n->runAction(act::repeatForever(act::rotateBy(1, 90)));
    frames(30);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->position(), Vec2(0, 0));
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

// Each round stops the sequence that is calling it and runs a new one, until the third round stops
// without a successor. No sequence gets as far as its place({1, 1}), so the position stays at the
// origin.
TEST_F(ActionFrames, ACallbackThatStopsAndRunsAgainKeepsOnlyTheNewAction) {
    Node* n = addNode();
    int rounds = 0;
    // The lambda refers to itself and to rounds by reference, so both must outlive the frames run
    // below.
    std::function<void()> restart = [&] {
        ++rounds;
        // Stopping has to come before running; the other way round the new action would be stopped
        // as well.
        n->stopAllActions();
        if (rounds < 3) {
            n->runAction(act::seq(act::delay(0.1), act::callFunc(restart), act::place({1, 1})));
        }
    };
    n->runAction(act::seq(act::delay(0.1), act::callFunc(restart), act::place({1, 1})));
    frames(60);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(n->position(), Vec2(0, 0));
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

// Once a node has left the scene, the members that would follow in its sequence or spawn must not
// run. For b this happens within a single step, since the first member of the spawn removes the
// node before the second gets its turn.
TEST_F(ActionFrames, RemoveSelfAndRemovingCallbacksEndEverythingOfTheNode) {
    Node* a = addNode();
    Node* b = addNode();
    int after = 0;
    a->runAction(act::seq(act::delay(0.1), act::removeSelf(), act::callFunc([&] { ++after; })));
    b->runAction(act::together(act::callFunc([&] { b->removeFromParent(); }),
                               act::callFunc([&] { ++after; })));
    frames(20);
    EXPECT_EQ(after, 0);
    // The checks read scene_ and the counter rather than a or b, because a removed node may
    // already be destroyed.
    EXPECT_TRUE(scene_->children().empty());
}

// Ten frames outside the scene use up none of the action's time. After joining, the first frame
// takes the start values and 15 more are 0.25 s, half of the move, so x = 15.
TEST_F(ActionFrames, ActionsOfANodeOutsideTheSceneWaitUntilItJoins) {
    auto owned = std::make_unique<Node>();
    // The raw pointer is kept because owned is empty after the move into addChild.
    Node* n = owned.get();
    n->runAction(act::moveBy(0.5, {30, 0}));
    frames(10);
    EXPECT_EQ(n->position(), Vec2(0, 0));
    scene_->addChild(std::move(owned));
    frames(16);
    EXPECT_FLOAT_EQ(n->position().x, 15);
    frames(15);
    EXPECT_EQ(n->position(), Vec2(30, 0));
}

}  // namespace
}  // namespace eng::testing
