/*
 * Lays out the party table and turns one finger's touches into emptying the drinks and dragging
 * slices to mouths. A touch that begins moves a tub or the glass on to its next picture and may
 * also pick a slice, whose number is kept in selectedPizza or selectedCake. While the finger moves
 * the slice follows, and it is eaten on meeting a mouth. The end of a touch sends an uneaten slice
 * back and checks the five done flags, which together set off the finale. Homes, hint and idle
 * moves read sprite positions, so they come after the layout.
 */
#include "activities/snacks/EatingView.h"

#include "app/bob.h"
#include "app/bursts.h"
#include "app/hit_test.h"
#include "app/layout.h"
#include "app/opacity.h"
#include "app/sound.h"
#include "engine/core/action.h"
#include "engine/core/random.h"
#include "menus/hint.h"
#include "menus/overlays.h"
#include "menus/setting_penal.h"

namespace {

using Row = app::SpriteRow<EatingView>;
using namespace eng::act;

// init starts the hint, and the touch code uses the bursts and the settings panel, so this screen
// needs all three rows.
constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::Bursts},
    {.overlay = menus::Overlay::SettingsPanel},
    {.overlay = menus::Overlay::Hint},
};

// In rows whose image has no "%d" (chairs, arrows, mouth dots) the number only picks the slot.
// clang-format off
constexpr Row kParty[] = {
    {.image = "EV_bg.png", .at = {512, 384}, .slot = &EatingView::bgSprite},
    {.image = "EV_chair.png", .number = 1, .at = {181, 260}, .slotAt = app::element<&EatingView::chairSprites>},
    {.image = "EV_chair.png", .number = 2, .at = {516, 245}, .slotAt = app::element<&EatingView::chairSprites>},
    {.image = "EV_chair.png", .number = 3, .at = {848, 242}, .slotAt = app::element<&EatingView::chairSprites>},
    {.image = "EV_char_%d_1.png", .number = 1, .at = {185, 333}, .slotAt = app::element<&EatingView::girlSprites>},
    {.image = "EV_char_%d_1.png", .number = 2, .at = {502, 185}, .slotAt = app::element<&EatingView::girlSprites>},
    {.image = "EV_char_%d_1.png", .number = 3, .at = {807, 212}, .slotAt = app::element<&EatingView::girlSprites>},
    {.image = "EV_char_%d_2.png", .number = 1, .at = {182, 566}, .slotAt = app::element<&EatingView::girlFaceSprites>},
    {.image = "EV_char_%d_2.png", .number = 2, .at = {508, 566}, .slotAt = app::element<&EatingView::girlFaceSprites>},
    {.image = "EV_char_%d_2.png", .number = 3, .at = {823, 550}, .slotAt = app::element<&EatingView::girlFaceSprites>},
    {.image = "EV_table.png", .at = {509, 98}, .slot = &EatingView::tableSprite},
    {.image = "EV_corn1_1.png", .at = {64, 218}, .slot = &EatingView::corn1Sprite},
    {.image = "EV_corn2_1.png", .at = {204, 211}, .slot = &EatingView::corn2Sprite},
    {.image = "EV_food_%d.png", .number = 3, .at = {415, 164}, .slot = &EatingView::cakeDishSprite},
    {.image = "EV_food_%d.png", .number = 4, .at = {694, 168}, .slot = &EatingView::pizzaDishSprite},
    {.image = "EV_glass_1.png", .at = {884, 224}, .slot = &EatingView::glassSprite},
    {.image = "commonHint_arrow.png", .number = 1, .at = {64, 338}, .scale = 0.4f, .scaleBy = app::ScaleBy::Mean, .slotAt = app::element<&EatingView::arrowSprites>},
    {.image = "commonHint_arrow.png", .number = 2, .at = {204, 331}, .scale = 0.4f, .scaleBy = app::ScaleBy::Mean, .slotAt = app::element<&EatingView::arrowSprites>},
    {.image = "commonHint_arrow.png", .number = 3, .at = {884, 344}, .scale = 0.4f, .scaleBy = app::ScaleBy::Mean, .slotAt = app::element<&EatingView::arrowSprites>},
    // From the top down the cake reads 3, 1, 4, 2, 6, 5, above everything at z 0; the pizza
    // stays at z 0 in order, slice 4 on top.
    {.image = "EV_cake_%d.png", .number = 1, .at = {421, 194}, .z = 3, .slotAt = app::element<&EatingView::cakeSlices>},
    {.image = "EV_cake_%d.png", .number = 2, .at = {421, 196}, .z = 2, .slotAt = app::element<&EatingView::cakeSlices>},
    {.image = "EV_cake_%d.png", .number = 3, .at = {421, 196}, .z = 3, .slotAt = app::element<&EatingView::cakeSlices>},
    {.image = "EV_cake_%d.png", .number = 4, .at = {417, 196}, .z = 2, .slotAt = app::element<&EatingView::cakeSlices>},
    {.image = "EV_cake_%d.png", .number = 5, .at = {418, 196}, .z = 1, .slotAt = app::element<&EatingView::cakeSlices>},
    {.image = "EV_cake_%d.png", .number = 6, .at = {429, 198}, .z = 1, .slotAt = app::element<&EatingView::cakeSlices>},
    {.image = "EV_pizza_%d.png", .number = 1, .at = {702, 188}, .slotAt = app::element<&EatingView::pizzaSlices>},
    {.image = "EV_pizza_%d.png", .number = 2, .at = {702, 189}, .slotAt = app::element<&EatingView::pizzaSlices>},
    {.image = "EV_pizza_%d.png", .number = 3, .at = {698, 188}, .slotAt = app::element<&EatingView::pizzaSlices>},
    {.image = "EV_pizza_%d.png", .number = 4, .at = {700, 188}, .slotAt = app::element<&EatingView::pizzaSlices>},
    // Invisible dots over the girls' mouths; a slice is eaten when it touches one.
    {.image = "Loading_dot_animation.png", .number = 1, .at = {185, 511}, .scale = 4.9f, .visible = false, .slotAt = app::element<&EatingView::mouthTargets>},
    {.image = "Loading_dot_animation.png", .number = 2, .at = {510, 514}, .scale = 4.9f, .visible = false, .slotAt = app::element<&EatingView::mouthTargets>},
    {.image = "Loading_dot_animation.png", .number = 3, .at = {826, 502}, .scale = 4.9f, .visible = false, .slotAt = app::element<&EatingView::mouthTargets>},
};
// clang-format on

// The tubs and the glass: tapped until their last picture, which marks them finished.
struct Drink {
    // Pointers to members let one constant table describe all three drinks; tapDrink reaches the
    // view's own sprite, counter and flag through them.
    eng::Sprite* EatingView::*sprite;
    // Holds the number of the picture showing, not the number of taps made, which is one less.
    int EatingView::*taps;
    int EatingView::*done;
    // Index into arrowSprites, which counts from 1 while the drinks count from 0.
    int arrow;
    const char* pattern;
    // Reaching this number finishes the drink. Counting starts at 1, so a 5 takes four taps and a
    // 6 takes five.
    int lastPicture;
};
// tapDrink is called with items 0 to 2, the rows in this order. A further row needs a longer loop
// in onTouchesBegan, and an arrow of its own.
constexpr Drink kDrinks[] = {
    {&EatingView::corn1Sprite, &EatingView::corn1Taps, &EatingView::corn1Done, 1, "EV_corn1_%d.png",
     5},
    {&EatingView::corn2Sprite, &EatingView::corn2Taps, &EatingView::corn2Done, 2, "EV_corn2_%d.png",
     5},
    {&EatingView::glassSprite, &EatingView::glassTaps, &EatingView::glassDone, 3, "EV_glass_%d.png",
     6},
};

constexpr float kArrowBob = 20;  // engine units, not scaled
constexpr double kArrowBobSeconds = 0.7;
constexpr double kHintDelay = 0.2;
constexpr double kDrinkBurstDelay = 0.1;
constexpr double kEatBurstDelay = 0.2;
constexpr double kDoneBurstDelay = 0.1;
// A design position, so it goes through app::scaled before use. Positions read back from sprites
// are used as they are.
constexpr eng::Vec2 kMiddle{512, 384};

}  // namespace

bool EatingView::init() {
    if (!beginFrame(false)) return false;
    // The layout shows picture 1 of each drink, so the counters start there and the first tap asks
    // for picture 2.
    corn1Taps = corn2Taps = glassTaps = 1;
    menus::attachOverlays(*this, kOverlays);
    app::layOut<EatingView>(*this, kParty);
    startIdleActions();
    // Read back from the placed sprites, not from kParty, so a slice returns to exactly the
    // coordinates it was laid out at.
    for (int k = 1; k <= kCakeSlices; ++k) cakeHomePos[k] = cakeSlices[k]->position();
    for (int k = 1; k <= kPizzaSlices; ++k) pizzaHomePos[k] = pizzaSlices[k]->position();
    hintLayer->OneWayHint(kHintDelay, cakeSlices[1]->position(), mouthTargets[1]->position());
    endFrame(app::TouchGate::Activity);
    return true;
}

void EatingView::startIdleActions() {
    for (int k = 1; k <= kGirls; ++k) {
        // Each girl's rhythm is drawn once, at the build.
        const int shown = eng::random(1, 2);
        // Both times are whole seconds and stay fixed for this girl: shown 1 and hidden 2 give a
        // cycle of 3 seconds that repeats without end.
        const int hidden = eng::random(1, 2);
        girlFaceSprites[k]->runAction(
            repeatForever(seq(delay(shown), hide(), delay(hidden), show())));
    }
    for (int a = 1; a <= 3; ++a) {
        eng::Sprite* arrow = arrowSprites[a];
        // The bob is built from the arrow's current position, so the arrow must already stand in
        // its place.
        arrow->runAction(app::bob(arrow->position(), kArrowBob, kArrowBobSeconds));
    }
}

// --- touch began: every test runs on the same touch ---------------------------------------------

void EatingView::onTouchesBegan(const eng::Touches& touches) {
    const eng::Vec2 p = firstTouch(touches);
    // A tapped drink does not end the touch, so the same touch may also pick a slice. The cake is
    // tried only when no pizza slice was taken, which keeps at most one of the two selected
    // numbers above 0.
    for (int item = 0; item < 3; ++item) tapDrink(p, item);
    if (!pickSlice(p, pizzaSlices, pizzaHomePos, selectedPizza))
        pickSlice(p, cakeSlices, cakeHomePos, selectedCake);
}

void EatingView::tapDrink(eng::Vec2 p, int item) {
    const Drink& drink = kDrinks[item];
    eng::Sprite* sprite = this->*drink.sprite;
    // A finished drink is marked Used and stops here, so its counter cannot run past lastPicture
    // and its burst plays once.
    if (!app::boxHolds(app::Box::InParent, *this, sprite, p) || !app::isActive(sprite)) return;
    int& taps = this->*drink.taps;
    ++taps;
    // For a tub the fourth tap raises the counter from 4 to 5 and lands here; the glass needs a
    // fifth tap to reach 6.
    if (taps == drink.lastPicture) {
        this->*drink.done = 1;
        eng::Sprite* arrow = arrowSprites[drink.arrow];
        arrow->stopAllActions();
        arrow->setVisible(false);
        app::setOpacity(sprite, app::Opacity::Used);
        app::burst(particleLayer, app::Burst::Event, sprite->position(), kDrinkBurstDelay);
    }
    // Also runs on the finishing tap, so the last picture shows together with the used look.
    sprite->setImage(app::numbered(drink.pattern, taps));
}

bool EatingView::pickSlice(eng::Vec2 p, std::span<eng::Sprite* const> slices,
                           std::span<const eng::Vec2> homes, int& selected) {
    // In number order: the first slice under the finger wins, whichever is drawn on top.
    for (size_t k = 1; k < slices.size(); ++k) {
        eng::Sprite* slice = slices[k];
        // While a slice is being carried no other can be taken, for instance by a second finger. A
        // slice that drag_ refuses does not end the search either, so a higher number under the
        // finger can still be picked. slices and homes must share the same numbering.
        if (isDragging || !app::boxHolds(app::Box::InParent, *this, slice, p)) continue;
        // A slice on its way into a mouth is marked used and stays there.
        if (!drag_.pick(slice, homes[k])) continue;
        hintLayer->HideHandHint();
        app::play(app::kPickSound);
        // The number does two jobs: draggedSlice finds the sprite by it, and eat tells pizza from
        // cake by which of the two numbers is set.
        selected = static_cast<int>(k);
        return true;
    }
    return false;
}

// --- touch moved: the slice follows and is eaten as soon as it meets a mouth --------------------

void EatingView::onTouchesMoved(const eng::Touches& touches) {
    if (!isDragging) return;
    eng::Sprite* slice = draggedSlice();
    if (slice == nullptr) return;
    // The slice moves first, so the test below judges it at the finger's new place.
    drag_.follow(firstTouch(touches));
    for (int m = 1; m <= kGirls; ++m) {
        if (app::boxesMeet(slice, mouthTargets[m])) {
            // One slice feeds one mouth. eat clears the selected number, so without the return a
            // second mouth met in the same move would run eat again and count a cake slice.
            eat(slice, mouthTargets[m]);
            return;
        }
    }
}

void EatingView::eat(eng::Sprite* slice, const eng::Sprite* mouth) {
    // The drag ends at the mouth, not when the finger lifts, so the end of this touch has no slice
    // to send home.
    drag_.drop();
    // Marked used, so the slice cannot be taken again while it shrinks into the mouth and
    // counted twice.
    app::setOpacity(slice, app::Opacity::Used);
    app::play("Eating.wav");
    app::play("mmmm-01.mp3");
    // Takes 0.6 seconds in all and ends at scale 0. Nothing here removes the sprite, so its
    // pointer in the slice array stays usable.
    slice->runAction(seq(scaleTo(0.1, 0.5f), moveTo(0.2, mouth->position()), scaleTo(0.3, 0)));
    // The fourth pizza slice or the sixth cake slice sets its done flag. The exact comparison
    // works because each slice is counted once.
    if (selectedPizza >= 1) {
        if (++pizzaEaten == kPizzaSlices) pizzaDone = 1;
        selectedPizza = 0;
    } else {
        if (++cakeEaten == kCakeSlices) cakeDone = 1;
        selectedCake = 0;
    }
    app::burst(particleLayer, app::Burst::Event, mouth->position(), kEatBurstDelay);
}

// Returns null when neither number is set, which onTouchesMoved takes as nothing to move.
eng::Sprite* EatingView::draggedSlice() const {
    if (selectedPizza >= 1) return pizzaSlices[static_cast<size_t>(selectedPizza)];
    if (selectedCake >= 1) return cakeSlices[static_cast<size_t>(selectedCake)];
    return nullptr;
}

// --- touch ended --------------------------------------------------------------------------------

void EatingView::onTouchesEnded(const eng::Touches& /*touches*/) {
    // Checked at every lift, whether or not a slice was dragged: the last drink finishes as a
    // touch begins and the last slice while it moves, both before that touch ends.
    if (everythingFinished()) {
        // Corn tub 1 is finished (250) by now and cannot set its flag again: this runs once.
        corn1Done = 0;
        app::burst(particleLayer, app::Burst::LevelComplete, app::scaled(*this, kMiddle),
                   kDoneBurstDelay);
        settingPanel->Setting_btn_effect_Open();
    }
    if (isDragging) {
        // Let go away from every face: straight back to its place, no sound.
        drag_.miss({.how = app::Return::AtOnce});
        // Both numbers are cleared, whichever was set. A pizza number left behind would make
        // draggedSlice return that pizza slice during the next cake drag, and eat would count it
        // as pizza.
        selectedPizza = 0;
        selectedCake = 0;
    }
}

bool EatingView::everythingFinished() const {
    return corn1Done == 1 && corn2Done == 1 && cakeDone == 1 && pizzaDone == 1 && glassDone == 1;
}
