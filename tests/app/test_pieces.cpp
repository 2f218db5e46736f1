// The shared screen pieces on a small screen built from them: a paged panel of seven icons in a
// layer moved off the origin, and a tool dragged onto a target.
#include <gtest/gtest.h>

#include <array>

#include "app/drag.h"
#include "app/hit_test.h"
#include "app/layout.h"
#include "app/opacity.h"
#include "app/paged_panel.h"
#include "app/screen_of.h"
#include "app/timers.h"
#include "automation/driver.h"
#include "engine/core/action.h"
#include "main/game_hooks.h"
#include "probe_screen.h"

namespace {

// The screen under test. A touch that begins may press an arrow or pick the tool; moves go to the
// drag, and the end makes it a drop or a miss. An arrow press only arms the nextPrevChange timer,
// whose method then refreshes the icons.
class PiecesScreen : public app::ScreenOf<PiecesScreen> {
  public:
    static constexpr int kIcons = 7;
    bool init() override;
    void nextPrevChange() { panel.refresh(); }
    void later() { ++laterRuns; }

    // Declared before panel, which refers to it: the tests write pageNo directly and the panel
    // reads and corrects that same variable. isDragging and drag are paired the same way.
    int pageNo = 0;
    // Seven icons at three a page make pages 0, 1 and 2, holding three, three and one.
    app::PagedPanel panel{pageNo, {.perPage = 3, .shownScale = 0.9f, .refreshDelay = 0.5}};
    bool isDragging = false;
    app::DragSession drag{isDragging};
    int laterRuns = 0;

    eng::Layer* panelLayer = nullptr;
    eng::Sprite* up = nullptr;
    eng::Sprite* down = nullptr;
    eng::Sprite* tool = nullptr;
    eng::Sprite* target = nullptr;
    // Indexed by the icon's own number, so element 0 stays null.
    std::array<eng::Sprite*, kIcons + 1> icons{};

  protected:
    void onTouchesBegan(const eng::Touches& touches) override {
        const eng::Vec2 p = firstTouch(touches);
        panel.pressArrows(p);
        // The home is given as a fixed point and not read from the tool, which may be caught
        // halfway through a glide.
        if (app::parentBoxHolds(tool, p)) drag.pick(tool, app::scaled(*this, {200, 200}));
    }
    void onTouchesMoved(const eng::Touches& touches) override {
        // The 3 is the z-order the tool has while it is held.
        drag.follow(firstTouch(touches), 3);
    }
    void onTouchesEnded(const eng::Touches& touches) override {
        // Ends touches that picked nothing, such as a tap on an arrow, before they can count as a
        // drop or a miss.
        if (!drag.active()) return;
        if (app::parentBoxHolds(target, firstTouch(touches)))
            drag.drop();
        else
            drag.miss({.how = app::Return::Glide, .seconds = 0.5});
    }
};

using Row = app::SpriteRow<PiecesScreen>;
// The number fills the %d in the image name and also picks the element of icons. The pages share
// three places, so icons 4 and 7 lie exactly over icon 1, and only scale decides which one is
// seen. Rows without a parent go on the screen itself.
constexpr Row kLayout[] = {
    {.image = "common_up.png",
     .at = {100, 600},
     .opacity = 180,
     .parent = &PiecesScreen::panelLayer,
     .slot = &PiecesScreen::up},
    {.image = "common_down.png",
     .at = {100, 100},
     .parent = &PiecesScreen::panelLayer,
     .slot = &PiecesScreen::down},
    {.image = "cm_flavour_%d.png",
     .number = 1,
     .at = {100, 450},
     .scale = 0.9f,
     .parent = &PiecesScreen::panelLayer,
     .slotAt = app::element<&PiecesScreen::icons>},
    {.image = "cm_flavour_%d.png",
     .number = 2,
     .at = {100, 350},
     .scale = 0.9f,
     .parent = &PiecesScreen::panelLayer,
     .slotAt = app::element<&PiecesScreen::icons>},
    {.image = "cm_flavour_%d.png",
     .number = 3,
     .at = {100, 250},
     .scale = 0.9f,
     .parent = &PiecesScreen::panelLayer,
     .slotAt = app::element<&PiecesScreen::icons>},
    {.image = "cm_flavour_%d.png",
     .number = 4,
     .at = {100, 450},
     .scale = 0.9f,
     .parent = &PiecesScreen::panelLayer,
     .slotAt = app::element<&PiecesScreen::icons>},
    {.image = "cm_flavour_%d.png",
     .number = 5,
     .at = {100, 350},
     .scale = 0.9f,
     .parent = &PiecesScreen::panelLayer,
     .slotAt = app::element<&PiecesScreen::icons>},
    {.image = "cm_flavour_%d.png",
     .number = 6,
     .at = {100, 250},
     .scale = 0.9f,
     .parent = &PiecesScreen::panelLayer,
     .slotAt = app::element<&PiecesScreen::icons>},
    {.image = "cm_flavour_%d.png",
     .number = 7,
     .at = {100, 450},
     .scale = 0.9f,
     .parent = &PiecesScreen::panelLayer,
     .slotAt = app::element<&PiecesScreen::icons>},
    {.image = "waterJug.png", .at = {200, 200}, .slot = &PiecesScreen::tool},
    {.image = "bowl_1.png", .at = {600, 400}, .slot = &PiecesScreen::target},
};

// The order matters: the rows name panelLayer as their parent, so it must exist before layOut, and
// bind needs the icons and arrows that layOut creates.
bool PiecesScreen::init() {
    if (!beginFrame(false)) return false;
    panelLayer = addChild(eng::Layer::create(), 1);
    // Off the origin, so the panel's two boxes are 300 units apart.
    panelLayer->setPosition({300, 0});
    app::layOut<PiecesScreen>(*this, kLayout);
    panel.bind(*this, icons, up, down, app::armerOf<&PiecesScreen::nextPrevChange>(*this));
    // The rows give all seven icons a scale of 0.9, so without this call the later pages would
    // show on top of the first.
    panel.hideLaterPages();
    endFrame(app::TouchGate::Activity);
    return true;
}

struct Pieces : ::testing::Test {
    Pieces() {
        app::ScreenRegistry::instance().add("PiecesScreen", &PiecesScreen::scene);
        d.start("PiecesScreen");
        s = d.screenAs<PiecesScreen>();
    }
    // The arrows answer in their parent's box (the panel's offset not applied).
    void pressDown() { d.tap(s->down->position()); }
    void pressUp() { d.tap(s->up->position()); }
    // Goes by scale because the panel hides an icon by scaling it to zero.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (int n = 1; n <= PiecesScreen::kIcons; ++n)
            if (s->icons[n]->scaleX() > 0) out.push_back(n);
        return out;
    }
    automation::Driver d{gameHooks(), [] {
                             automation::DriverOptions o;
                             o.assetRoots = {GF_ASSET_DIR};
                             return o;
                         }()};
    PiecesScreen* s = nullptr;
};

TEST(PieceNames, ClassNameAndTimerKeysComeFromTheCode) {
    EXPECT_EQ(PiecesScreen::kClassName, "PiecesScreen");
    // The key is the bare method name, so code that looks a timer up by text must change when the
    // method is renamed.
    EXPECT_EQ(app::timerKey<&PiecesScreen::nextPrevChange>(), "nextPrevChange");
    EXPECT_EQ(app::timerKey<&PiecesScreen::later>(), "later");
    EXPECT_EQ(app::entryOf<PiecesScreen>().screenClass, "PiecesScreen");
}

TEST_F(Pieces, RowsBuildWhatTheyDescribe) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->className(), "PiecesScreen");
    EXPECT_EQ(s->icons[5]->imageName(), "cm_flavour_5.png");
    EXPECT_EQ(s->icons[5]->parent(), s->panelLayer);
    EXPECT_EQ(s->up->opacity(), 180);
    EXPECT_EQ(s->icons[1]->scaleX(), 0.9f * s->scalefactorx);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
}

TEST_F(Pieces, ArrowsPageAndShowTheEndsDisabled) {
    struct Want {
        std::vector<int> icons;
        int up, down;
    };
    // After the first press both arrows are enabled. After the second only icon 7 is left, and
    // down takes the disabled opacity, 180.
    const Want pages[] = {{{4, 5, 6}, 255, 255}, {{7}, 255, 180}};
    for (const Want& want : pages) {
        pressDown();
        // Pressed and waiting: the page has moved, the icons not yet; a second tap does nothing.
        EXPECT_EQ(s->down->opacity(), 250);
        // If this tap counted, the first round would land on page 2 and show icon 7 instead of 4,
        // 5 and 6.
        pressDown();
        d.wait(0.45);
        EXPECT_NE(shown(), want.icons);
        d.wait(0.4);
        EXPECT_EQ(shown(), want.icons);
        EXPECT_EQ(s->up->opacity(), want.up);
        EXPECT_EQ(s->down->opacity(), want.down);
    }
    EXPECT_EQ(s->pageNo, 2);
    pressDown();  // disabled on the last page
    d.wait(1.0);
    EXPECT_EQ(s->pageNo, 2);
    pressUp();
    d.wait(1.0);
    EXPECT_EQ(s->pageNo, 1);
    EXPECT_EQ(shown(), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(s->icons[4]->scaleX(), 0.9f);
}

TEST_F(Pieces, AnArrowTestedWhereItIsDrawnMissesItsParentBox) {
    // Drawn 300 units right of its box: a tap on the drawing is not a press.
    d.tap(s->down->position() + eng::Vec2{300, 0});
    // A press would have left 250 here.
    EXPECT_EQ(s->down->opacity(), 255);
    // drawnBoxHolds includes the layer's offset and parentBoxHolds does not: an arrow laid out at
    // x 100 is drawn at x 400 but pressed at x 100.
    EXPECT_TRUE(app::drawnBoxHolds(*s, s->down, s->down->position() + eng::Vec2{300, 0}));
    EXPECT_FALSE(app::drawnBoxHolds(*s, s->down, s->down->position()));
}

TEST_F(Pieces, TheBackKeyCancelsAPendingRefresh) {
    pressDown();
    EXPECT_TRUE(app::isArmed<&PiecesScreen::nextPrevChange>(*s));
    d.keyBack();
    d.wait(1.0);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3}));
    // The refresh is what ends the pressed look, so with its timer gone the arrow stays at 250 and
    // the first page's icons stay up.
    EXPECT_EQ(s->down->opacity(), 250);
}

TEST_F(Pieces, AnOutOfRangePageClampsOrShowsNothing) {
    // Page 2 is the last for seven icons, so refresh must write 2 back into pageNo.
    s->pageNo = 5;
    s->panel.refresh();
    EXPECT_EQ(s->pageNo, 2);
    d.wait(0.5);
    EXPECT_EQ(shown(), (std::vector<int>{7}));

    int page = 5;
    app::PagedPanel loose{page, {.perPage = 3, .offPage = app::OffPage::ShowNothing}};
    // A second panel over the same icons and arrows. Its armer is empty because this test calls
    // refresh directly and never presses an arrow through it.
    loose.bind(*s, s->icons, s->up, s->down, {});
    loose.refresh();
    d.wait(0.5);
    EXPECT_EQ(page, 5);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(s->down->opacity(), 180);  // left as the last page set it

    // Four items at three a page leave pages 0 and 1. Page 1 holds icon 4 alone and is the last,
    // so down is disabled while up is not.
    loose.setItemCount(4);
    page = 1;
    loose.refresh();
    d.wait(0.5);
    EXPECT_EQ(shown(), (std::vector<int>{4}));
    EXPECT_EQ(s->down->opacity(), 180);
    EXPECT_EQ(s->up->opacity(), 255);
}

TEST_F(Pieces, ADragFollowsAndAMissGlidesHome) {
    const eng::Vec2 home = s->tool->position();
    d.press(home);
    ASSERT_TRUE(s->isDragging);
    d.move({400, 300});
    EXPECT_EQ(s->tool->position(), (eng::Vec2{400, 300}));
    EXPECT_EQ(s->tool->zOrder(), 3);
    d.release({400, 300});
    EXPECT_FALSE(s->isDragging);
    // Half of the 0.5 s glide: the tool has left the release point but is not home. The next wait
    // takes it past the end.
    d.wait(0.25);
    EXPECT_NE(s->tool->position(), home);
    d.wait(0.35);
    EXPECT_EQ(s->tool->position(), home);
}

TEST_F(Pieces, APickWhileGlidingHomeStopsTheGlideAndKeepsOtherActions) {
    const eng::Vec2 home = s->tool->position();
    d.press(home);
    d.move({400, 300});
    d.release({400, 300});
    // Runs beside the glide on the same node, so a pick that stopped every action would leave the
    // rotation short of 90.
    s->tool->runAction(eng::act::rotateTo(1.0, 90));
    d.wait(0.2);
    const eng::Vec2 halfway = s->tool->position();
    ASSERT_NE(halfway, home);
    d.press(halfway);
    ASSERT_TRUE(s->isDragging);
    d.move({600, 200});
    // The glide had about 0.3 s left, so if it were still running it would have pulled the tool
    // home by now.
    d.wait(0.5);  // past the end of the glide
    EXPECT_EQ(s->tool->position(), (eng::Vec2{600, 200}));
    d.wait(0.3);
    EXPECT_FLOAT_EQ(s->tool->rotation(), 90);
}

TEST_F(Pieces, ADropOnTheTargetStaysAndAUsedToolCannotBePicked) {
    d.press(s->tool->position());
    d.move(s->target->position());
    d.release(s->target->position());
    d.wait(1.0);
    EXPECT_EQ(s->tool->position(), s->target->position());
    // The next press lands on the tool, so only its Used opacity can keep it from being picked.
    app::setOpacity(s->tool, app::Opacity::Used);
    d.press(s->tool->position());
    EXPECT_FALSE(s->isDragging);
}

TEST_F(Pieces, CancelSendsAHeldToolHomeAtOnceAndOnlyOneThingIsHeld) {
    const eng::Vec2 home = s->tool->position();
    d.press(home);
    d.move({500, 500});
    // Refused while the tool is held, and the held tool stays the one that cancel sends home.
    EXPECT_FALSE(s->drag.pick(s->target, {}));
    s->drag.cancel();
    EXPECT_FALSE(s->isDragging);
    // No frame has run since cancel, so the tool must be placed directly and not by a glide.
    EXPECT_EQ(s->tool->position(), home);
    s->drag.cancel();  // nothing held: nothing moves
    EXPECT_EQ(s->tool->position(), home);
}

TEST_F(Pieces, BoxesMeetAtAScaleZeroPoint) {
    // Shrinks the target's box to a point. Such a point still meets a box that covers it, but it
    // holds no touch, not even one at its own position.
    s->target->setScale(0);
    s->tool->setPosition(s->target->position() + eng::Vec2{5, 5});
    EXPECT_TRUE(app::boxesMeet(s->tool, s->target));
    EXPECT_FALSE(app::parentBoxHolds(s->target, s->target->position()));
    s->tool->setPosition({0, 0});
    EXPECT_FALSE(app::boxesMeet(s->tool, s->target));
    EXPECT_FALSE(app::boxesMeet(nullptr, s->target));
}

TEST_F(Pieces, TimersArmOnceByMethod) {
    app::armOnce<&PiecesScreen::later>(*s, 0.5);
    // Had this replaced the first timer, later would have run after 0.1 s and the check at 0.3 s
    // would find one run.
    app::armOnce<&PiecesScreen::later>(*s, 0.1);  // pending: changes nothing
    EXPECT_TRUE(s->isScheduled("later"));
    d.wait(0.3);
    EXPECT_EQ(s->laterRuns, 0);
    d.wait(0.3);
    EXPECT_EQ(s->laterRuns, 1);
    // Once a timer has fired, the same method can be armed again. Disarming it before the 0.2 s
    // are up leaves the count at one.
    app::armOnce<&PiecesScreen::later>(*s, 0.2);
    app::disarm<&PiecesScreen::later>(*s);
    d.wait(0.5);
    EXPECT_EQ(s->laterRuns, 1);
}

}  // namespace
