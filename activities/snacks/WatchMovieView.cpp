/*
 * Builds the movie room and lets each of four panel icons change one part of it. A touch that
 * begins on an icon plays a click, marks the icon in iconUsed and swaps in a randomly drawn
 * picture with a burst on it. When a touch ends, the same marks decide whether the settings panel
 * opens. The two blinks start in init and run on their own, apart from the touches.
 */
#include "activities/snacks/WatchMovieView.h"

#include "app/bursts.h"
#include "app/hit_test.h"
#include "app/layout.h"
#include "app/sound.h"
#include "engine/core/action.h"
#include "engine/core/random.h"
#include "menus/overlays.h"
#include "menus/setting_penal.h"

namespace {

using Row = app::SpriteRow<WatchMovieView>;
using namespace eng::act;

constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::Bursts},
    {.overlay = menus::Overlay::SettingsPanel},
};

// clang-format off
constexpr Row kRoom[] = {
    {.image = "WM_bg.png", .at = {512, 384}},
    {.image = "WM_obj_1_2.png", .at = {430, 680}, .slot = &WatchMovieView::object1Sprite},
    {.image = "WM_obj_3_1.png", .at = {437, 373}, .slot = &WatchMovieView::object3Sprite},
    {.image = "WM_char_1_%d.png", .number = 1, .at = {592, 371}},
    {.image = "WM_char_1_%d.png", .number = 2, .at = {656, 614}, .slot = &WatchMovieView::girl1Blink},
    {.image = "WM_char_1_%d.png", .number = 3, .at = {683, 549}, .z = 2},
    {.image = "WM_ch1_3.png", .at = {590, 280}, .slot = &WatchMovieView::face1Sprite},
    {.image = "WM_char_2_%d.png", .number = 1, .at = {238, 367}},
    {.image = "WM_char_2_%d.png", .number = 2, .at = {260, 608}, .slot = &WatchMovieView::girl2Blink},
    {.image = "WM_char_2_%d.png", .number = 3, .at = {244, 513}, .z = 2},
    {.image = "WM_ch2_4.png", .at = {259, 307}, .slot = &WatchMovieView::face2Sprite},
    {.image = "WM_table.png", .at = {549, 79}},
    {.image = "WM_obj_4_1.png", .at = {568, 178}, .slot = &WatchMovieView::object4Sprite},
};
// These rows hang under iconPanel, yet their positions read like those of the room, because init
// puts that layer at {0, 0}.
constexpr Row kIconPanel[] = {
    {.image = "common_panel.png", .at = {935, 394}, .parent = &WatchMovieView::iconPanel},
    {.image = "WM_icon_%d.png", .number = 1, .at = {937, 577}, .parent = &WatchMovieView::iconPanel, .slotAt = app::element<&WatchMovieView::movieIcons>},
    {.image = "WM_icon_%d.png", .number = 2, .at = {939, 462}, .parent = &WatchMovieView::iconPanel, .slotAt = app::element<&WatchMovieView::movieIcons>},
    {.image = "WM_icon_%d.png", .number = 3, .at = {938, 349}, .parent = &WatchMovieView::iconPanel, .slotAt = app::element<&WatchMovieView::movieIcons>},
    {.image = "WM_icon_%d.png", .number = 4, .at = {939, 234}, .parent = &WatchMovieView::iconPanel, .slotAt = app::element<&WatchMovieView::movieIcons>},
};
// clang-format on

// Object 1's fourth picture hangs lower than the other three.
constexpr eng::Vec2 kLampAt{430, 680};
// 40 units below kLampAt, used for picture 4 alone.
constexpr eng::Vec2 kLowLampAt{430, 640};
// Compared with the number swapLamp draws, so it must stay the number of the low-hanging picture.
constexpr int kLowLamp = 4;
constexpr double kBurstDelay = 0.2;
// Each girl's sparkle hides this long after it shows; the gap before it shows again is drawn.
constexpr double kGirl1BlinkWait = 0.5;
constexpr double kGirl2BlinkWait = 0.8;

// The caller draws hidden once, so the rhythm does not vary between rounds: 0.5 shown and 2 hidden
// repeat every 2.5 seconds.
eng::ActionPtr blink(double shown, int hidden) {
    return repeatForever(seq(delay(shown), hide(), delay(hidden), show()));
}

}  // namespace

bool WatchMovieView::init() {
    if (!beginFrame(false)) return false;
    menus::attachOverlays(*this, kOverlays);
    app::layOut<WatchMovieView>(*this, kRoom);
    // The layer must exist before kIconPanel is laid out, since each of those rows names it as
    // parent.
    iconPanel = addChild(eng::Layer::create());
    iconPanel->setPosition({0, 0});
    app::layOut<WatchMovieView>(*this, kIconPanel);
    girl1Blink->runAction(blink(kGirl1BlinkWait, eng::random(1, 2)));
    girl2Blink->runAction(blink(kGirl2BlinkWait, eng::random(1, 2)));
    endFrame(app::TouchGate::Activity);
    return true;
}

void WatchMovieView::onTouchesBegan(const eng::Touches& touches) {
    const eng::Vec2 p = firstTouch(touches);
    // The loop does not stop at a hit, so one touch would use every icon whose box holds the
    // point.
    for (int i = 1; i <= kIcons; ++i)
        if (app::boxHolds(app::Box::InParent, *this, movieIcons[i], p)) useIcon(i);
}

void WatchMovieView::useIcon(int icon) {
    app::play(app::kClickSound);
    // The success sound marks a first use; later taps only click. Icon 1 can earn it again,
    // because onTouchesEnded clears its mark.
    if (!iconUsed[icon]) {
        iconUsed[icon] = true;
        app::play(app::kSuccessSound);
    }
    switch (icon) {
        case 1:
            swapLamp();
            break;
        case 2:
            swapFaces();
            break;
        case 3:
            swapObject(object3Sprite, "WM_obj_3_%d.png", 4);
            break;
        case 4:
            swapObject(object4Sprite, "WM_obj_4_%d.png", 3);
            break;
        default:
            break;
    }
}

void WatchMovieView::swapLamp() {
    // Drawn once because the number picks both picture and place: 4 shows WM_obj_1_4.png at height
    // 640, while 1 to 3 go to 680. The place is set on each swap, so the lamp comes back up after
    // a 4. The picture already showing can be drawn again.
    const int r = eng::random(1, 4);
    object1Sprite->setPosition(app::scaled(*this, r == kLowLamp ? kLowLampAt : kLampAt));
    object1Sprite->setImage(app::numbered("WM_obj_1_%d.png", r));
    // Reads the position after the move, so the burst appears where the lamp now hangs.
    app::burst(particleLayer, app::Burst::Event, object1Sprite->position(), kBurstDelay);
}

void WatchMovieView::swapFaces() {
    // Two separate draws, so the girls' faces need not carry the same number.
    face1Sprite->setImage(app::numbered("WM_ch1_%d.png", eng::random(1, 5)));
    face2Sprite->setImage(app::numbered("WM_ch2_%d.png", eng::random(1, 5)));
    // The second request moves the pending burst: one sparkle shows, on girl 1's face.
    app::burst(particleLayer, app::Burst::Event, face2Sprite->position(), kBurstDelay);
    app::burst(particleLayer, app::Burst::Event, face1Sprite->position(), kBurstDelay);
}

// variants is the highest picture number of the object, and pictures count from 1: object 3 has
// four to draw from, object 4 three.
void WatchMovieView::swapObject(eng::Sprite* object, const char* pattern, int variants) {
    object->setImage(app::numbered(pattern, eng::random(1, variants)));
    app::burst(particleLayer, app::Burst::Event, object->position(), kBurstDelay);
}

void WatchMovieView::onTouchesEnded(const eng::Touches& /*touches*/) {
    // Tested when the finger lifts, so the panel opens at the end of the touch that used the
    // last icon. Only icon 1 starts over: each later use of it opens the panel again.
    if (!allIconsUsed()) return;
    // Clearing one mark keeps the panel from opening at the very next lift. After icons 1 to 4
    // have been used, tapping 2, 3 or 4 leaves mark 1 clear and opens nothing; tapping 1 completes
    // the set again.
    iconUsed[1] = false;
    settingPanel->Setting_btn_effect_Open();
}

bool WatchMovieView::allIconsUsed() const {
    // Starts at 1 because slot 0 is never marked; testing it too would keep the panel shut for
    // good.
    for (int i = 1; i <= kIcons; ++i)
        if (!iconUsed[i]) return false;
    return true;
}
