/*
 * Builds the living room, its mess and the tool panel from constant tables, then turns touches
 * into cleaning. Mess families are numbered like the tools that clear them, so selectedTool, set
 * by a tap on an icon, also picks the row of dustItems, hintArrows and cleanedCount to work on.
 * Tools 1, 3, 4 and 5 clear pieces while the finger moves and finish in mid-drag through
 * finishTool; the collector works when the finger lifts, through dropLitter and binLitter; the
 * cake works at the tap. Each way of finishing sets toolDone, which is checked at each lift of the
 * finger to open the settings panel.
 */
#include "activities/care/CleaningView.h"

#include <span>

#include "app/bursts.h"
#include "app/hit_test.h"
#include "app/layout.h"
#include "app/opacity.h"
#include "app/sound.h"
#include "app/timers.h"
#include "engine/core/action.h"
#include "engine/core/event.h"
#include "menus/overlays.h"
#include "menus/setting_penal.h"

namespace {

using Row = app::SpriteRow<CleaningView>;
using app::Opacity;

// The bursts are attached after the settings panel, so on this screen they are drawn above it.
constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::SettingsPanel},
    {.overlay = menus::Overlay::Bursts},
};

// clang-format off
constexpr Row kRoom[] = {
    {.image = "CV_bg.png", .at = {512, 384}, .slot = &CleaningView::bgSprite},
    {.image = "CV_sofa.png", .at = {806, 305}, .slot = &CleaningView::sofaSprite},
    {.image = "CV_gift.png", .at = {237, 306}, .slot = &CleaningView::giftSprite},
    {.image = "CV_table.png", .at = {491, 192}, .slot = &CleaningView::tableSprite},
    {.image = "CV_cake.png", .at = {492, 362}, .slot = &CleaningView::cakeSprite},
    {.image = "cv_use_2_1.png", .at = {1934, 116}, .slot = &CleaningView::collectorBack},
};

// The length of a place table is also the number of pieces and of numbered images its family has:
// 13 places here mean dust_1_1 to dust_1_13. It must not exceed kMostItems, which sizes the sprite
// arrays.
constexpr eng::Vec2 kDust1[] = {
    {61, 412}, {768, 409}, {317, 107}, {37, 124}, {2, 237}, {111, 217}, {225, 171},
    {955, 412}, {853, 314}, {828, 410}, {628, 98}, {155, 382}, {411, 91},
};
// These nine places must stay equal in number to kCollectorItems: the homes, the pick test and the
// finish test count with that constant, the layout and hints with the table's length.
constexpr eng::Vec2 kDust2[] = {
    {764, 303}, {172, 105}, {808, 103}, {131, 143}, {790, 164}, {832, 132}, {252, 129},
    {633, 311}, {358, 319},
};
constexpr eng::Vec2 kDust3[] = {{388, 453}, {831, 602}, {735, 442}, {233, 313}, {741, 132}};
constexpr eng::Vec2 kDust4[] = {{955, 108}, {224, 233}};
constexpr eng::Vec2 kDust5[] = {{505, 543}, {705, 388}, {370, 279}, {511, 289}, {487, 330}};

struct MessFamily {
    const char* image = nullptr;
    std::span<const eng::Vec2> places{};
};
// Entry 0 is empty so that the index is the family number, which is also the number of the tool
// that clears it.
constexpr MessFamily kMess[CleaningView::kFamilies + 1] = {
    {},
    {.image = "dust_1_%d.png", .places = kDust1},
    {.image = "dust_2_%d.png", .places = kDust2},
    {.image = "dust_3_%d.png", .places = kDust3},
    {.image = "dust_4_%d.png", .places = kDust4},
    {.image = "dust_5_%d.png", .places = kDust5},
};

// Icons 4 to 6 stand on the same three places as icons 1 to 3, because the panel shows three to a
// page.
constexpr Row kPanel[] = {
    {.image = "CV_panel.png", .at = {65, 394}, .parent = &CleaningView::toolPanel},
    {.image = "CV_back.png", .at = {142, 557}, .parent = &CleaningView::toolPanel, .slot = &CleaningView::backTab},
    {.image = "CV_up.png", .at = {63, 614}, .opacity = 180, .parent = &CleaningView::toolPanel, .slot = &CleaningView::upArrow},
    {.image = "CV_down.png", .at = {64, 186}, .parent = &CleaningView::toolPanel, .slot = &CleaningView::downArrow},
    {.image = "cv_icon_%d.png", .number = 1, .at = {54, 542}, .parent = &CleaningView::toolPanel, .slotAt = app::element<&CleaningView::toolIcons>},
    {.image = "cv_icon_%d.png", .number = 2, .at = {60, 400}, .parent = &CleaningView::toolPanel, .slotAt = app::element<&CleaningView::toolIcons>},
    {.image = "cv_icon_%d.png", .number = 3, .at = {61, 257}, .parent = &CleaningView::toolPanel, .slotAt = app::element<&CleaningView::toolIcons>},
    {.image = "cv_icon_%d.png", .number = 4, .at = {54, 542}, .parent = &CleaningView::toolPanel, .slotAt = app::element<&CleaningView::toolIcons>},
    {.image = "cv_icon_%d.png", .number = 5, .at = {60, 400}, .parent = &CleaningView::toolPanel, .slotAt = app::element<&CleaningView::toolIcons>},
    {.image = "cv_icon_%d.png", .number = 6, .at = {61, 257}, .parent = &CleaningView::toolPanel, .slotAt = app::element<&CleaningView::toolIcons>},
};

// The tools in hand stand above the mess; they wait off screen to the right.
constexpr Row kToolsInHand[] = {
    {.image = "cv_use_2_3.png", .at = {1934, 116}, .z = 1, .slot = &CleaningView::collectorFront},
    {.image = "cv_use_1.png", .at = {1806, 305}, .z = 1, .slot = &CleaningView::toolSprite},
};

// What each tool looks like in the room, where it comes to stand when picked, and where it
// stands off the finger while dragged (so the finger does not hide the working tip).
struct ToolRow {
    // Null where toolSprite is not used: the collector has its own two sprites, and the cake goes
    // to cakeDone instead of bringTool.
    const char* image = nullptr;
    // A design-space point; bringTool multiplies it by the scale factors.
    eng::Vec2 standAt{};
    // Added to the touch point as it is, without the scale factors.
    eng::Vec2 offFinger{};
};
constexpr ToolRow kToolRows[CleaningView::kTools + 1] = {
    {},
    {.image = "cv_use_1.png", .standAt = {634, 316}, .offFinger = {90, -140}},
    {.image = nullptr, .standAt = {934, 116}},  // the collector
    {.image = "cv_use_3.png", .standAt = {934, 216}, .offFinger = {90, -60}},
    {.image = "cv_use_4.png", .standAt = {900, 216}, .offFinger = {0, 90}},
    {.image = "cv_use_5.png", .standAt = {900, 216}, .offFinger = {0, -50}},
    {},  // the cake: no tool in hand
};
// clang-format on

constexpr int kCakeTool = 6;
constexpr int kCollectorTool = 2;
constexpr int kShaverTool = 3;

constexpr eng::Vec2 kToolAway{1806, 305};
constexpr eng::Vec2 kFinishedAway{1934, 116};
constexpr eng::Vec2 kCollectorAway{1934, 116};
constexpr eng::Vec2 kPanelIn{0, 0};
// Far enough to take the icons, at x 54 to 61, past the left edge to about -70, while the tab at x
// 142 ends at 12 and can still be tapped to bring the panel back.
constexpr eng::Vec2 kPanelOut{-130, 0};
constexpr eng::Vec2 kRoomCentre{512, 384};

constexpr double kToolGlide = 0.3;
constexpr double kPanelSlide = 0.5;
// Longer than kPanelSlide, so the slide has ended before the tab answers again.
constexpr double kTabLock = 0.6;
constexpr double kFinishedGlide = 0.7;

constexpr float kArrowScale = 0.4f;
// Near enough to full opacity that the piece still looks solid as it flies off, yet different,
// which is how wipeDust tells it from untouched dust.
constexpr int kWipedOpacity = 250;
constexpr int kStainStep = 10;
constexpr int kStainGone = 80;  // a stain fainter than this is rubbed away
constexpr int kStainLeft = 50;  // a stain at or below this no longer takes rubs
// Above the collector's front at z 1, so a carried item is drawn over the whole collector until
// binLitter lowers it.
constexpr int kLitterZ = 3;

// The ease runs a little past the target and settles back. The target is in screen units: callers
// scale design points first.
eng::ActionPtr glideTo(double seconds, eng::Vec2 to) {
    return eng::act::easeBackOut(eng::act::moveTo(seconds, to));
}

// Counts come from the place tables, so adding a place changes both what is laid out and how many
// pieces finish the tool. Valid for families 1 to kFamilies.
int familySize(int family) {
    return static_cast<int>(kMess[family].places.size());
}

// Scale 0 is the mark of a removed piece for families 3 and 4; dust is marked by its opacity,
// stains too, and litter by binned.
bool stillThere(const eng::Sprite* item) {
    return item->scaleX() != 0 && item->scaleY() != 0;
}

}  // namespace

// Room, mess and panel are added in the order they should cover each other. If beginFrame fails,
// nothing is built.
bool CleaningView::init() {
    if (!beginFrame(false)) return false;
    menus::attachOverlays(*this, kOverlays);
    layOutRoom();
    layOutMess();
    layOutPanel();
    app::layOut<CleaningView>(*this, kToolsInHand);
    endFrame(app::TouchGate::Activity);
    return true;
}

void CleaningView::layOutRoom() {
    app::layOut<CleaningView>(*this, kRoom);
}

void CleaningView::layOutMess() {
    for (int family = 1; family <= kFamilies; ++family) {
        const MessFamily& mess = kMess[family];
        const int count = familySize(family);
        for (int n = 1; n <= count; ++n)
            dustItems[family][n] = app::layOutRow<CleaningView>(
                *this, {.image = mess.image, .number = n, .at = mess.places[n - 1]});
        for (int n = 1; n <= count; ++n)
            hintArrows[family][n] =
                app::layOutRow<CleaningView>(*this, {.image = "commonHint_arrow.png",
                                                     .at = mess.places[n - 1],
                                                     .scale = kArrowScale,
                                                     .scaleBy = app::ScaleBy::Mean,
                                                     .visible = false});
    }
    // Read back from the built sprites, so the homes already include the scale factors and can be
    // given to the drag unchanged.
    for (int n = 1; n <= kCollectorItems; ++n) dustHomes[n] = dustItems[2][n]->position();
}

void CleaningView::layOutPanel() {
    // The layer must exist before the rows are laid out, as they name it as their parent, and the
    // icons and arrows must exist before they are bound.
    toolPanel = addChild(eng::Layer::create());
    toolPanel->setPosition(kPanelIn);
    app::layOut<CleaningView>(*this, kPanel);
    panel.bind(*this, toolIcons, upArrow, downArrow,
               app::armerOf<&CleaningView::nextPrevChange>(*this));
    // Without this both pages would show at once, one icon on top of another.
    panel.hideLaterPages();
}

// --- touch began
// ----------------------------------------------------------------------------------

void CleaningView::onTouchesBegan(const eng::Touches& touches) {
    if (touches.empty()) return;
    const eng::Vec2 s = firstTouch(touches);
    // The icons and the tab go with the panel (tested where they are drawn); the arrows are
    // tested at their build places, so they answer there also while the panel is out.
    pickTool(s);
    if (panel.pressArrows(s)) return;
    // The tab is not active for kTabLock seconds after a tap, so a quick second tap cannot turn
    // the slide round.
    if (app::isActive(backTab) && app::drawnBoxHolds(*this, backTab, s)) {
        tapTab();
        return;
    }
    if (app::parentBoxHolds(toolSprite, s)) {
        // The tool's home is wherever it stands now: it has no fixed place in the room and stays
        // where the finger leaves it.
        drag.pick(toolSprite, toolSprite->position());
        return;
    }
    if (selectedTool == kCollectorTool && pickedItem == 0) pickUpLitter(s);
}

bool CleaningView::pickTool(eng::Vec2 s) {
    // While something is held, another finger cannot change the tool under it.
    if (isDragging) return false;
    for (int tool = 1; tool <= kTools; ++tool) {
        eng::Sprite* icon = toolIcons[tool];
        // A finished tool's icon has been set to Opacity::Disabled and fails the active test, so
        // it cannot be picked again.
        if (!app::isActive(icon) || !app::drawnBoxHolds(*this, icon, s)) continue;
        app::play(app::kPickSound);
        // Set before showHint below, which reads it to choose the arrows.
        selectedTool = tool;
        if (tool == kCakeTool)
            cakeDone();
        else
            bringTool(tool);
        toolPanel->runAction(eng::act::moveTo(kPanelSlide, app::scaled(*this, kPanelOut)));
        showHint();
        return true;
    }
    return false;
}

void CleaningView::bringTool(int tool) {
    const eng::Vec2 at = app::scaled(*this, kToolRows[tool].standAt);
    if (tool == kCollectorTool) {
        // Both halves get the same glide and so stay aligned; they are separate sprites so that
        // litter can fall between them.
        collectorBack->runAction(glideTo(kToolGlide, at));
        collectorFront->runAction(glideTo(kToolGlide, at));
        return;
    }
    // One sprite serves tools 1, 3, 4 and 5, so its picture is changed before it glides in.
    toolSprite->setImage(kToolRows[tool].image);
    toolSprite->runAction(glideTo(kToolGlide, at));
}

// The cake has no mess family, so nothing is counted and no drag follows. If it was the last tool,
// the lift that ends this same tap opens the settings panel.
void CleaningView::cakeDone() {
    app::setOpacity(toolIcons[kCakeTool], Opacity::Disabled);
    toolDone[kCakeTool] = true;
    app::burst(particleLayer, app::Burst::Event, app::scaled(*this, kRoomCentre), 0.1);
    cakeSprite->setImage("cv_use_6.png");
    app::play(app::kSuccessSound);
}

void CleaningView::tapTab() {
    using namespace eng::act;
    app::setOpacity(backTab, Opacity::Used);
    app::play(app::kClickSound);
    toolSprite->runAction(glideTo(kToolGlide, app::scaled(*this, kToolAway)));
    if (selectedTool == kCollectorTool) {
        collectorBack->runAction(glideTo(kToolGlide, app::scaled(*this, kCollectorAway)));
        collectorFront->runAction(glideTo(kToolGlide, app::scaled(*this, kCollectorAway)));
    }
    // Mid-slide counts as out, so a tap then brings the panel back.
    const bool panelIn = toolPanel->position().x == 0;
    toolPanel->runAction(moveTo(kPanelSlide, app::scaled(*this, panelIn ? kPanelOut : kPanelIn)));
    backTab->runAction(
        seq(delay(kTabLock), callFunc([this] { app::setOpacity(backTab, Opacity::Active); })));
}

void CleaningView::pickUpLitter(eng::Vec2 s) {
    for (int n = 1; n <= kCollectorItems; ++n) {
        eng::Sprite* item = dustItems[2][n];
        if (binned[n] || !app::parentBoxHolds(item, s)) continue;
        // The home is the build place, not the current position, so a missed drop can send the
        // item back there. If the drag refuses the item, pickedItem stays 0 and the collector
        // keeps its picture.
        if (!drag.pick(item, dustHomes[n])) return;
        app::play(app::kPickSound);
        // Undoes the picture that binLitter set for the previous item.
        collectorBack->setImage("cv_use_2_1.png");
        pickedItem = n;
        return;
    }
}

// --- touch moved
// ----------------------------------------------------------------------------------

void CleaningView::onTouchesMoved(const eng::Touches& touches) {
    if (touches.empty() || !isDragging) return;
    const eng::Vec2 s = firstTouch(touches);
    if (selectedTool == kCollectorTool) {
        // The collector itself stands still; only the litter follows, right under the finger.
        if (pickedItem > 0) drag.follow(s, kLitterZ);
        return;
    }
    if (selectedTool < 1 || selectedTool > 5) return;
    const eng::Vec2 off = kToolRows[selectedTool].offFinger;
    // Only the picture is shifted; the mess is tested at the finger. With tool 1 and the finger at
    // (500, 300), the wiper is drawn at (590, 160) while dust is looked for at (500, 300).
    drag.follow({s.x + off.x, s.y + off.y});
    switch (selectedTool) {
        case 1:
            wipeDust(s);
            break;
        case 3:
            catchCobwebs(s);
            break;
        case 4:
            mopPuddles(s);
            break;
        case 5:
            scrubStains(s);
            break;
        default:
            break;
    }
}

void CleaningView::wipeDust(eng::Vec2 s) {
    using namespace eng::act;
    // The loop does not stop at the first hit, so one move can wipe several overlapping pieces.
    for (int n = 1; n <= familySize(1); ++n) {
        eng::Sprite* item = dustItems[1][n];
        // Wiped dust keeps flying off at 250: it never counts a second time.
        if (!app::isActive(item) || !app::parentBoxHolds(item, s)) continue;
        app::play("tool_10_wiper.mp3");
        item->setOpacity(kWipedOpacity);
        ++cleanedCount[1];
        hintArrows[1][n]->setScale(0);
        const eng::Vec2 at = item->position();
        // The piece hops up 20 and then drops 2000, far below the screen. Both targets are taken
        // from the position before the flight.
        item->runAction(seq(glideTo(0.5, {at.x, at.y + 20 * scalefactory}),
                            glideTo(0.5, {at.x, at.y - 2000 * scalefactory})));
        // Each piece counts once and the count grows by one, so this is true exactly once, at the
        // thirteenth piece.
        if (cleanedCount[1] == familySize(1)) finishTool(1);
    }
}

void CleaningView::catchCobwebs(eng::Vec2 s) {
    // Called on each move, whether or not a web is under the finger, and before the loop so that
    // finishTool finds a running sound to stop when the last web goes in this very move.
    startShaver();
    for (int n = 1; n <= familySize(3); ++n) {
        eng::Sprite* item = dustItems[3][n];
        if (!stillThere(item) || !app::parentBoxHolds(item, s)) continue;
        item->setScale(0);
        ++cleanedCount[3];
        hintArrows[3][n]->setScale(0);
        if (cleanedCount[3] == familySize(3)) finishTool(3);
    }
}

// Puddles go at the first touch like cobwebs, but with one sound per piece instead of a loop.
// There are two, so the second finishes the tool.
void CleaningView::mopPuddles(eng::Vec2 s) {
    for (int n = 1; n <= familySize(4); ++n) {
        eng::Sprite* item = dustItems[4][n];
        if (!stillThere(item) || !app::parentBoxHolds(item, s)) continue;
        app::play("tool_10_wiper.mp3");
        item->setScale(0);
        ++cleanedCount[4];
        hintArrows[4][n]->setScale(0);
        if (cleanedCount[4] == familySize(4)) finishTool(4);
    }
}

void CleaningView::scrubStains(eng::Vec2 s) {
    using namespace eng::act;
    for (int n = 1; n <= familySize(5); ++n) {
        eng::Sprite* item = dustItems[5][n];
        // The opacity is how much of the stain is left: 18 rubs take it from 255 to 75.
        if (item->opacity() <= kStainLeft || !app::parentBoxHolds(item, s)) continue;
        item->setOpacity(item->opacity() - kStainStep);
        // The seventeenth rub leaves 85 and the stain stays; the eighteenth leaves 75, below 80,
        // and it is gone.
        if (item->opacity() >= kStainGone) continue;
        app::play("rub.mp3");
        // At 0 the stain fails the kStainLeft test from the next move on, though the shrinking
        // below still takes 0.3 s.
        item->setOpacity(0);
        ++cleanedCount[5];
        hintArrows[5][n]->setScale(0);
        item->runAction(easeBackOut(scaleTo(0.3, 0)));
        if (cleanedCount[5] == familySize(5)) finishTool(5);
    }
}

// Tools 1, 3, 4 and 5: the last piece of their mess is gone while the finger still drags.
void CleaningView::finishTool(int tool) {
    // Needed here because the drag ends below: the coming lift then skips its own stopping of
    // sounds, and the loop would hum on.
    if (tool == kShaverTool) stopShaver();
    app::play(app::kSuccessSound);
    app::setOpacity(toolIcons[tool], Opacity::Disabled);
    toolDone[tool] = true;
    app::burst(particleLayer, app::Burst::Event, app::scaled(*this, kRoomCentre), 0.2);
    // Ends the drag while the finger is still down. Further moves are ignored, and the lift no
    // longer stops all sounds, so the success sound can play to its end.
    drag.drop();
    toolSprite->runAction(glideTo(kFinishedGlide, app::scaled(*this, kFinishedAway)));
}

// The shaver hums as one loop for the whole drag. Starting it on every move would pile up a
// new copy of the loop per move event, dozens of voices each drag.
void CleaningView::startShaver() {
    // A running loop is left alone, and a finished tool does not start one again.
    if (shaverSound != 0 || toolDone[kShaverTool]) return;
    shaverSound = app::play("tool3_shaver.mp3", true);
}

void CleaningView::stopShaver() {
    if (shaverSound != 0) app::stopSound(shaverSound);
    shaverSound = 0;
}

// --- touch ended
// ----------------------------------------------------------------------------------

void CleaningView::onTouchesEnded(const eng::Touches& touches) {
    if (touches.empty()) return;
    const eng::Vec2 s = firstTouch(touches);
    if (isDragging) {
        app::stopAllSounds();
        // The loop was stopped with the other sounds; a handle left here would make startShaver
        // believe it still plays and keep the next drag silent.
        shaverSound = 0;
        if (selectedTool == kCollectorTool && pickedItem > 0)
            dropLitter(s);
        else
            drag.drop();
    }
    // Runs at each lift, also one that ended no drag, so a plain tap is enough once the last tool
    // is done.
    openPanelWhenAllDone();
}

void CleaningView::dropLitter(eng::Vec2 s) {
    // The finger decides, not the item's picture: it must be over the collector's back when it
    // lifts.
    if (!app::parentBoxHolds(collectorBack, s)) {
        drag.miss({.how = app::Return::AtOnce});
        pickedItem = 0;
        return;
    }
    // Frees the item from the drag where it is, so that the flight in binLitter moves it from
    // there. pickedItem stays set until it lands.
    drag.drop();
    binLitter(pickedItem);
}

// The item flies up over the collector, spins, drops in behind its front and is gone. Until it
// has landed (pickedItem back to 0) no other item can be picked.
void CleaningView::binLitter(int n) {
    using namespace eng::act;
    eng::Sprite* item = dustItems[2][n];
    // Set at the drop, not at the landing, so the item is out of play during its flight.
    binned[n] = true;
    ++cleanedCount[2];
    hintArrows[2][n]->setScale(0);
    const eng::Vec2 bin = collectorBack->position();
    // The flight takes 1.1 s: a wait of 0.2, then 0.3 each for the rise, two full turns and the
    // fall. Before the fall the item goes to z 0, below the collector's front at z 1, so it seems
    // to drop inside.
    item->runAction(seq(delay(0.2), callFunc([this] { collectorBack->setImage("cv_use_2_2.png"); }),
                        moveTo(0.3, {bin.x, bin.y + 160 * scalefactory}), rotateBy(0.3, 720),
                        callFunc([item] { item->setZOrder(0); }),
                        moveTo(0.3, {bin.x, bin.y + 30 * scalefactory}), callFunc([this] {
                            pickedItem = 0;
                            app::play(app::kSuccessSound);
                        }),
                        hide()));
    if (cleanedCount[2] != kCollectorItems) return;
    app::burst(particleLayer, app::Burst::Event, app::scaled(*this, kRoomCentre), 0.2);
    app::setOpacity(toolIcons[kCollectorTool], Opacity::Disabled);
    toolDone[kCollectorTool] = true;
    const eng::Vec2 away = app::scaled(*this, kCollectorAway);
    // Two seconds outlast the last item's 1.1 s flight, so the collector does not leave before the
    // item is in.
    collectorBack->runAction(seq(delay(2.0), glideTo(kToolGlide, away)));
    collectorFront->runAction(seq(delay(2.0), glideTo(kToolGlide, away)));
}

void CleaningView::openPanelWhenAllDone() {
    for (int tool = 1; tool <= kTools; ++tool)
        if (!toolDone[tool]) return;
    settingPanel->Setting_btn_effect_Open();
}

void CleaningView::onKeyReleased(int keyCode) {
    Screen::onKeyReleased(keyCode);
    // The back key stops every sound, the shaver's loop with it.
    if (keyCode == eng::key::kBack) shaverSound = 0;
}

// --- hints and pages
// ------------------------------------------------------------------------------

void CleaningView::showHint() {
    using namespace eng::act;
    for (int family = 1; family <= kFamilies; ++family)
        for (eng::Sprite* arrow : hintArrows[family]) {
            // The rows are sized for the largest family, so index 0 and the ends of the shorter
            // families are null.
            if (arrow == nullptr) continue;
            arrow->setVisible(false);
            // An arrow shown before is still bobbing; without this a second showing would add
            // another loop on top.
            arrow->stopAllActions();
        }
    // The cake, tool 6, ends here: the old arrows are hidden and no new ones appear.
    if (selectedTool < 1 || selectedTool > kFamilies) return;
    const int family = selectedTool;
    for (int n = 1; n <= familySize(family); ++n) {
        eng::Sprite* arrow = hintArrows[family][n];
        const eng::Vec2 at = dustItems[family][n]->position();
        const eng::Vec2 high{at.x, at.y + 40 * scalefactory};
        const eng::Vec2 low{at.x, at.y + 20 * scalefactory};
        // Arrows of pieces already cleared are made visible too, but their scale was set to 0 when
        // the piece went, so they are not seen.
        arrow->setVisible(true);
        // After a second the arrow bobs between 40 and 20 above its piece, 1.5 s each way, with a
        // repeat count large enough to outlast a visit.
        arrow->runAction(seq(delay(1.0), place(high),
                             repeat(seq(moveTo(1.5, low), moveTo(1.5, high)), 1000000)));
    }
}

void CleaningView::nextPrevChange() {
    // Runs through the call armed in layOutPanel, after the arrow tap has chosen the page.
    panel.refresh();
}
