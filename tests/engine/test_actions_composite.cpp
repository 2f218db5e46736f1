// Sequences, spawns, repeats and the ease, stepped by hand: leftover time carried between members,
// counts, lengths and eased values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace eng {
namespace {

TEST(ActionSequence, CarriesLeftoverTimeIntoTheNextMember) {
    Node n;
    auto s = act::seq(act::moveBy(0.1, {10, 0}), act::moveBy(0.1, {0, 10}));
    s->start(&n);
    EXPECT_LT(s->step(0.15), 0);
    EXPECT_FLOAT_EQ(n.position().x, 10);
    EXPECT_FLOAT_EQ(n.position().y, 5);
    EXPECT_NEAR(s->step(0.08), 0.03, 1e-9);
    EXPECT_TRUE(s->isDone());
    EXPECT_EQ(n.position(), Vec2(10, 10));
    EXPECT_NEAR(s->duration(), 0.2, 1e-12);
}

// Of the 0.2 s, 0.1 completes the first member and 0.1 covers half of the second: 2 + (4 - 2) / 2
// = 3. Had the second read its start when the sequence started, the result would be 1 + 3 / 2 =
// 2.5.
TEST(ActionSequence, ToMembersReadTheirStartWhenReached) {
    Node n;
    // The scale-to starts after the first member has already doubled the scale.
    auto s = act::seq(act::scaleTo(0.1, 2.0f), act::scaleTo(0.2, 4.0f));
    s->start(&n);
    n.setScale(1);
    s->step(0.2);
    EXPECT_FLOAT_EQ(n.scaleX(), 3.0f);  // half way from 2 (not from 1) to 4
}

TEST(ActionSequence, InstantMembersAfterAFinishedIntervalRunInTheSameStep) {
    Node n;
    std::vector<std::string> log;
    auto s = act::seq(act::delay(0.1), act::callFunc([&] { log.push_back("a"); }), act::hide(),
                      act::callFunc([&] { log.push_back("b"); }), act::delay(0.1),
                      act::callFunc([&] { log.push_back("c"); }));
    s->start(&n);
    EXPECT_LT(s->step(0.05), 0);
    EXPECT_TRUE(log.empty());
    // This step brings the delay to exactly 0.1 with nothing left over, yet the three instant
    // members behind it still run before the step returns. The sequence then waits in the second
    // delay, so the result is negative.
    EXPECT_LT(s->step(0.05), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(n.isVisible());
    EXPECT_GE(s->step(0.1), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

// Instant members use up no time, so a step of 0 is enough to finish them and returns 0.
TEST(ActionSequence, AllInstantOrEmptySequencesFinishInTheirFirstStep) {
    Node n;
    int calls = 0;
    auto s = act::seq(act::place({3, 4}), act::callFunc([&] { ++calls; }), act::show());
    s->start(&n);
    EXPECT_DOUBLE_EQ(s->step(0), 0);
    EXPECT_TRUE(s->isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n.position(), Vec2(3, 4));

    // A sequence without members is done at once and hands back the whole step.
    auto empty = act::sequence({});
    empty->start(&n);
    EXPECT_DOUBLE_EQ(empty->step(0.2), 0.2);
    EXPECT_TRUE(empty->isDone());
}

// start() must rewind the sequence to its first member and clear its done state, or the second and
// third rounds would add no calls.
TEST(ActionSequence, RestartingRunsEveryMemberAgain) {
    Node n;
    int calls = 0;
    auto s = act::seq(act::delay(0.1), act::callFunc([&] { ++calls; }));
    for (int i = 0; i < 3; ++i) {
        s->start(&n);
        s->step(0.1);
    }
    EXPECT_EQ(calls, 3);
}

// After 0.3 s the move of 0.2 s is over, and the rotation stands at 90 * 0.3 / 0.5 = 54 degrees.
// The spawn's leftover is counted from its longest member: 0.3 + 0.25 - 0.5 = 0.05.
TEST(ActionSpawn, LastsAsLongAsItsLongestMember) {
    Node n;
    auto s = act::together(act::moveTo(0.2, {20, 0}), act::rotateBy(0.5, 90));
    EXPECT_DOUBLE_EQ(s->duration(), 0.5);
    s->start(&n);
    EXPECT_LT(s->step(0.3), 0);
    EXPECT_EQ(n.position(), Vec2(20, 0));  // the short member has ended exactly
    EXPECT_FLOAT_EQ(n.rotation(), 54);
    EXPECT_NEAR(s->step(0.25), 0.05, 1e-9);  // left over after the longest member
    EXPECT_TRUE(s->isDone());
    EXPECT_EQ(n.rotation(), 90);

    // With instant members alone the longest length is 0, so the full step comes back.
    auto instants = act::together(act::hide(), act::place({1, 1}));
    instants->start(&n);
    EXPECT_DOUBLE_EQ(instants->step(0.1), 0.1);
    EXPECT_FALSE(n.isVisible());
}

// A negative duration stands for "no end", and one such member passes it on to the whole spawn.
// Ten steps of 0.5 s make 5 s at 10 degrees a second, so the rotation goes on long after the delay
// of 1 s has ended.
TEST(ActionSpawn, ContainingAForeverMemberRunsForEver) {
    auto s = act::together(act::delay(1), act::repeatForever(act::rotateBy(1, 10)));
    EXPECT_LT(s->duration(), 0);
    Node n;
    s->start(&n);
    for (int i = 0; i < 10; ++i) EXPECT_LT(s->step(0.5), 0);
    EXPECT_FLOAT_EQ(n.rotation(), 50);
}

// The case {5, 1.0} fits all five passes of 0.1 s into one step, and {0, 0.1} must finish without
// running the body.
TEST(ActionRepeat, RunsItsBodyTheGivenNumberOfTimes) {
    struct Case {
        int times;
        double dt;
    };
    // Frame-sized steps, a step longer than one pass (several passes in one step), exact fits.
    const Case cases[] = {{3, 1.0 / 60}, {3, 0.25}, {1, 0.1}, {5, 1.0}, {0, 0.1}};
    for (const Case& c : cases) {
        Node n;
        int calls = 0;
        auto r = act::repeat(act::seq(act::delay(0.1), act::callFunc([&] { ++calls; })), c.times);
        EXPECT_NEAR(r->duration(), 0.1 * c.times, 1e-12);
        r->start(&n);
        int steps = 0;
        // Starting at -1 lets the loop take its first step; the cap of 1000 steps turns an action
        // that does not end into a failure instead of a hang.
        double left = -1;
        while (left < 0 && steps < 1000) left = r->step(c.dt), ++steps;
        EXPECT_EQ(calls, c.times) << c.times << " x at dt " << c.dt;
        EXPECT_TRUE(r->isDone());
        // Stepping a finished repeat must not start another pass.
        for (int i = 0; i < 10; ++i) r->step(c.dt);
        EXPECT_EQ(calls, c.times);
    }
}

// 0.25 s is two passes of 0.1 and half of the third. The last pass then needs 0.05 of the next
// 0.1, and the rest is returned.
TEST(ActionRepeat, CarriesLeftoverTimeIntoTheNextPass) {
    Node n;
    auto r = act::repeat(act::moveBy(0.1, {1, 0}), 3);
    r->start(&n);
    EXPECT_LT(r->step(0.25), 0);
    EXPECT_FLOAT_EQ(n.position().x, 2.5f);  // two passes plus half of the third
    EXPECT_NEAR(r->step(0.1), 0.05, 1e-9);
    EXPECT_FLOAT_EQ(n.position().x, 3);
}

// The last pass is due on the very last step, 36000 / 60 / 0.5 = 1200, so even a small loss of
// time would leave the count at 1199.
TEST(ActionRepeat, ForeverKeepsTimeAcrossThousandsOfPasses) {
    Node n;
    int calls = 0;
    auto r = act::repeatForever(act::seq(act::delay(0.5), act::callFunc([&] { ++calls; })));
    r->start(&n);
    for (int f = 0; f < 60 * 600; ++f) EXPECT_LT(r->step(1.0 / 60), 0) << f;
    // Ten minutes at 60 frames a second: 1200 passes, none lost to drift.
    EXPECT_EQ(calls, 1200);
    EXPECT_FALSE(r->isDone());
    EXPECT_LT(r->duration(), 0);
}

// An instant body uses no time, so repeating it until the step is spent would not end; one pass
// per step is the rule, and it holds for a step of 0 too.
TEST(ActionRepeat, ForeverOfAnInstantBodyRunsOncePerStep) {
    Node n;
    int calls = 0;
    auto r = act::repeatForever(act::callFunc([&] { ++calls; }));
    r->start(&n);
    EXPECT_LT(r->step(1.0 / 60), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_LT(r->step(0), 0);
    EXPECT_LT(r->step(1.0 / 60), 0);
    EXPECT_EQ(calls, 3);

    // A move of zero length counts as instant here: two steps, two passes, x = 2.
    auto zero = act::repeatForever(act::seq(act::moveBy(0, {1, 0}), act::toggleVisibility()));
    zero->start(&n);
    zero->step(1.0 / 60);
    zero->step(1.0 / 60);
    EXPECT_FLOAT_EQ(n.position().x, 2);
}

// One step of 2.0 s covers all four passes, each adding 90 to the angle the previous one left.
TEST(ActionRepeat, ByActionsRestartFromWhereTheLastPassEnded) {
    Node n;
    auto r = act::repeat(act::rotateBy(0.5, 90), 4);
    r->start(&n);
    r->step(2.0);
    EXPECT_EQ(n.rotation(), 360);
}

// For t = 0.5 the terms are 1 - 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975.
TEST(ActionEase, EaseBackOutValues) {
    struct Case {
        double t, f;
    };
    // f(t) = 1 + 2.70158 (t-1)^3 + 1.70158 (t-1)^2: overshoots by about 10 % near t = 0.58.
    const Case cases[] = {{0, 0},
                          {0.25, 0.81740969},
                          {0.5, 1.0876975},
                          {0.58, 1.10000405},
                          {0.75, 1.06413656},
                          {0.9, 1.01431422},
                          {1, 1}};
    for (const Case& c : cases) {
        EXPECT_NEAR(act::easeBackOutValue(c.t), c.f, 1e-7) << "t = " << c.t;
    }
    // Compared without tolerance, because an eased action has to land on its target exactly.
    EXPECT_EQ(act::easeBackOutValue(1), 1.0);
}

// Half way, the scale is 1 - 0.1 * 1.0876975, about 0.891, already below the target of 0.9; the
// second half brings it back up.
TEST(ActionEase, EasedActionOvershootsAndEndsExactly) {
    Node n;
    auto a = act::easeBackOut(act::scaleTo(0.3, 0.9f));
    EXPECT_DOUBLE_EQ(a->duration(), 0.3);
    a->start(&n);
    a->step(0.15);
    EXPECT_NEAR(n.scaleX(), 1 - 0.1 * 1.0876975, 1e-6);  // past 0.9 on the way
    EXPECT_LT(n.scaleX(), 0.9f);
    EXPECT_GE(a->step(0.15), 0);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(n.scaleX(), 0.9f);
    EXPECT_EQ(n.scaleY(), 0.9f);
}

TEST(ActionEase, EasedPulseInASequence) {
    // The arrow pulse the menus use: down to 0.9, back to 1.0, each eased.
    Node n;
    auto a = act::seq(act::easeBackOut(act::scaleTo(0.3, 0.9f)),
                      act::easeBackOut(act::scaleTo(0.3, 1.0f)));
    a->start(&n);
    // 0.3 s completes the shrink and 0.15 s is half of the growth, which overshoots 1.0 to about
    // 1.009.
    a->step(0.45);
    EXPECT_NEAR(n.scaleX(), 0.9 + 0.1 * 1.0876975, 1e-6);
    a->step(0.15);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(n.scaleX(), 1.0f);
}

// A sequence passes through the ease unchanged, even with a single interval inside: half the time
// gives x = 5, where an eased move would be near 10.9.
TEST(ActionEase, NonIntervalActionsRunUneased) {
    Node n;
    auto a = act::easeBackOut(act::seq(act::moveBy(0.2, {10, 0})));
    a->start(&n);
    a->step(0.1);
    EXPECT_FLOAT_EQ(n.position().x, 5);
    a->step(0.1);
    EXPECT_TRUE(a->isDone());
}

TEST(ActionComposite, NullMembersAreSkippedNotCrashedOn) {
    Node n;
    std::vector<ActionPtr> v;
    v.push_back(nullptr);
    v.push_back(act::place({2, 2}));
    auto s = act::sequence(std::move(v));
    s->start(&n);
    EXPECT_GE(s->step(0), 0);
    EXPECT_EQ(n.position(), Vec2(2, 2));
    // Wrapping null yields an action that ends in its first step and returns all the time given,
    // even for repeatForever.
    ActionPtr fallbacks[] = {act::repeat(nullptr, 3), act::repeatForever(nullptr),
                             act::easeBackOut(nullptr)};
    for (ActionPtr& a : fallbacks) {
        a->start(&n);
        EXPECT_DOUBLE_EQ(a->step(0.1), 0.1);
        EXPECT_TRUE(a->isDone());
    }
}

}  // namespace
}  // namespace eng
