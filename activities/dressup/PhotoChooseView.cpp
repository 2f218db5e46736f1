#include "activities/dressup/PhotoChooseView.h"

#include "activities/dressup/PhotoBoothView.h"
#include "app/game_state.h"
#include "app/hit_test.h"
#include "app/layout.h"
#include "app/sound.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "menus/overlays.h"

namespace {

using V = PhotoChooseView;
using Row = app::SpriteRow<V>;

constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::SettingsPanel},
};

// clang-format off
constexpr Row kGirlPage[] = {
    {.image = "pic_bg.png", .at = {512, 384}, .parent = &V::girlPage, .slot = &V::girlPageBg},
    {.image = "choose_obj_%d.png", .number = 1, .at = {521, 155}, .parent = &V::girlPage, .slotAt = app::element<&V::girlPageDecor>},
    {.image = "choose_obj_%d.png", .number = 2, .at = {511, 704}, .parent = &V::girlPage, .slotAt = app::element<&V::girlPageDecor>},
    {.image = "choose_pic_%d.png", .number = 1, .at = {144, 558}, .parent = &V::girlPage, .slotAt = app::element<&V::girlButtons>},
    {.image = "choose_pic_%d.png", .number = 2, .at = {530, 550}, .parent = &V::girlPage, .slotAt = app::element<&V::girlButtons>},
    {.image = "choose_pic_%d.png", .number = 3, .at = {862, 558}, .parent = &V::girlPage, .slotAt = app::element<&V::girlButtons>},
};
constexpr Row kThemePage[] = {
    {.image = "pic_bg.png", .at = {512, 384}, .parent = &V::themePage, .slot = &V::themePageBg},
    {.image = "theme_obj_%d.png", .number = 1, .at = {521, 155}, .parent = &V::themePage, .slotAt = app::element<&V::themePageDecor>},
    {.image = "theme_obj_%d.png", .number = 2, .at = {511, 714}, .parent = &V::themePage, .slotAt = app::element<&V::themePageDecor>},
    {.image = "theme_%d.png", .number = 1, .at = {152, 500}, .parent = &V::themePage, .slotAt = app::element<&V::themeButtons>},
    {.image = "theme_%d.png", .number = 2, .at = {510, 504}, .parent = &V::themePage, .slotAt = app::element<&V::themeButtons>},
    {.image = "theme_%d.png", .number = 3, .at = {857, 501}, .parent = &V::themePage, .slotAt = app::element<&V::themeButtons>},
};
// clang-format on

constexpr double kPageGrowSeconds = 0.3;
constexpr double kGirlPageStays = 0.5;

// Each idle loop waits its own whole number of seconds, drawn once at the build, so the
// pictures do not move in step.
eng::ActionPtr pulse(float scalefactor) {
    using namespace eng::act;
    return repeatForever(
        seq(delay(eng::random(1, 3)), scaleTo(0.3, 0.8f * scalefactor), scaleTo(0.3, scalefactor)));
}
eng::ActionPtr wiggle() {
    using namespace eng::act;
    return repeatForever(
        seq(delay(eng::random(1, 3)), rotateTo(0.3, -5), rotateTo(0.3, 5), rotateTo(0.3, 0)));
}

bool atFullSize(const eng::Node* page) {
    return page->scaleX() == 1.0f && page->scaleY() == 1.0f;
}

}  // namespace

bool PhotoChooseView::init() {
    if (!beginFrame(false)) return false;
    menus::attachOverlays(*this, kOverlays);

    girlPage = addChild(eng::Layer::create());
    app::layOut<V>(*this, kGirlPage);
    themePage = addChild(eng::Layer::create());
    themePage->setScale(0);
    app::layOut<V>(*this, kThemePage);
    startIdleActions();

    endFrame(app::TouchGate::Activity);
    return true;
}

void PhotoChooseView::startIdleActions() {
    girlPageDecor[1]->runAction(pulse(scalefactor));
    for (int k = 1; k <= kChoices; ++k) girlButtons[static_cast<size_t>(k)]->runAction(wiggle());
    themePageDecor[1]->runAction(pulse(scalefactor));
    for (int k = 1; k <= kChoices; ++k) themeButtons[static_cast<size_t>(k)]->runAction(wiggle());
}

void PhotoChooseView::onTouchesBegan(const eng::Touches& touches) {
    if (touches.empty()) return;
    const eng::Vec2 p = firstTouch(touches);
    // The buttons' boxes lie in their page's space and are tested with the screen point: exact
    // while the page is at full size, which is the only time each page is asked. The girl page
    // keeps its full size for half a second after a girl is tapped, so until it starts to shrink
    // the girls still answer (and a second tap starts the swap again).
    if (atFullSize(girlPage)) {
        for (int k = 1; k <= kChoices; ++k)
            if (app::boxHolds(app::Box::InParent, *this, girlButtons[static_cast<size_t>(k)], p))
                tapGirl();
    } else if (atFullSize(themePage)) {
        for (int k = 1; k <= kChoices; ++k)
            if (app::boxHolds(app::Box::InParent, *this, themeButtons[static_cast<size_t>(k)], p))
                tapTheme(k);
    }
}

void PhotoChooseView::tapGirl() {
    using namespace eng::act;
    app::play(app::kClickSound);
    themePage->runAction(easeBackOut(scaleTo(kPageGrowSeconds, 1.0f)));
    girlPage->runAction(seq(delay(kGirlPageStays), scaleTo(kPageGrowSeconds, 0.0f)));
}

void PhotoChooseView::tapTheme(int theme) {
    app::play(app::kClickSound);
    // The booth reads the theme when it is built.
    whichtheme = theme;
    eng::Director::get().replaceScene(PhotoBoothView::scene(), kFadeSeconds);
}
