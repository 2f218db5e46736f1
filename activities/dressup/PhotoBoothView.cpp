#include "activities/dressup/PhotoBoothView.h"

#include "app/bursts.h"
#include "app/game_state.h"
#include "app/hit_test.h"
#include "app/layout.h"
#include "app/opacity.h"
#include "app/photo_capture.h"
#include "app/sound.h"
#include "app/timers.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "menus/overlays.h"
#include "menus/setting_penal.h"

namespace {

using V = PhotoBoothView;
using Row = app::SpriteRow<V>;

constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::Bursts},
    {.overlay = menus::Overlay::SettingsPanel},
};

// What a theme brings: its props and their icons, and where the icons sit on each page.
struct Theme {
    int props;
    const char* prop;
    const char* icon;
    eng::Vec2 places[V::kPerPage];
    // Theme 1's props grow from a point; the others already stand at full height and unfold.
    bool unfoldSideways;
};
// clang-format off
constexpr Theme kThemes[V::kThemes + 1] = {
    {},
    {.props = 6, .prop = "thm1_prop_%d.png", .icon = "thm1_icon_%d.png", .places = {{350, 155}, {537, 155}, {709, 166}}, .unfoldSideways = false},
    {.props = 9, .prop = "thm2_prop_%d.png", .icon = "thm2_icon_%d.png", .places = {{380, 157}, {546, 153}, {713, 162}}, .unfoldSideways = true},
    {.props = 9, .prop = "thm3_prop_%d.png", .icon = "thm3_icon_%d.png", .places = {{380, 132}, {546, 132}, {713, 132}}, .unfoldSideways = true},
};

// The girls wait past the right edge and come in one after the other.
struct Girl {
    eng::Vec2 from;
    eng::Vec2 to;
    double wait;
};
constexpr Girl kGirlMoves[V::kGirls + 1] = {
    {},
    {.from = {1260, 251}, .to = {160, 251}, .wait = 0.3},
    {.from = {1548, 309}, .to = {548, 309}, .wait = 0.6},
    {.from = {1832, 368}, .to = {832, 368}, .wait = 0.9},
};
constexpr eng::Vec2 kOverlayAt[V::kGirls + 1] = {{}, {129, 265}, {480, 357}, {856, 391}};

constexpr Row kPanel[] = {
    {.image = "Panel.png", .at = {531, 165}, .z = 2, .parent = &V::panelLayer, .slot = &V::panelSprite},
    {.image = "common_up.png", .at = {849, 163}, .rotation = 90, .z = 2, .parent = &V::panelLayer, .slot = &V::nextArrow},
    {.image = "common_up.png", .at = {222, 163}, .rotation = -90, .z = 2, .opacity = 180, .parent = &V::panelLayer, .slot = &V::prevArrow},
};
// clang-format on

// The panel comes up from below the screen (engine units, unscaled).
constexpr eng::Vec2 kPanelOut{0, -200};
constexpr eng::Vec2 kPanelIn{0, 0};
constexpr eng::Vec2 kPropsAt{512, 384};
constexpr double kPropSeconds = 0.3;

const Theme& themeOf(int theme) {
    return kThemes[theme];
}

}  // namespace

bool PhotoBoothView::init() {
    if (!beginFrame(false)) return false;
    menus::attachOverlays(*this, kOverlays);
    // A theme outside the three (never set by the theme choice) would index past the table: the
    // booth then shows the first.
    theme = (whichtheme >= 1 && whichtheme <= kThemes) ? whichtheme : 1;
    propCount = themeOf(theme).props;

    layOutScene();
    slideGirlsIn();
    layOutPanel();

    endFrame(app::TouchGate::Activity);
    return true;
}

void PhotoBoothView::layOutScene() {
    using namespace eng::act;
    bgSprite =
        app::layOutRow<V>(*this, Row{.image = "pic_bg_%d.png", .number = theme, .at = {512, 384}});
    for (int k = 1; k <= kGirls; ++k)
        app::layOutRow<V>(*this, Row{.image = "pic_char_%d_1.png",
                                     .number = k,
                                     .at = kGirlMoves[k].from,
                                     .slotAt = app::element<&V::girlSprites>});
    for (int k = 1; k <= kGirls; ++k)
        app::layOutRow<V>(*this, Row{.image = "pic_char_%d_2.png",
                                     .number = k,
                                     .at = kOverlayAt[k],
                                     .visible = false,
                                     .slotAt = app::element<&V::girlOverlaySprites>});
    cameraButton =
        app::layOutRow<V>(*this, Row{.image = "pic_icon_%d.png", .number = 5, .at = {71, 219}});
    cameraButton->runAction(repeatForever(
        seq(delay(0.7), scaleTo(0.7, 0.8f * scalefactor), scaleTo(0.7, scalefactor))));

    const Theme& t = themeOf(theme);
    for (int k = 1; k <= propCount; ++k)
        app::layOutRow<V>(*this, Row{.image = t.prop,
                                     .number = k,
                                     .at = kPropsAt,
                                     .scale = 0,
                                     .scaleY = t.unfoldSideways ? 1.0f : 0.0f,
                                     .slotAt = app::element<&V::propSprites>});
}

void PhotoBoothView::slideGirlsIn() {
    using namespace eng::act;
    for (int k = 1; k <= kGirls; ++k)
        girlSprites[static_cast<size_t>(k)]->runAction(
            seq(delay(kGirlMoves[k].wait), easeBackOut(moveTo(0.3, app::scaled(*this, kGirlMoves[k].to)))));
    // Each girl picks up what she holds once she stands in place; the third one's lights up.
    eng::Sprite* third = girlOverlaySprites[3];
    third->runAction(seq(delay(0.9), show(), delay(0.5),
                         callFunc([third] { third->setImage("pic_char_3_3.png"); })));
    for (int k = 1; k <= 2; ++k)
        girlOverlaySprites[static_cast<size_t>(k)]->runAction(seq(delay(1.3), show()));
}

void PhotoBoothView::layOutPanel() {
    using namespace eng::act;
    auto layer = eng::Layer::create();
    layer->setPosition(kPanelOut);
    panelLayer = addChild(std::move(layer));
    panelLayer->runAction(seq(delay(0.5), easeBackOut(moveTo(0.3, kPanelIn))));
    app::layOut<V>(*this, kPanel);

    const Theme& t = themeOf(theme);
    for (int k = 1; k <= propCount; ++k)
        app::layOutRow<V>(*this, Row{.image = t.icon,
                                     .number = k,
                                     .at = t.places[(k - 1) % kPerPage],
                                     .scale = 0.8f,
                                     .z = 2,
                                     .parent = &V::panelLayer,
                                     .slotAt = app::element<&V::propIcons>});
    icons.bind(*this, propIcons, prevArrow, nextArrow, app::armerOf<&V::nextPrevChange>(*this));
    icons.setItemCount(propCount);
    icons.hideLaterPages();
}

// --- touches -----------------------------------------------------------------------------------

void PhotoBoothView::onTouchesBegan(const eng::Touches& touches) {
    if (touches.empty()) return;
    const eng::Vec2 p = firstTouch(touches);
    // The panel's children are tested in the panel's space with the screen point, which is the
    // same once the panel has come up. The tests run in order on the same touch.
    icons.pressArrows(p);

    // Only the prop chosen last can be picked up from the picture again, and only once it has
    // fully unfolded (one still growing, or shrinking away, stays where it is).
    if (selectedProp >= 1) {
        eng::Sprite* prop = propSprites[static_cast<size_t>(selectedProp)];
        if (!isDragging && prop->scaleX() == 1.0f &&
            app::boxHolds(app::Box::InParent, *this, prop, p))
            drag.pick(prop, prop->position());
    }
    // Icons of other pages are at scale 0 and answer nowhere; after the first hit the drag is on
    // and the rest are skipped.
    for (int k = 1; k <= propCount; ++k)
        if (!isDragging &&
            app::boxHolds(app::Box::InParent, *this, propIcons[static_cast<size_t>(k)], p))
            tapPropIcon(k);

    if (app::boxHolds(app::Box::InParent, *this, cameraButton, p)) {
        app::play(app::kCameraSound);
        capturePhotoToSave();
    }
}

void PhotoBoothView::onTouchesMoved(const eng::Touches& touches) {
    if (touches.empty() || !isDragging || selectedProp < 1) return;
    drag.follow(firstTouch(touches));
}

void PhotoBoothView::onTouchesEnded(const eng::Touches& /*touches*/) {
    if (propsOnCount == kPropsToOpenPanel) {
        settingPanel->Setting_btn_effect_Open();
        // Counting starts again from here, so three more props open the buttons again.
        propsOnCount = 0;
    }
    drag.drop();
}

void PhotoBoothView::tapPropIcon(int prop) {
    app::play(app::kClickSound);
    selectedProp = prop;
    // The icon's finger drags the prop straight away, whether it was put on or taken off.
    eng::Sprite* sprite = propSprites[static_cast<size_t>(prop)];
    drag.pick(sprite, sprite->position());
    if (propOnFlags[static_cast<size_t>(prop)])
        takePropOff(prop);
    else
        putPropOn(prop);
}

void PhotoBoothView::putPropOn(int prop) {
    ++propsOnCount;
    propOnFlags[static_cast<size_t>(prop)] = true;
    eng::Sprite* sprite = propSprites[static_cast<size_t>(prop)];
    sprite->runAction(eng::act::easeBackOut(eng::act::scaleTo(kPropSeconds, 1.0f)));
    app::burst(particleLayer, app::Burst::Event, sprite->position(), 0.2);
}

void PhotoBoothView::takePropOff(int prop) {
    --propsOnCount;
    propOnFlags[static_cast<size_t>(prop)] = false;
    propSprites[static_cast<size_t>(prop)]->runAction(
        eng::act::easeBackOut(eng::act::scaleTo(kPropSeconds, 0.0f)));
}

// --- timed steps ---------------------------------------------------------------------------------

void PhotoBoothView::nextPrevChange() {
    icons.refresh();
}

// --- camera ------------------------------------------------------------------------------------

void PhotoBoothView::capturePhotoToSave() {
    // The panel's contents and the camera stay out of the picture; the panel layer itself, the
    // props, the girls and the settings panel are in it.
    std::vector<eng::Node*> controls{panelSprite, nextArrow, prevArrow, cameraButton};
    for (int k = 1; k <= propCount; ++k) controls.push_back(propIcons[static_cast<size_t>(k)]);
    savedImagePath = (eng::Director::get().writableDir() / app::kPhotoFile).string();
    app::capturePhoto(*this, std::move(controls));
}

void PhotoBoothView::SaveImageAndroidJNI(bool flag) {
    app::SaveImageAndroidJNI(flag);
}
