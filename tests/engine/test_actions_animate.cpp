// Frame animation: which frame shows at which time, loops, the last frame staying, and the
// animation's length counted in headless frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/action.h"
#include "tests/engine/actions_fixture.h"

namespace eng::testing {
namespace {

using ActionAnimate = ActionWorld;

const std::vector<std::string> kFrames = {"frame_0.png", "frame_1.png", "frame_2.png"};

TEST_F(ActionAnimate, FrameKShowsFromKTimesTheDelayAndLoops) {
    Sprite* s = addSprite("bar.png");
    auto a = act::animate(kFrames, 0.1, 2);
    EXPECT_NEAR(a->duration(), 0.6, 1e-12);
    a->start(s);
    struct Step {
        double dt;
        const char* image;
        bool done;
    };
    // Cumulative time: 0, 0.099, 0.1, 0.25, 0.3 (second loop), 0.55, 0.6 (end).
    const Step steps[] = {{0, "frame_0.png", false},     {0.099, "frame_0.png", false},
                          {0.001, "frame_1.png", false}, {0.15, "frame_2.png", false},
                          {0.05, "frame_0.png", false},  {0.25, "frame_2.png", false},
                          {0.05, "frame_2.png", true}};
    double t = 0;
    for (const Step& st : steps) {
        t += st.dt;
        const double r = a->step(st.dt);
        EXPECT_EQ(s->imageName(), st.image) << "at " << t;
        EXPECT_EQ(r >= 0, st.done) << "at " << t;
    }
    // The content size follows the frame's image.
    EXPECT_EQ(s->contentSize(), (Size{30, 10}));
}

TEST_F(ActionAnimate, TheLastFrameStaysAfterTheEnd) {
    Sprite* s = addSprite("bar.png");
    auto a = act::animate(kFrames, 0.2, 1);
    a->start(s);
    EXPECT_NEAR(a->step(1.0), 0.4, 1e-9);
    EXPECT_EQ(s->imageName(), "frame_2.png");
    a->step(1.0);
    EXPECT_EQ(s->imageName(), "frame_2.png");
}

TEST_F(ActionAnimate, TimingInHeadlessFrames) {
    // Run between frames: counts from the first frame's time, so frame j shows time (j - 1) / 60.
    Sprite* s = addSprite("bar.png");
    s->runAction(act::animate(kFrames, 0.1, 2));
    struct Check {
        int frame;
        const char* image;
        int running;
    };
    const Check checks[] = {{1, "frame_0.png", 1},  {6, "frame_0.png", 1},  {7, "frame_1.png", 1},
                            {12, "frame_1.png", 1}, {13, "frame_2.png", 1}, {18, "frame_2.png", 1},
                            {19, "frame_0.png", 1}, {36, "frame_2.png", 1}, {37, "frame_2.png", 0},
                            {80, "frame_2.png", 0}};
    int at = 0;
    for (const Check& c : checks) {
        frames(c.frame - at);
        at = c.frame;
        EXPECT_EQ(s->imageName(), c.image) << "frame " << c.frame;
        EXPECT_EQ(s->numberOfRunningActions(), c.running) << "frame " << c.frame;
    }
}

TEST_F(ActionAnimate, ForeverKeepsLooping) {
    Sprite* s = addSprite("bar.png");
    s->runAction(act::animate(kFrames, 0.1, -1));
    frames(1 + 6 * 3 * 50);  // fifty loops later: frame 0 again
    EXPECT_EQ(s->imageName(), "frame_0.png");
    frames(6);
    EXPECT_EQ(s->imageName(), "frame_1.png");
    EXPECT_EQ(s->numberOfRunningActions(), 1);
}

TEST_F(ActionAnimate, InASequenceTheNextMemberStartsWhenTheAnimationEnds) {
    Sprite* s = addSprite("bar.png");
    bool after = false;
    auto a = act::seq(act::animate(kFrames, 0.1, 1), act::callFunc([&] { after = true; }));
    a->start(s);
    a->step(0.29);
    EXPECT_FALSE(after);
    a->step(0.01);
    EXPECT_TRUE(after);
    EXPECT_EQ(s->imageName(), "frame_2.png");
}

TEST_F(ActionAnimate, OddInputsFinishQuietlyInsteadOfHanging) {
    Sprite* s = addSprite("bar.png");
    auto empty = act::animate({}, 0.1, -1);
    empty->start(s);
    EXPECT_GE(empty->step(0), 0);
    EXPECT_EQ(s->imageName(), "bar.png");

    auto instant = act::animate(kFrames, 0, -1);
    instant->start(s);
    EXPECT_GE(instant->step(0), 0);
    EXPECT_EQ(s->imageName(), "frame_2.png");

    // A missing frame image gives an empty sprite for that frame, and the animation goes on.
    auto gap = act::animate({"frame_0.png", "missing_frame.png", "frame_1.png"}, 0.1, 1);
    gap->start(s);
    gap->step(0.1);
    EXPECT_EQ(s->contentSize(), (Size{0, 0}));
    EXPECT_GE(gap->step(0.2), 0);
    EXPECT_EQ(s->imageName(), "frame_1.png");
    EXPECT_EQ(s->contentSize(), (Size{20, 10}));

    // On a node that is no sprite the timing still holds; nothing is drawn differently.
    Node* n = addNode();
    auto onNode = act::animate(kFrames, 0.1, 1);
    onNode->start(n);
    EXPECT_LT(onNode->step(0.2), 0);
    EXPECT_GE(onNode->step(0.1), 0);
}

}  // namespace
}  // namespace eng::testing
