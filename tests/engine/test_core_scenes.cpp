// Scenes: running the first one, replacing it (next frame, later request wins) and fades.

#include <gtest/gtest.h>

#include "core_fixture.h"

namespace eng::coretest {
namespace {

class CoreScenes : public CoreWorld {
  protected:
    struct Built {
        std::unique_ptr<Scene> scene;
        Node* node;
        std::vector<double> steps;
        int touches = 0;
        bool destroyed = false;
    };
    // A scene whose one node runs a 10 s probe action and counts touches. The record outlives
    // the director (its node writes `destroyed` when the director releases it).
    Built* build() {
        built_.push_back(std::make_unique<Built>());
        Built* b = built_.back().get();
        b->scene = Scene::create();
        b->node = b->scene->addChild(std::make_unique<MarkNode>(9, &b->destroyed));
        b->node->runAction(std::make_unique<ProbeAction>(10, &b->steps));
        TouchListener l;
        l.began = [b](const Touches&) { ++b->touches; };
        b->node->setTouchListener(l);
        return b;
    }
    void TearDown() override {
        CoreWorld::TearDown();
        built_.clear();
    }

  private:
    std::vector<std::unique_ptr<Built>> built_;
};

TEST_F(CoreScenes, TheFirstSceneRunsAtOnceAndItsClockStartsWithTheFirstFrame) {
    Built* b = build();
    Scene* s = b->scene.get();
    director->runWithScene(std::move(b->scene));
    EXPECT_EQ(director->runningScene(), s);
    EXPECT_TRUE(b->node->isRunning());
    EXPECT_TRUE(b->steps.empty());
    touch(TouchPhase::Began, {1, 1});
    frames(1);
    EXPECT_EQ(b->touches, 1);
    EXPECT_EQ(b->steps, std::vector<double>{0.0});
}

TEST_F(CoreScenes, ReplacementTakesEffectAtTheStartOfTheNextFrameAndTheLastRequestWins) {
    Built* first = build();
    Built* second = build();
    Scene* secondScene = second->scene.get();
    bool oldDestroyed = false;
    MarkNode* old = mark(1, nullptr, 0, &oldDestroyed);
    int oldTouches = 0;
    TouchListener l;
    l.began = [&](const Touches&) {
        ++oldTouches;
        director->replaceScene(std::move(first->scene));
        director->replaceScene(std::move(second->scene));
        EXPECT_EQ(director->runningScene(), scene) << "never inside the old scene's handler";
    };
    old->setTouchListener(l);
    touch(TouchPhase::Began, {1, 1});
    frames(1);
    EXPECT_TRUE(director->hasPendingScene());
    EXPECT_TRUE(old->isRunning());
    touch(TouchPhase::Began, {1, 1});
    frames(1);  // switch in step (0), then this frame's input goes to the new scene
    EXPECT_EQ(director->runningScene(), secondScene);
    EXPECT_EQ(oldTouches, 1);
    EXPECT_EQ(second->touches, 1);
    EXPECT_EQ(second->steps, std::vector<double>{0.0}) << "counts from the switch";
    EXPECT_TRUE(oldDestroyed);
    EXPECT_TRUE(first->destroyed) << "the overridden request never ran";
    EXPECT_TRUE(first->steps.empty());
}

TEST_F(CoreScenes, ReplacementAskedAtTheStartOfAFrameWaitsForTheFrameAfter) {
    // Capture callbacks run at the very start of a frame, before step (0); a request made there
    // still belongs to that frame. (No renderer here: the capture fails and reports so.)
    Built* b = build();
    uint64_t askedIn = 0;
    ::testing::internal::CaptureStderr();
    director->captureNode(*scene, "shot.png", [&](bool ok, const std::string&) {
        EXPECT_FALSE(ok);
        askedIn = frame();
        director->replaceScene(std::move(b->scene));
    });
    frames(1);
    while (askedIn == 0 && frame() < 10) frames(1);
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(askedIn, 0u);
    EXPECT_EQ(director->runningScene(), scene);
    frames(1);
    EXPECT_NE(director->runningScene(), scene);
    EXPECT_EQ(frame(), askedIn + 1);
}

TEST_F(CoreScenes, ReplaceNowFromInsideAFrameWaitsForTheNextFrame) {
    Built* b = build();
    Node* n = add();
    n->scheduleOnce("swap", 0, [&] { director->replaceSceneNow(std::move(b->scene)); });
    frames(1);
    EXPECT_EQ(director->runningScene(), scene);
    frames(1);
    EXPECT_NE(director->runningScene(), scene);
    EXPECT_TRUE(b->node->isRunning());
}

TEST_F(CoreScenes, FadeFreezesTheOldSceneBlocksInputAndSwitchesHalfWay) {
    // The old scene: a probe action, a timer and a listener.
    std::vector<double> oldSteps;
    bool oldDestroyed = false;
    MarkNode* old = mark(1, nullptr, 0, &oldDestroyed);
    old->runAction(std::make_unique<ProbeAction>(10, &oldSteps));
    int oldTimer = 0, oldTouches = 0;
    old->scheduleOnce("t", 0.1, [&] { ++oldTimer; });
    TouchListener l;
    l.began = [&](const Touches&) { ++oldTouches; };
    old->setTouchListener(l);
    frames(1);
    ASSERT_EQ(oldSteps.size(), 1u);

    Built* next = build();
    Scene* nextScene = next->scene.get();
    director->replaceScene(std::move(next->scene), 1.0);  // fade starts in frame 2
    for (int f = 2; f <= 61; ++f) {
        touch(TouchPhase::Began, {1, 1});
        director->setInputEnabled(true);  // TouchOn does not lift the fade's own gate
        frames(1);
        SCOPED_TRACE(f);
        EXPECT_EQ(director->isFading(), f < 62);
        if (f < 32) {
            EXPECT_EQ(director->runningScene(), scene);
            EXPECT_TRUE(old->isRunning());
        } else {
            EXPECT_EQ(director->runningScene(), nextScene);
        }
    }
    EXPECT_EQ(oldSteps.size(), 1u) << "frozen from the start of the fade";
    EXPECT_EQ(oldTimer, 0);
    EXPECT_EQ(oldTouches, 0);
    EXPECT_EQ(next->touches, 0) << "input off for the whole fade";
    EXPECT_EQ(next->steps.size(), 30u) << "the new scene counts from the switch (frame 32)";
    EXPECT_EQ(next->steps.front(), 0.0);
    EXPECT_FALSE(oldDestroyed) << "released at the end of the fade";

    touch(TouchPhase::Began, {1, 1});
    frames(1);  // frame 62: the fade is over, input is back
    EXPECT_FALSE(director->isFading());
    EXPECT_EQ(next->touches, 1);
    EXPECT_TRUE(oldDestroyed);
}

TEST_F(CoreScenes, FadeOverlayDarkensThenBrightens) {
    Built* next = build();
    director->replaceScene(std::move(next->scene), 1.0, {10, 20, 30});
    auto overlayAlpha = [&] {
        const DrawList l = director->buildDrawList();
        EXPECT_FALSE(l.empty());
        EXPECT_EQ(l.back().texture, nullptr);
        EXPECT_EQ(l.back().color.r, 10);
        return static_cast<int>(l.back().color.a);
    };
    frames(1);  // fade start
    EXPECT_EQ(overlayAlpha(), 0);
    frames(15);  // a quarter in
    EXPECT_NEAR(overlayAlpha(), 128, 1);
    frames(15);  // the switch
    EXPECT_EQ(overlayAlpha(), 255);
    frames(15);
    EXPECT_NEAR(overlayAlpha(), 128, 1);
    frames(15);
    EXPECT_FALSE(director->isFading());
    EXPECT_EQ(director->buildDrawList().size(), 1u) << "just the new scene's node";
}

}  // namespace
}  // namespace eng::coretest
