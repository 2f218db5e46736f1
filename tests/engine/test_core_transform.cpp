// Transforms and boxes: the numbers every hit and drop test of the screens stands on.

#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/node.h"

namespace eng::coretest {
namespace {

// The tolerance absorbs float rounding. Tests that need exact edges compare the Rect with
// EXPECT_EQ instead.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

// With the default anchor the position is the centre: a 100 x 100 box at (200, 200) covers 150 to
// 250 on both axes.
std::unique_ptr<Node> box(Vec2 pos, Size size, Vec2 anchor = {0.5f, 0.5f}) {
    auto n = std::make_unique<Node>();
    n->setPosition(pos);
    n->setContentSize(size);
    n->setAnchor(anchor);
    return n;
}

TEST(CoreTransform, PositiveRotationTurnsClockwise) {
    auto n = box({200, 200}, {100, 20});
    n->setRotation(90);
    // The top middle of the content (an up arrow's tip) ends up to the right of the anchor.
    const Vec2 tip = n->nodeToParent().apply({50, 20});
    // The tip (50, 20) lies 10 above the anchor point (50, 10). A clockwise quarter turn makes
    // that offset (10, 0), which lands on (210, 200).
    EXPECT_NEAR(tip.x, 210, 1e-4);
    EXPECT_NEAR(tip.y, 200, 1e-4);
    expectRect(n->boundingBox(), 190, 150, 20, 100);
}

TEST(CoreTransform, QuarterTurnsKeepEdgesExactSoEdgeTouchesLand) {
    // 450 is a full turn plus 90, and -270 ends up where 90 does, so angles outside one turn must
    // be exact too.
    for (float deg : {90.0f, -90.0f, 180.0f, 450.0f, -270.0f}) {
        auto n = box({200, 200}, {100, 100});
        n->setRotation(deg);
        const Rect r = n->boundingBox();
        // The comparison is exact on purpose. A floating-point cosine of 90 degrees is not quite
        // zero, and such a remainder could pull an edge just short of 250, so that a touch on it
        // would miss.
        EXPECT_EQ(r, (Rect{{150, 150}, {100, 100}})) << deg;
        EXPECT_TRUE(r.containsPoint({250, 250})) << deg;
        EXPECT_TRUE(r.containsPoint({150, 150})) << deg;
    }
}

TEST(CoreTransform, AnchorPlacesTheContentAroundThePosition) {
    struct Case {
        Vec2 anchor;
        // The expected lower-left corner is the position minus anchor times size: for {1, 1} that
        // is 10 - 100 = -90 and 10 - 50 = -40.
        float x, y;
    } cases[] = {
        {{0, 0}, 10, 10}, {{1, 1}, -90, -40}, {{0.5f, 0}, -40, 10}, {{0.5f, 0.5f}, -40, -15}};
    for (const auto& c : cases) {
        auto n = box({10, 10}, {100, 50}, c.anchor);
        expectRect(n->boundingBox(), c.x, c.y, 100, 50);
        // Scale works about the anchor: the anchor point stays at the position.
        n->setScale(2);
        const Vec2 a = n->nodeToParent().apply({c.anchor.x * 100, c.anchor.y * 50});
        EXPECT_NEAR(a.x, 10, 1e-4);
        EXPECT_NEAR(a.y, 10, 1e-4);
    }
}

TEST(CoreTransform, ScaleZeroOnEitherAxisAnswersNoTouchButTakesDrops) {
    const Vec2 scales[] = {{0, 1}, {1, 0}, {0, 0}};
    for (Vec2 s : scales) {
        auto n = box({300, 300}, {80, 80});
        n->setScale(s.x, s.y);
        const Rect b = n->boundingBox();
        EXPECT_EQ(b, (Rect{{300, 300}, {0, 0}}));
        EXPECT_FALSE(b.containsPoint({300, 300})) << "not even exactly at its position";
        // The first rectangle spans the point (300, 300), the second has it as its top-left
        // corner, and the third starts 2 units to its right.
        const Rect covering{{290, 290}, {20, 20}};
        const Rect touchingEdge{{300, 250}, {10, 50}};
        const Rect beside{{302, 290}, {20, 20}};
        EXPECT_TRUE(covering.intersects(b));
        EXPECT_TRUE(b.intersects(covering));
        EXPECT_TRUE(touchingEdge.intersects(b)) << "inclusive edges";
        EXPECT_FALSE(beside.intersects(b));
    }
}

TEST(CoreTransform, ScaleZeroWorldBoxSitsAtTheWorldPosition) {
    Node parent;
    parent.setPosition(100, 50);
    parent.setScale(2);
    auto* child = parent.addChild(box({10, 10}, {40, 40}));
    child->setScaleX(0);
    // The child's (10, 10) is doubled to (20, 20) and moved by (100, 50), giving (120, 70). The
    // height is zero as well, though only the x scale was.
    EXPECT_EQ(child->worldBoundingBox(), (Rect{{120, 70}, {0, 0}}));
}

TEST(CoreTransform, SkewShearsByTheTangentOfEachAngle) {
    auto n = box({0, 0}, {10, 10}, {0, 0});
    n->setSkew(45, 0);  // (x, y) -> (x + y, y)
    const Vec2 top = n->nodeToParent().apply({0, 10});
    EXPECT_NEAR(top.x, 10, 1e-4);
    EXPECT_NEAR(top.y, 10, 1e-4);
    // The corner (10, 10) slides to (20, 10), so the box grows to 20 wide while its height stays
    // 10.
    expectRect(n->boundingBox(), 0, 0, 20, 10);
    n->setSkew(0, 45);  // (x, y) -> (x, y + x)
    expectRect(n->boundingBox(), 0, 0, 10, 20);
}

TEST(CoreTransform, LayersAreCornerPlacedButTurnAndScaleAboutTheirCentre) {
    Layer layer;
    // The child has no size, so its own (0, 0) is exactly its position and shows where the layer's
    // transform sends (100, 100).
    auto* child = layer.addChild(box({100, 100}, {0, 0}));
    expectRect(layer.boundingBox(), 0, 0, 1024, 768);

    layer.setRotation(180);
    Vec2 w = child->toWorld({0, 0});
    // A half turn about the centre (512, 384) mirrors both axes: 1024 - 100 = 924 and 768 - 100 =
    // 668.
    EXPECT_NEAR(w.x, 924, 1e-3);
    EXPECT_NEAR(w.y, 668, 1e-3);

    layer.setRotation(0);
    layer.setScale(0.5f);
    w = layer.toWorld({0, 0});
    // Half scale about the centre brings the corner halfway in: 512 - 512 * 0.5 = 256 and 384 -
    // 384 * 0.5 = 192.
    EXPECT_NEAR(w.x, 256, 1e-3);
    EXPECT_NEAR(w.y, 192, 1e-3);

    layer.setScale(1);
    layer.setPosition(10, 20);
    // The position moves the lower-left corner, not the centre, so the child ends up at (100 + 10,
    // 100 + 20).
    expectRect(layer.boundingBox(), 10, 20, 1024, 768);
    w = child->toWorld({0, 0});
    EXPECT_NEAR(w.x, 110, 1e-3);
    EXPECT_NEAR(w.y, 120, 1e-3);
}

TEST(CoreTransform, WorldAndNodeSpaceGoThroughEveryAncestor) {
    Node root;
    root.setPosition(100, 100);
    root.setRotation(90);
    auto* mid = root.addChild(std::make_unique<Node>());
    mid->setScale(2);
    auto* leaf = mid->addChild(std::make_unique<Node>());
    leaf->setPosition(10, 0);
    // (10, 0) doubled, then turned clockwise a quarter (x -> down), then moved.
    const Vec2 w = leaf->toWorld({0, 0});
    // In numbers: (10, 0) becomes (20, 0), then (0, -20), then (100, 80).
    EXPECT_NEAR(w.x, 100, 1e-4);
    EXPECT_NEAR(w.y, 80, 1e-4);

    // A lopsided mix of turn, skew, scale and anchor leaves no symmetry that could hide a wrong
    // inverse. Both scales stay nonzero, as otherwise there would be no way back.
    leaf->setRotation(-37);
    leaf->setSkew(12, -5);
    leaf->setScale(0.5f, 3);
    leaf->setAnchor({0.3f, 0.8f});
    leaf->setContentSize({40, 10});
    for (Vec2 p : {Vec2{0, 0}, Vec2{13, -7}, Vec2{400, 300}}) {
        // The point passes through all three nodes and back, so rounding adds up and the tolerance
        // is wider than elsewhere.
        const Vec2 back = leaf->toNodeSpace(leaf->toWorld(p));
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
    }
}

// Since a hidden node keeps its box, code that must ignore hidden nodes has to check visibility
// separately.
TEST(CoreTransform, InvisibilityLeavesTheBoxAlone) {
    auto n = box({50, 50}, {20, 20});
    n->setVisible(false);
    EXPECT_TRUE(n->boundingBox().containsPoint({50, 50}));
}

}  // namespace
}  // namespace eng::coretest
