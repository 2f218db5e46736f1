// The bar-type progress indicator: the shown part of its image for midpoint, change rate and
// percentage, the drawn uv rectangle, and the progress actions that drive it.

#include <gtest/gtest.h>

#include "engine/core/action.h"
#include "tests/engine/actions_fixture.h"

namespace eng::testing {
namespace {

using ProgressBarTest = ActionWorld;

TEST_F(ProgressBarTest, ShownRectForMidpointRateAndPercent) {
    // bar.png is 200 x 40. Node space has y up: midpoint y = 1 is the top edge.
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        Rect shown;
    };
    const Case cases[] = {
        {{0, 1}, {1, 0}, 0, {{0, 0}, {0, 40}}},             // fills from the left: empty
        {{0, 1}, {1, 0}, 50, {{0, 0}, {100, 40}}},          // half, from the left
        {{0, 1}, {1, 0}, 100, {{0, 0}, {200, 40}}},         // full
        {{1, 0}, {1, 0}, 25, {{150, 0}, {50, 40}}},         // from the right edge
        {{0.5f, 0.5f}, {1, 0}, 50, {{50, 0}, {100, 40}}},   // grows both ways from the middle
        {{0, 0}, {0, 1}, 50, {{0, 0}, {200, 20}}},          // vertical, from the bottom
        {{0, 1}, {0, 1}, 25, {{0, 30}, {200, 10}}},         // vertical, from the top
        {{0.5f, 0.5f}, {1, 1}, 50, {{50, 10}, {100, 20}}},  // both axes
        {{0, 0}, {0, 0}, 0, {{0, 0}, {200, 40}}},           // rate 0: always whole
        {{0, 0}, {0.5f, 0}, 0, {{0, 0}, {100, 40}}},        // rate 0.5 at 0 %: half of it
        {{0.25f, 0}, {1, 0}, 80, {{0, 0}, {160, 40}}},      // span pushed back inside the image
    };
    ProgressBar* bar = scene_->addChild(ProgressBar::create("bar.png"));
    EXPECT_EQ(bar->contentSize(), (Size{200, 40}));
    for (const Case& c : cases) {
        bar->setMidpoint(c.midpoint);
        bar->setChangeRate(c.rate);
        bar->setPercentage(c.percent);
        const Rect r = bar->shownRect();
        EXPECT_NEAR(r.minX(), c.shown.minX(), 1e-3) << c.percent;
        EXPECT_NEAR(r.minY(), c.shown.minY(), 1e-3) << c.percent;
        EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-3) << c.percent;
        EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-3) << c.percent;
    }
}

TEST_F(ProgressBarTest, DrawsTheShownPartWithTheMatchingUvRows) {
    ProgressBar* bar = scene_->addChild(ProgressBar::create("bar.png"));
    bar->setPosition(300, 200);
    bar->setOpacity(180);
    bar->setMidpoint({0, 1});
    bar->setChangeRate({0, 1});
    bar->setPercentage(25);  // the top quarter: the image's first rows
    DrawList list;
    bar->visit(list, Affine::identity());
    ASSERT_EQ(list.size(), 1u);
    const DrawCommand& cmd = list[0];
    ASSERT_TRUE(cmd.texture);
    EXPECT_EQ(cmd.texture->name, "bar.png");
    EXPECT_NEAR(cmd.quad.minY(), 30, 1e-4);
    EXPECT_NEAR(cmd.quad.size.height, 10, 1e-4);
    EXPECT_NEAR(cmd.uv.minY(), 0, 1e-6);
    EXPECT_NEAR(cmd.uv.size.height, 0.25, 1e-6);
    EXPECT_NEAR(cmd.uv.minX(), 0, 1e-6);
    EXPECT_NEAR(cmd.uv.size.width, 1, 1e-6);
    EXPECT_EQ(cmd.color.a, 180);
    // Anchor (0.5, 0.5): the quad's node-space corner lands at position - half the size.
    const Vec2 corner = cmd.transform.apply({0, 0});
    EXPECT_NEAR(corner.x, 200, 1e-3);
    EXPECT_NEAR(corner.y, 180, 1e-3);

    bar->setPercentage(0);
    bar->setChangeRate({1, 1});
    list.clear();
    bar->visit(list, Affine::identity());
    EXPECT_TRUE(list.empty()) << "an empty bar draws nothing";
}

TEST_F(ProgressBarTest, AMissingImageGivesAnEmptyBar) {
    ProgressBar* bar = scene_->addChild(ProgressBar::create("no_such_bar.png"));
    bar->setPercentage(100);
    EXPECT_EQ(bar->contentSize(), (Size{0, 0}));
    EXPECT_TRUE(bar->shownRect().isEmpty());
    DrawList list;
    bar->visit(list, Affine::identity());
    EXPECT_TRUE(list.empty());
}

TEST_F(ProgressBarTest, ProgressToFillsLinearlyOverFrames) {
    // The loading screen's bar: 0 to 100 % in 6 s.
    ProgressBar* bar = scene_->addChild(ProgressBar::create("bar.png"));
    bar->setMidpoint({0, 1});
    bar->setChangeRate({1, 0});
    bar->runAction(act::progressTo(6.0, 100));
    frames(1 + 180);
    EXPECT_NEAR(bar->percentage(), 50, 1e-3);
    EXPECT_NEAR(bar->shownRect().size.width, 100, 1e-2);
    frames(179);
    EXPECT_LT(bar->percentage(), 100);
    EXPECT_EQ(bar->numberOfRunningActions(), 1);
    frames(1);
    EXPECT_EQ(bar->percentage(), 100);
    EXPECT_EQ(bar->numberOfRunningActions(), 0);
}

TEST_F(ProgressBarTest, ProgressFromToJumpsToItsStartAndClampsToTheBar) {
    ProgressBar* bar = scene_->addChild(ProgressBar::create("bar.png"));
    bar->setPercentage(70);
    auto a = act::progressFromTo(1.0, 20, 120);
    a->start(bar);
    a->step(0);
    EXPECT_EQ(bar->percentage(), 20);
    a->step(0.5);
    EXPECT_FLOAT_EQ(bar->percentage(), 70);
    a->step(0.5);
    EXPECT_EQ(bar->percentage(), 100);  // a bar holds 0..100 only

    // On something that is no bar, a progress action just runs its time.
    Node* n = addNode();
    auto stray = act::progressTo(0.5, 50);
    stray->start(n);
    EXPECT_GE(stray->step(0.5), 0);
}

}  // namespace
}  // namespace eng::testing
