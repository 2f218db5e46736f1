#include "menu_test_support.h"
#include "menus/hint.h"

namespace {

// Where a parked hand waits, well off the screen.
constexpr eng::Vec2 kParked{100000, 100000};

struct HandHint : MenuTest {
    Hint* hint = startProbe()->hintLayer;
    eng::Vec2 hand() const { return hint->handSprite->position(); }
};

TEST_F(HandHint, WaitsThenGlidesFromItemToTargetAgainAndAgain) {
    EXPECT_EQ(hand(), kParked);
    hint->OneWayHint(0.5, {100, 100}, {300, 200});
    d.wait(0.4);
    EXPECT_EQ(hand(), kParked);
    d.wait(1.1);  // 1 s into the first glide
    EXPECT_NEAR(hand().x, 200, 3);
    EXPECT_NEAR(hand().y, 150, 2);
    d.wait(2.0);  // 1 s into the second glide, after the jump back
    EXPECT_NEAR(hand().x, 200, 3);
    EXPECT_NEAR(hand().y, 150, 2);
}

TEST_F(HandHint, HideParksTheHandAndAHintHiddenBeforeItsDelayNeverShows) {
    hint->HideHandHint();  // parked already: nothing changes
    EXPECT_EQ(hand(), kParked);
    hint->OneWayHint(1.0, {100, 100}, {300, 200});
    d.wait(0.5);
    hint->HideHandHint();
    d.wait(2.0);
    EXPECT_EQ(hand(), kParked);
    EXPECT_FALSE(hint->handSprite->isRunningActions());
}

TEST_F(HandHint, SameStartAndEndRestsThereAndASecondHintRunsAlongside) {
    hint->OneWayHint(0, {400, 300}, {400, 300});
    d.wait(1.0);
    EXPECT_EQ(hand(), (eng::Vec2{400, 300}));
    EXPECT_TRUE(hint->handSprite->isRunningActions());
    hint->OneWayHint(0, {10, 10}, {20, 20});
    d.frames(1);
    EXPECT_EQ(hint->handSprite->numberOfRunningActions(), 2);
}

}  // namespace
