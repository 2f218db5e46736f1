// Drawing order and what a visit draws.

#include <gtest/gtest.h>

#include "core_fixture.h"

namespace eng::coretest {
namespace {

class CoreDrawing : public CoreWorld {
  protected:
    // Builds a new list on each call, so a test can change the tree and read the resulting order
    // at once, as the marks' numbers from bottom to top.
    std::vector<int> drawn() const { return drawnIds(director->buildDrawList()); }
};

TEST_F(CoreDrawing, ZOrderTiesDrawInOrderOfAddingAndNegativeZGoesUnderTheParent) {
    MarkNode* parent = mark(1);
    mark(2, parent, 0);
    mark(3, parent, -1);
    mark(4, parent, -1);
    mark(5, parent, 2);
    mark(6, parent, -5);
    mark(7);  // a sibling of the parent, added later: on top of its whole subtree
    // Below the parent come z -5 (6), then the tie at -1 in adding order (3, 4); then the parent,
    // z 0 (2) and z 2 (5).
    EXPECT_EQ(drawn(), (std::vector<int>{6, 3, 4, 1, 2, 5, 7}));
}

TEST_F(CoreDrawing, ChangingZOrderPutsTheNodeAfterItsSiblingsOfThatZOrder) {
    MarkNode* a = mark(1);
    MarkNode* b = mark(2, nullptr, 1);
    mark(3, nullptr, 1);
    EXPECT_EQ(drawn(), (std::vector<int>{1, 2, 3}));
    b->setZOrder(1);  // same value: still goes after its peers
    EXPECT_EQ(drawn(), (std::vector<int>{1, 3, 2}));
    // Joins the peers at z 1 as the newest, behind 3 and 2.
    a->setZOrder(1);
    EXPECT_EQ(drawn(), (std::vector<int>{3, 2, 1}));
    // Leaving the group keeps the order of those that stay: 3 before 2.
    a->setZOrder(-1);
    EXPECT_EQ(drawn(), (std::vector<int>{1, 3, 2}));
}

TEST_F(CoreDrawing, InvisibleNodesHideTheirSubtreeAndOpacityIsNotInherited) {
    MarkNode* parent = mark(1);
    parent->setOpacity(100);
    MarkNode* child = mark(2, parent);
    mark(3, child);
    const DrawList list = director->buildDrawList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].color.a, 100);
    // The child keeps its own 255 under a parent at 100.
    EXPECT_EQ(list[1].color.a, 255);
    child->setVisible(false);
    // Node 3 was never hidden itself; it goes because its parent did.
    EXPECT_EQ(drawn(), std::vector<int>{1});
    // Opacity is clamped to 0..255 at both ends.
    parent->setOpacity(300);
    EXPECT_EQ(parent->opacity(), 255);
    parent->setOpacity(-4);
    EXPECT_EQ(parent->opacity(), 0);
}

TEST_F(CoreDrawing, ARemovedNodeIsNotDrawnEvenBeforeItIsDestroyed) {
    MarkNode* a = mark(1);
    mark(2, a);
    mark(3);
    a->removeFromParent();
    EXPECT_EQ(drawn(), std::vector<int>{3});
    // The child list shrinks at once; node 2 left along with its parent.
    EXPECT_EQ(scene->children().size(), 1u);
}

TEST_F(CoreDrawing, ChildByTagAndChildrenFollowTheTree) {
    MarkNode* a = scene->addChild(std::make_unique<MarkNode>(1), 0, 42);
    EXPECT_EQ(scene->childByTag(42), a);
    EXPECT_EQ(scene->childByTag(7), nullptr);
    EXPECT_EQ(a->parent(), scene);
    EXPECT_EQ(a->scene(), scene);
    EXPECT_TRUE(a->isRunning());
    scene->removeAllChildren();
    // `a` can still be read here because removal detaches a node before it is destroyed.
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(drawn().empty());
}

}  // namespace
}  // namespace eng::coretest
