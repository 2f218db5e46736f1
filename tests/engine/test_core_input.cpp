// Input: who gets an event, in which order, and what changes during a dispatch.

#include <gtest/gtest.h>

#include "core_fixture.h"

namespace eng::coretest {
namespace {

class CoreInput : public CoreWorld {
  protected:
    Log log;
    // A node that logs "<name>" for every began event and key it gets.
    Node* listener(const std::string& name, Node* parent = nullptr, int z = 0,
                   std::function<void()> then = {}) {
        Node* n = add(parent, z);
        listen(n, name, then);
        return n;
    }
    void listen(Node* n, const std::string& name, std::function<void()> then = {}) {
        TouchListener l;
        l.began = [this, name, then](const Touches&) {
            log.add(name);
            if (then) then();
        };
        n->setTouchListener(l);
        n->setKeyListener([this, name](int code) { log.add(name + ":" + std::to_string(code)); });
    }
    void tapAndRun() {
        touch(TouchPhase::Began, {5, 5});
        frames(1);
    }
};

TEST_F(CoreInput, EveryListenerGetsTheEventTopmostFirst) {
    Node* a = listener("a");
    Node* b = listener("b");
    listener("c", b, -1);  // under its parent
    listener("d", a, 5);
    Node* hidden = listener("hidden", nullptr, 3);
    hidden->setVisible(false);  // an invisible node still answers
    tapAndRun();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"hidden", "b", "c", "d", "a"}));
    log.clear();
    director->queueKeyReleased(key::kBack);
    frames(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"hidden:6", "b:6", "c:6", "d:6", "a:6"}));
}

TEST_F(CoreInput, ReorderingChangesWhoHearsFirst) {
    Node* a = listener("a");
    listener("b");
    a->setZOrder(0);  // after its siblings of the same z-order: now on top
    tapAndRun();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a", "b"}));
}

TEST_F(CoreInput, ListenerAddedDuringADispatchWaitsForTheNextEvent) {
    Node* under = add();
    listener("top", nullptr, 1, [&] {
        if (!under->hasTouchListener()) {
            listen(under, "under");
            listener("popup", nullptr, 2);
        }
    });
    tapAndRun();
    EXPECT_EQ(log.lines, std::vector<std::string>{"top"});
    log.clear();
    tapAndRun();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"popup", "top", "under"}));
}

TEST_F(CoreInput, ListenerReplacedOrClearedDuringADispatchMissesThatEvent) {
    // Below the top node: one gets a new listener, one loses its own, while the event is on
    // its way. The new one is as new as a popup's; the cleared one is gone.
    Node* swapped = listener("old");
    Node* cleared = listener("cleared", nullptr, -1);
    bool once = true;
    listener("top", nullptr, 1, [&] {
        if (!once) return;
        once = false;
        listen(swapped, "new");
        cleared->clearListeners();
    });
    tapAndRun();
    director->queueKeyReleased(key::kBack);
    frames(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"top", "top:6", "new:6"}));
    log.clear();
    tapAndRun();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"top", "new"}));
}

TEST_F(CoreInput, NodeLeavingTheSceneDuringADispatchGetsNothingMore) {
    Node* group = add();
    listener("inner", group);
    listener("top", nullptr, 1, [&] { group->removeFromParent(); });
    tapAndRun();
    EXPECT_EQ(log.lines, std::vector<std::string>{"top"});
}

TEST_F(CoreInput, NodeRemovingItselfInItsHandlerIsSafeAndOthersStillHear) {
    bool destroyed = false;
    MarkNode* self = mark(1, nullptr, 1, &destroyed);
    listen(self, "self");
    TouchListener l;
    l.began = [&](const Touches&) {
        log.add("self");
        self->clearListeners();  // drops the very handler that is running
        self->removeFromParent();
    };
    self->setTouchListener(l);
    listener("below");
    tapAndRun();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"self", "below"}));
    EXPECT_TRUE(destroyed);
}

TEST_F(CoreInput, EventsWhileInputIsOffAreDroppedNotQueued) {
    listener("a");
    director->setInputEnabled(false);
    tapAndRun();
    director->setInputEnabled(true);
    frames(3);
    EXPECT_TRUE(log.lines.empty());
    // Switched off after the event arrived but before its frame: still dropped.
    touch(TouchPhase::Began, {5, 5});
    director->setInputEnabled(false);
    frames(1);
    director->setInputEnabled(true);
    frames(1);
    EXPECT_TRUE(log.lines.empty());
    // Arrived while off, switched on again before its frame: it was never kept.
    director->setInputEnabled(false);
    touch(TouchPhase::Began, {5, 5});
    director->queueKeyReleased(key::kBack);
    director->setInputEnabled(true);
    frames(1);
    EXPECT_TRUE(log.lines.empty());
    tapAndRun();
    EXPECT_EQ(log.lines, std::vector<std::string>{"a"});
}

TEST_F(CoreInput, InputQueuedDuringAFrameArrivesInTheNextOne) {
    listener("a", nullptr, 0, [&] { director->queueKeyReleased(key::kMenu); });
    tapAndRun();
    EXPECT_EQ(log.lines, std::vector<std::string>{"a"});
    frames(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a", "a:15"}));
}

TEST_F(CoreInput, TouchesCarryTheirStartAndPreviousPoints) {
    Node* n = add();
    std::vector<Touch> seen;
    TouchListener l;
    auto keep = [&](const Touches& t) { seen.push_back(t.at(0)); };
    l.began = keep;
    l.moved = keep;
    l.ended = keep;
    n->setTouchListener(l);
    touch(TouchPhase::Began, {10, 10}, 7);
    touch(TouchPhase::Moved, {20, 15}, 7);
    touch(TouchPhase::Moved, {30, 40}, 7);
    touch(TouchPhase::Ended, {35, 40}, 7);
    frames(1);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].start, (Vec2{10, 10}));
    EXPECT_EQ(seen[0].previous, (Vec2{10, 10}));
    EXPECT_EQ(seen[2].previous, (Vec2{20, 15}));
    EXPECT_EQ(seen[3].start, (Vec2{10, 10}));
    EXPECT_EQ(seen[3].previous, (Vec2{30, 40}));
    EXPECT_EQ(seen[3].location, (Vec2{35, 40}));
}

}  // namespace
}  // namespace eng::coretest
