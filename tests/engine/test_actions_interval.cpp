// Interval and instant actions stepped by hand on a free node: values along the way, exact end
// values, leftover time, and the "nothing to change, leave it alone" rule.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace eng {
namespace {

// Starts the action on the node and steps it by each dt in turn; returns the last step's result.
double run(Action& a, Node& n, std::vector<double> dts) {
    a.start(&n);
    double r = -1;
    for (double dt : dts) r = a.step(dt);
    return r;
}

TEST(ActionInterval, MoveToAndByWriteAbsoluteValuesAlongTheWay) {
    Node n;
    n.setPosition(10, 20);
    auto to = act::moveTo(1.0, {110, 220});
    EXPECT_LT(run(*to, n, {0, 0.25}), 0);
    EXPECT_FLOAT_EQ(n.position().x, 35);
    EXPECT_FLOAT_EQ(n.position().y, 70);
    EXPECT_FALSE(to->isDone());

    n.setPosition(0, 0);
    auto by = act::moveBy(0.5, {-40, 8});
    EXPECT_LT(run(*by, n, {0.25}), 0);
    EXPECT_EQ(n.position(), Vec2(-20, 4));
    EXPECT_GE(by->step(0.25), 0);
    EXPECT_EQ(n.position(), Vec2(-40, 8));
}

TEST(ActionInterval, FirstStepWithZeroTimeAppliesTheStartValues) {
    Node n;
    n.setRotation(30);
    auto a = act::rotateTo(1.0, 90);
    EXPECT_LT(run(*a, n, {0}), 0);
    EXPECT_FLOAT_EQ(n.rotation(), 30);
}

TEST(ActionInterval, LeftoverTimeIsReturnedOnceFinished) {
    Node n;
    auto a = act::moveBy(0.2, {10, 0});
    EXPECT_NEAR(run(*a, n, {0.15, 0.1}), 0.05, 1e-12);
    EXPECT_TRUE(a->isDone());
    // A finished action stays finished and hands back all of a later dt.
    EXPECT_DOUBLE_EQ(a->step(0.3), 0.3);
    EXPECT_FLOAT_EQ(n.position().x, 10);
}

TEST(ActionInterval, ZeroDurationFinishesOnItsFirstStepWithItsEndValue) {
    Node n;
    auto a = act::rotateTo(0, 90);
    EXPECT_DOUBLE_EQ(run(*a, n, {0}), 0);
    EXPECT_TRUE(a->isDone());
    EXPECT_FLOAT_EQ(n.rotation(), 90);

    auto neg = act::moveTo(-1, {5, 5});  // a negative duration counts as zero, not as for ever
    EXPECT_DOUBLE_EQ(run(*neg, n, {0.01}), 0.01);
    EXPECT_EQ(n.position(), Vec2(5, 5));
}

TEST(ActionInterval, UniformScaleToRunsEachAxisFromItsOwnStart) {
    Node n;
    n.setScale(2, 0.5f);
    auto a = act::scaleTo(1.0, 1.0f);
    run(*a, n, {0.5});
    EXPECT_FLOAT_EQ(n.scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(n.scaleY(), 0.75f);
    a->step(0.5);
    EXPECT_EQ(n.scaleX(), 1.0f);
    EXPECT_EQ(n.scaleY(), 1.0f);
}

TEST(ActionInterval, ScaleToPerAxisAndScaleByMultiplyTheStart) {
    Node n;
    auto xy = act::scaleTo(1.0, 3.0f, 0.0f);
    run(*xy, n, {0.5});
    EXPECT_FLOAT_EQ(n.scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(n.scaleY(), 0.5f);
    xy->step(1.0);
    EXPECT_EQ(n.scaleX(), 3.0f);
    EXPECT_EQ(n.scaleY(), 0.0f);

    n.setScale(1.5f, 3);
    auto by = act::scaleBy(0.4, 2.0f);
    run(*by, n, {0.4});
    EXPECT_EQ(n.scaleX(), 3.0f);
    EXPECT_EQ(n.scaleY(), 6.0f);
}

TEST(ActionInterval, RotateToIsLinearWithNoWrapping) {
    Node n;
    auto twice = act::rotateTo(1.0, 720);
    run(*twice, n, {0.5});
    EXPECT_FLOAT_EQ(n.rotation(), 360);  // half way is a full turn, not back at 0
    twice->step(0.5);
    EXPECT_EQ(n.rotation(), 720);

    // From 350 to 10 goes the long way down through 180, not 20 degrees forward.
    n.setRotation(350);
    auto back = act::rotateTo(1.0, 10);
    run(*back, n, {0.5});
    EXPECT_FLOAT_EQ(n.rotation(), 180);

    n.setRotation(45);
    auto by = act::rotateBy(1.0, -90);
    run(*by, n, {1.0});
    EXPECT_EQ(n.rotation(), -45);
}

TEST(ActionInterval, SkewToLeavesTheUnchangedAxisAlone) {
    Node n;
    n.setSkew(0, 5);
    auto a = act::skewTo(1.0, 30, 5);
    run(*a, n, {0.5});
    EXPECT_FLOAT_EQ(n.skewX(), 15);
    n.setSkew(n.skewX(), 12);  // set directly: the action has nothing to do on y
    a->step(0.5);
    EXPECT_EQ(n.skewX(), 30);
    EXPECT_EQ(n.skewY(), 12);
}

TEST(ActionInterval, FadesWriteExactIntegerOpacities) {
    struct Case {
        int from, to;
        double at;  // fraction of the duration
        int expected;
    };
    const Case cases[] = {
        {255, 0, 0.5, 128},   // 127.5 rounds to 128
        {255, 0, 0.25, 191},  // 191.25
        {180, 250, 0.5, 215}, {250, 180, 1.0, 180}, {0, 255, 1.0, 255}, {255, 0, 1.0, 0},
    };
    for (const Case& c : cases) {
        Node n;
        n.setOpacity(c.from);
        auto a = act::fadeTo(2.0, c.to);
        run(*a, n, {2.0 * c.at});
        EXPECT_EQ(n.opacity(), c.expected) << c.from << " -> " << c.to << " at " << c.at;
    }
    Node n;
    n.setOpacity(250);
    auto out = act::fadeOut(1.0);
    run(*out, n, {1.0});
    EXPECT_EQ(n.opacity(), 0);
    auto in = act::fadeIn(1.0);
    run(*in, n, {0.5});
    EXPECT_EQ(n.opacity(), 128);
    in->step(0.5);
    EXPECT_EQ(n.opacity(), 255);
}

TEST(ActionInterval, EndValuesAreExactEvenWhereTheLerpWouldRound) {
    // Values whose float lerp at t = 1 does not land on the end bit for bit, stepped in 1/60 s
    // frames that never sum exactly to the duration.
    struct Case {
        float from, to;
        double duration;
    };
    const Case cases[] = {
        {0.1f, 0.7f, 0.3}, {0.3f, 0.9f, 1.0 / 3}, {1e-3f, 1234.567f, 0.7}, {-0.2f, 0.1f, 0.1}};
    for (const Case& c : cases) {
        Node n;
        n.setPosition(c.from, c.from);
        n.setScale(c.from);
        auto move = act::moveTo(c.duration, {c.to, c.to});
        auto scale = act::scaleTo(c.duration, c.to);
        move->start(&n);
        scale->start(&n);
        int frames = 0;
        while (!move->isDone() && frames < 1000) {
            move->step(1.0 / 60);
            scale->step(1.0 / 60);
            ++frames;
        }
        EXPECT_TRUE(scale->isDone());
        EXPECT_EQ(n.position(), Vec2(c.to, c.to)) << c.from << " -> " << c.to;
        EXPECT_EQ(n.scaleX(), c.to);
        EXPECT_EQ(n.scaleY(), c.to);
    }
}

TEST(ActionInterval, NothingToChangeMeansNothingIsWritten) {
    // Each action's end equals its start; the test then sets the value directly mid-way, which
    // must survive every later step, the last one included.
    Node n;
    n.setPosition(5, 5);
    n.setOpacity(180);
    std::vector<ActionPtr> actions;
    actions.push_back(act::moveTo(1.0, {5, 5}));
    actions.push_back(act::moveBy(1.0, {0, 0}));
    actions.push_back(act::scaleTo(1.0, 1.0f));
    actions.push_back(act::rotateBy(1.0, 0));
    actions.push_back(act::fadeTo(1.0, 180));
    for (auto& a : actions) run(*a, n, {0.1});
    n.setPosition(50, 60);
    n.setScale(2);
    n.setRotation(33);
    n.setOpacity(250);
    for (auto& a : actions) EXPECT_GE(a->step(1.0), 0);
    EXPECT_EQ(n.position(), Vec2(50, 60));
    EXPECT_EQ(n.scaleX(), 2);
    EXPECT_EQ(n.rotation(), 33);
    EXPECT_EQ(n.opacity(), 250);
}

TEST(ActionInterval, OnlyTheComponentsThatChangeAreWritten) {
    Node n;
    auto a = act::moveTo(1.0, {100, 0});  // y stays 0: not driven
    run(*a, n, {0.5});
    n.setPosition(n.position().x, 42);
    a->step(0.5);
    EXPECT_EQ(n.position(), Vec2(100, 42));
}

TEST(ActionInterval, ToActionsReadTheirStartWhenStartedAgain) {
    Node n;
    auto a = act::moveTo(1.0, {10, 0});
    run(*a, n, {1.0});
    n.setPosition(0, 0);
    run(*a, n, {0.5});  // a restart reads the new start and runs the full time again
    EXPECT_FLOAT_EQ(n.position().x, 5);
    EXPECT_FALSE(a->isDone());
}

TEST(ActionInstant, InstantActionsFinishAtOnceAndHandBackAllTime) {
    Node n;
    n.setVisible(true);
    auto hide = act::hide();
    EXPECT_DOUBLE_EQ(run(*hide, n, {0.25}), 0.25);
    EXPECT_TRUE(hide->isDone());
    EXPECT_FALSE(n.isVisible());
    auto toggle = act::toggleVisibility();
    run(*toggle, n, {0});
    EXPECT_TRUE(n.isVisible());
    run(*toggle, n, {0});
    EXPECT_FALSE(n.isVisible());
    auto show = act::show();
    run(*show, n, {0});
    EXPECT_TRUE(n.isVisible());
    auto place = act::place({7, 8});
    run(*place, n, {0});
    EXPECT_EQ(n.position(), Vec2(7, 8));

    int calls = 0;
    auto call = act::callFunc([&] { ++calls; });
    run(*call, n, {0, 0.1, 0.1});  // runs once, however often it is stepped after
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(call->duration(), 0);
    auto none = act::callFunc(nullptr);  // an empty callback is a no-op, not a crash
    EXPECT_DOUBLE_EQ(run(*none, n, {0.5}), 0.5);
}

TEST(ActionInstant, DelayWaitsAndTouchesNothing) {
    Node n;
    n.setPosition(1, 2);
    auto d = act::delay(0.5);
    EXPECT_LT(run(*d, n, {0.3}), 0);
    EXPECT_NEAR(d->step(0.3), 0.1, 1e-12);
    EXPECT_EQ(n.position(), Vec2(1, 2));
    EXPECT_DOUBLE_EQ(d->duration(), 0.5);
}

}  // namespace
}  // namespace eng
