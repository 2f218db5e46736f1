// The frame: its order, when actions and timers start counting and when they end or fire, and
// removing or stopping things from inside their own callbacks.

#include <gtest/gtest.h>

#include "core_fixture.h"

namespace eng::coretest {
namespace {

// The tests speak of numbered steps of a frame: (1) input, (2) actions, then engine steps and
// updates, (4) timers, and last the draw. A frame is 1/60 s long, so 0.5 s is 30 frames, and
// something that counts from frame N ends or fires in frame N + 30.
class CoreFrame : public CoreWorld {
  protected:
    // A node whose began handler runs `fn` (input arrives in step (1) of the next frame).
    Node* onTouch(std::function<void()> fn) {
        // Each call adds a new node of its own. The listener keeps a copy of `fn`, but whatever
        // `fn` captures by reference must outlive the frames that are run.
        Node* n = add();
        TouchListener l;
        l.began = [fn](const Touches&) { fn(); };
        n->setTouchListener(l);
        return n;
    }
};

// One log is shared by the renderer and every callback, so its lines give the order across all the
// steps. Each source is due in the very first frame: the touch is queued beforehand and the timer
// has no delay.
TEST_F(CoreFrame, StepsRunInOrderInputActionsEngineStepsUpdatesTimersDraw) {
    Log log;
    makeDirector(std::make_unique<LoggingRenderer>(&log));
    struct Emitter : Node {
        Log* log;
        explicit Emitter(Log* l) : log(l) { setWantsEngineStep(true); }
        void engineStep(double) override { log->add("engine"); }
    };
    Node* n = scene->addChild(std::make_unique<Emitter>(&log));
    TouchListener l;
    l.began = [&](const Touches&) { log.add("input"); };
    n->setTouchListener(l);
    auto probe = std::make_unique<ProbeAction>(10, nullptr);
    probe->onStep = [&] { log.add("action"); };
    n->runAction(std::move(probe));
    n->scheduleUpdate([&](double) { log.add("update"); });
    n->scheduleOnce("t", 0, [&] { log.add("timer"); });
    touch(TouchPhase::Began, {1, 1});
    frames(1);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"input", "action", "engine", "update", "timer", "draw"}));
}

// The first step is 0 in frame 1. The next 29 frames bring the action to 29/60 s, so it still runs
// in frame 30, and frame 31 completes the 30/60 s. That makes 31 steps: the zero one and 30 of a
// frame each.
TEST_F(CoreFrame, ActionRunFromATouchStartsThatFrameAndEndsThirtyFramesLater) {
    std::vector<double> steps;
    Node* target = add();
    onTouch([&] { target->runAction(std::make_unique<ProbeAction>(0.5, &steps)); });
    touch(TouchPhase::Began, {0, 0});
    frames(1);  // frame N = 1
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], 0) << "start values applied in step (2) of the touch's frame";
    frames(29);
    EXPECT_EQ(target->numberOfRunningActions(), 1);
    frames(1);  // N + 30
    EXPECT_EQ(target->numberOfRunningActions(), 0);
    EXPECT_FALSE(target->isRunningActions());
    EXPECT_EQ(steps.size(), 31u);
}

TEST_F(CoreFrame, RealMoveFromATouchTakesItsStartThatFrameAndEndsWithItsNodeRemovingItself) {
    bool destroyed = false;
    MarkNode* n = mark(1, nullptr, 0, &destroyed);
    n->setPosition(100, 100);
    onTouch([&] {
        n->runAction(act::seq(act::moveTo(0.5, {400, 100}), act::removeSelf()));
        n->setPosition(200, 100);  // set before step (2): the move starts from here
    });
    touch(TouchPhase::Began, {0, 0});
    frames(1);
    EXPECT_EQ(n->position(), (Vec2{200, 100}));
    frames(15);
    // Half way from the late start: 200 + (400 - 200) * 15/30 = 300. A start taken when runAction
    // was called would give 250 here.
    EXPECT_NEAR(n->position().x, 300, 1e-3);
    frames(14);
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(n->isRunningActions());
    frames(1);  // N + 30: the end value, then the removal in the same step
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->children().size(), 1u) << "only the touch listener's node is left";
}

TEST_F(CoreFrame, WhenActionsStartCounting) {
    struct Case {
        const char* how;
        int lastFrame;  // the frame in which a 0.5 s action ends
        double firstStep;
    };
    // Run between frames: counts from the next frame (1), so it starts there with a zero step.
    // Run from a timer in step (4) of frame 1: counts from frame 1 too, so its first step in
    // frame 2 is already one frame long. Both end in frame 1 + 30.
    for (const Case& c : {Case{"between frames", 31, 0.0}, Case{"from step 4", 31, kDt}}) {
        SCOPED_TRACE(c.how);
        // A new director for each case, so that the frames in the table count from that director's
        // own first frame.
        makeDirector(nullptr);
        std::vector<double> steps;
        Node* n = add();
        auto run = [&] { n->runAction(std::make_unique<ProbeAction>(0.5, &steps)); };
        if (std::string(c.how) == "between frames") {
            run();
        } else {
            n->scheduleOnce("go", 0, run);
        }
        int ended = 0;
        for (int f = 1; f <= 40 && !ended; ++f) {
            frames(1);
            // Without the check on `steps`, a frame in which the action has not begun could pass
            // for its end. If it never ends, `ended` stays 0 and the comparison below fails.
            if (!steps.empty() && !n->isRunningActions()) ended = f;
        }
        EXPECT_EQ(ended, c.lastFrame);
        ASSERT_FALSE(steps.empty());
        EXPECT_NEAR(steps[0], c.firstStep, 1e-12);
    }
}

TEST_F(CoreFrame, ActionsTimersAndStepsOfANodeOutsideTheSceneWaitUntilItJoins) {
    std::vector<double> steps;
    auto loose = std::make_unique<Node>();
    loose->runAction(std::make_unique<ProbeAction>(0.5, &steps));
    uint64_t firedAt = 0;
    loose->scheduleOnce("t", 0.5, [&] { firedAt = frame(); });
    std::vector<uint64_t> updatedIn;
    loose->scheduleUpdate([&](double) { updatedIn.push_back(frame()); });
    EXPECT_TRUE(loose->isRunningActions()) << "a waiting action counts as run";
    Node* holder = nullptr;
    // The unique_ptr is captured by reference because std::function needs a copyable callable. The
    // move leaves `loose` empty, so this handler may run only once, and the test sends just one
    // touch.
    onTouch([&] { holder = scene->addChild(std::move(loose)); });
    frames(10);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(updatedIn.empty());
    touch(TouchPhase::Began, {0, 0});
    frames(1);  // joins in frame 11, counts from it
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(updatedIn, std::vector<uint64_t>{11});
    // Joining in step (1) of frame 11 comes before that frame's actions, updates and timers, so
    // all three take part in it. This brings the count to frame 40; the action and the timer are
    // both due in 11 + 30 = 41.
    frames(29);
    EXPECT_TRUE(holder->isRunningActions());
    EXPECT_EQ(firedAt, 0u);
    frames(1);
    EXPECT_FALSE(holder->isRunningActions());
    EXPECT_EQ(firedAt, 41u);
}

// Arming in step (1) of frame 1 counts from that same frame, so 0.5 s is over in frame 1 + 30 =
// 31.
TEST_F(CoreFrame, TimerArmedFromATouchFiresThirtyFramesLater) {
    uint64_t firedAt = 0;
    Node* n = onTouch([&] {});
    onTouch([&] { n->scheduleOnce("later", 0.5, [&] { firedAt = frame(); }); });
    touch(TouchPhase::Began, {0, 0});
    frames(40);
    EXPECT_EQ(firedAt, 31u);
}

TEST_F(CoreFrame, AlreadyPendingTimerChangesNothing) {
    Node* n = add();
    std::vector<std::string> fired;
    n->scheduleOnce("go", 0.5, [&] { fired.push_back("first@" + std::to_string(frame())); });
    frames(10);
    // The key is still pending, so neither the delay nor the callback is taken over. A replacement
    // would count from frame 11 and fire six frames later, in 17, instead of leaving "first" to
    // fire in 31.
    n->scheduleOnce("go", 0.1, [&] { fired.push_back("second"); });
    EXPECT_TRUE(n->isScheduled("go"));
    frames(40);
    // Armed between frames: counts from frame 1.
    EXPECT_EQ(fired, std::vector<std::string>{"first@31"});
    EXPECT_FALSE(n->isScheduled("go"));
    // Once fired, the key is free again, also from inside its own callback.
    int again = 0;
    n->scheduleOnce("go", 0, [&] {
        ++again;
        // The key must be free before the callback starts, or this call would be ignored as
        // already pending. Being armed in step (4), it fires one frame later even with no delay,
        // which is why `again` is 1 and then 2.
        n->scheduleOnce("go", 0, [&] { ++again; });
    });
    frames(1);
    EXPECT_EQ(again, 1);
    frames(1);
    EXPECT_EQ(again, 2);
}

TEST_F(CoreFrame, ZeroSecondTimerFiresInTheSameFrameUnlessArmedInStepFour) {
    Node* n = add();
    std::vector<std::string> fired;
    auto at = [&](const char* what) {
        // `what` is copied because the parameter is gone by the time the timer fires; the literal
        // it points to lives on. `fired` is the test's own vector and may be held by reference.
        return [&fired, this, what] {
            fired.push_back(std::string(what) + "@" + std::to_string(frame()));
        };
    };
    n->scheduleOnce("between", 0, at("between"));  // next frame's step (4): frame 1
    onTouch([&] { n->scheduleOnce("input", 0, at("input")); });
    auto probe = std::make_unique<ProbeAction>(0, nullptr);
    probe->onStep = [&] { n->scheduleOnce("action", 0, at("action")); };
    n->runAction(std::move(probe));
    n->scheduleUpdate([&](double) {
        n->scheduleOnce("update", 0, at("update"));
        // One update is enough. Left scheduled, it would arm the timer again in the second frame
        // and add "update@2".
        n->unscheduleUpdate();
    });
    n->scheduleOnce("timer", 0, [&] { n->scheduleOnce("nested", 0, at("nested")); });
    touch(TouchPhase::Began, {0, 0});
    frames(2);
    // Sorting takes the order of timers within a frame out of the comparison, which is only about
    // the frame each one fires in.
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ(fired, (std::vector<std::string>{"action@1", "between@1", "input@1", "nested@2",
                                               "update@1"}));
}

TEST_F(CoreFrame, ChainedTimersDoNotDriftFromOneLongTimer) {
    // 0.4 s then 0.2 s must end in the same frame as 0.6 s, despite sums of 1/60.
    Node* n = add();
    uint64_t chained = 0, single = 0;
    // 0.4 s is 24 frames and 0.2 s is 12, so "a" fires in frame 25 and "b" in 25 + 12 = 37, just
    // like 0.6 s from frame 1. A rounding error in the summed frame times that left either link a
    // hair short would cost the chain an extra frame.
    n->scheduleOnce("a", 0.4, [&] { n->scheduleOnce("b", 0.2, [&] { chained = frame(); }); });
    n->scheduleOnce("c", 0.6, [&] { single = frame(); });
    frames(60);
    EXPECT_EQ(single, 37u);  // counts from frame 1
    EXPECT_EQ(chained, single);
}

TEST_F(CoreFrame, UnscheduleAllCancelsOnlyThatNodesStepAndTimers) {
    Node* parent = add();
    Node* child = add(parent);
    int parentTimer = 0, parentSteps = 0, childTimer = 0, childSteps = 0;
    std::vector<double> actionSteps;
    parent->scheduleOnce("t", 0.1, [&] { ++parentTimer; });
    parent->scheduleUpdate([&](double) { ++parentSteps; });
    parent->runAction(std::make_unique<ProbeAction>(1, &actionSteps));
    // Parent and child use the same key on purpose: keys belong to a node, so cancelling the
    // parent's "t" must leave this one pending. It is due in frame 7, within the 11 frames run.
    child->scheduleOnce("t", 0.1, [&] { ++childTimer; });
    child->scheduleUpdate([&](double) { ++childSteps; });
    frames(1);
    parent->unscheduleAll();
    EXPECT_FALSE(parent->isScheduled("t"));
    EXPECT_FALSE(parent->isUpdateScheduled());
    frames(10);
    EXPECT_EQ(parentTimer, 0);
    EXPECT_EQ(parentSteps, 1);
    EXPECT_EQ(childTimer, 1);
    EXPECT_EQ(childSteps, 11);
    EXPECT_EQ(actionSteps.size(), 11u) << "actions keep running";
}

TEST_F(CoreFrame, NodeRemovingItselfInItsOwnActionGetsNothingMoreAndDiesAfterTheFrame) {
    bool destroyed = false;
    MarkNode* n = mark(1, nullptr, 0, &destroyed);
    std::vector<double> later;
    int timerFired = 0;
    auto probe = std::make_unique<ProbeAction>(1, nullptr);
    // Starts as true so that the check below also fails if the probe never steps.
    bool destroyedInside = true;
    probe->onStep = [&] {
        // This closure belongs to an action handed to `n`. Destroying the node on the spot would
        // pull the closure away while it runs, so the removal only detaches it and destruction
        // waits for the end of the frame.
        n->removeFromParent();
        destroyedInside = destroyed;
    };
    n->runAction(std::move(probe));
    n->runAction(std::make_unique<ProbeAction>(1, &later));
    // With no delay this timer would be due in the very frame of the removal, as would the update,
    // so a count of 0 shows that leaving the scene in step (2) cuts off the later steps too.
    n->scheduleOnce("t", 0, [&] { ++timerFired; });
    n->scheduleUpdate([&](double) { ++timerFired; });
    frames(1);
    EXPECT_FALSE(destroyedInside);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(timerFired, 0);
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(CoreFrame, StopAllActionsFromInsideAnActionOfThatNode) {
    Node* n = add();
    std::vector<double> replacement, sibling;
    auto probe = std::make_unique<ProbeAction>(1, nullptr);
    probe->onStep = [&] {
        // Stops the probe that is running this code as well. The lines below still use the
        // closure's captures, so the stopped action has to stay alive until onStep returns.
        n->stopAllActions();
        EXPECT_EQ(n->numberOfRunningActions(), 0);
        n->runAction(std::make_unique<ProbeAction>(1, &replacement));
    };
    n->runAction(std::move(probe));
    n->runAction(std::make_unique<ProbeAction>(1, &sibling));
    frames(1);
    EXPECT_TRUE(sibling.empty()) << "a stopped action runs no more";
    EXPECT_EQ(replacement, std::vector<double>{0.0}) << "the new one starts in the same step";
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    frames(1);
    EXPECT_EQ(replacement.size(), 2u);
}

TEST_F(CoreFrame, StopActionRemovesJustThatOne) {
    Node* n = add();
    std::vector<double> a, b;
    // runAction takes over the action and returns a plain pointer to it, which serves as the
    // handle for stopAction. It is used here while the 1 s action is still running.
    Action* first = n->runAction(std::make_unique<ProbeAction>(1, &a));
    n->runAction(std::make_unique<ProbeAction>(1, &b));
    frames(1);
    n->stopAction(first);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    frames(1);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 2u);
}

TEST_F(CoreFrame, StopActionsByTagStopsOnlyTheTaggedOnes) {
    Node* n = add();
    std::vector<double> tagged, other, alsoTagged;
    n->runAction(std::make_unique<ProbeAction>(1, &tagged))->setTag(7);
    // Tag 8 sits between the two 7s, so stopping by tag has to go on past the first match and past
    // an action that does not match.
    n->runAction(std::make_unique<ProbeAction>(1, &other))->setTag(8);
    n->runAction(std::make_unique<ProbeAction>(1, &alsoTagged))->setTag(7);
    frames(1);
    n->stopActionsByTag(7);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    n->stopActionsByTag(9);  // no action carries it: nothing changes
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    frames(1);
    EXPECT_EQ(tagged.size(), 1u);
    EXPECT_EQ(alsoTagged.size(), 1u);
    EXPECT_EQ(other.size(), 2u);
}

TEST_F(CoreFrame, BackgroundRunsNoFrameAndTimeDoesNotPass) {
    Node* n = add();
    uint64_t firedAt = 0;
    n->scheduleOnce("t", 0.5, [&] { firedAt = frame(); });
    frames(10);
    director->stopAnimation();
    const double t = director->time();
    // Frames asked for while stopped do not count: frame() stays at 10. The timer counts from
    // frame 1 and is due in 31, so after the restart 20 frames reach 30 and one more fires it, as
    // if there had been no pause.
    frames(100);
    EXPECT_EQ(director->time(), t);
    EXPECT_EQ(frame(), 10u);
    EXPECT_EQ(firedAt, 0u);
    director->startAnimation();
    frames(20);
    EXPECT_EQ(firedAt, 0u);
    frames(1);
    EXPECT_EQ(firedAt, 31u);
}

TEST_F(CoreFrame, EndStopsTheLoopAfterTheCurrentFrame) {
    Log log;
    makeDirector(std::make_unique<LoggingRenderer>(&log));
    Node* n = add();
    n->scheduleOnce("a", 0, [&] { director->end(); });
    n->scheduleOnce("b", 0, [&] { log.add("b"); });
    // Five frames are asked for but only one runs. "b" comes after end() in the same step and
    // still fires, and the frame is still drawn, so ending never cuts a frame short.
    frames(5);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"b", "draw"}));
    EXPECT_EQ(frame(), 1u);
}

TEST_F(CoreFrame, RemovedBetweenFramesDiesAtTheNextFramesEnd) {
    bool destroyed = false;
    MarkNode* n = mark(1, nullptr, 0, &destroyed);
    n->removeFromParent();
    // The node stops running at once but is kept until the next frame has run, so `n` may still be
    // used on the line below.
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(n->isRunning());
    frames(1);
    EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace eng::coretest
