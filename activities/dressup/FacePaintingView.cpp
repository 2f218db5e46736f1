#include "activities/dressup/FacePaintingView.h"

#include "app/bursts.h"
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

using V = FacePaintingView;
using Row = app::SpriteRow<V>;

constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::SettingsPanel},
    {.overlay = menus::Overlay::Bursts},
};

// A category's design icons in the panel and the decorations they put on the girl.
struct Category {
    const char* icon;
    const char* paint;
};
constexpr Category kCategoryImages[V::kCategories + 1] = {
    {"", ""},
    {"FP_icon_1_%d.png", "FP_obj_1_%d.png"},
    {"FP_icon_2_%d.png", "FP_obj_2_%d.png"},
    {"FP_icon_3_%d.png", "FP_obj_3_%d.png"},
    {"FP_icon_4_%d.png", "FP_obj_4_%d.png"},
    {"FP_icon_5_%d.png", "FP_obj_5_%d.png"},
};

// clang-format off
constexpr Row kGirl[] = {
    {.image = "FP_bg.png", .at = {512, 384}},
    {.image = "pic_icon_5.png", .at = {904, 730}, .scale = 0.7f, .slot = &V::cameraButton},
    {.image = "FP_char_%d.png", .number = 1, .at = {675, 327}},
    {.image = "FP_char_%d.png", .number = 2, .at = {676, 459}, .z = 3},
    {.image = "FP_char_%d.png", .number = 3, .at = {685, 461}, .z = 3, .slot = &V::blinkSprite},
    {.image = "FP_char_%d.png", .number = 4, .at = {641, 123}, .z = 4},
};

// The girl starts painted with one design of each category, added in this order.
struct PaintRow {
    int category;
    int design;
    eng::Vec2 at;
    int z = 0;
};
constexpr PaintRow kPaintAtStart[] = {
    {.category = 3, .design = 8, .at = {682, 96}},
    {.category = 2, .design = 1, .at = {667, 175}},
    {.category = 4, .design = 3, .at = {683, 315}},
    {.category = 5, .design = 2, .at = {638, 656}, .z = 4},
    {.category = 1, .design = 8, .at = {645, 428}, .z = 2},
};

// The category icons wait off the left edge and come in one after the other.
constexpr float kCategoryInX = 79;
constexpr Row kCategoryIcons[] = {
    {.image = "FP_icon_%d.png", .number = 1, .at = {-79, 629}, .scale = 0.8f, .slotAt = app::element<&V::categoryIcons>},
    {.image = "FP_icon_%d.png", .number = 2, .at = {-79, 532}, .scale = 0.8f, .slotAt = app::element<&V::categoryIcons>},
    {.image = "FP_icon_%d.png", .number = 3, .at = {-77, 435}, .scale = 0.8f, .slotAt = app::element<&V::categoryIcons>},
    {.image = "FP_icon_%d.png", .number = 4, .at = {-79, 338}, .scale = 0.8f, .slotAt = app::element<&V::categoryIcons>},
    {.image = "FP_icon_%d.png", .number = 5, .at = {-79, 241}, .scale = 0.8f, .slotAt = app::element<&V::categoryIcons>},
};

// The panel waits off-screen, unscaled engine units, until the first category tap.
constexpr eng::Vec2 kPanelOut{-350, 0};
constexpr eng::Vec2 kPanelIn{0, 0};
constexpr Row kItemPanel[] = {
    {.image = "FP_panel.png", .at = {200, 384}, .parent = &V::itemPanel},
    {.image = "CV_up.png", .at = {203, 691}, .opacity = 180, .parent = &V::itemPanel, .slot = &V::upArrow},
    {.image = "CV_down.png", .at = {203, 119}, .parent = &V::itemPanel, .slot = &V::downArrow},
};
// Three places, top to bottom: design j sits in place (j - 1) mod 3.
constexpr eng::Vec2 kDesignPlaces[V::kPerPage] = {{205, 580}, {208, 411}, {210, 237}};
// clang-format on

}  // namespace

bool FacePaintingView::init() {
    if (!beginFrame(false)) return false;
    menus::attachOverlays(*this, kOverlays);

    app::layOut<V>(*this, kGirl);
    // A blink: the eyes close for a moment every few seconds, at a pace drawn once.
    const int open = eng::random(1, 2);
    using namespace eng::act;
    blinkSprite->runAction(repeatForever(seq(delay(0.5), hide(), delay(open), show())));
    layOutPaint();

    auto panel = eng::Layer::create();
    panel->setPosition(kPanelOut);
    itemPanel = addChild(std::move(panel));
    app::layOut<V>(*this, kCategoryIcons);
    slideCategoriesIn();
    layOutItemPanel();

    endFrame(app::TouchGate::Activity);
    return true;
}

void FacePaintingView::layOutPaint() {
    for (const PaintRow& paint : kPaintAtStart) {
        paintSprites[static_cast<size_t>(paint.category)] =
            app::layOutRow<V>(*this, Row{.image = kCategoryImages[paint.category].paint,
                                         .number = paint.design,
                                         .at = paint.at,
                                         .z = paint.z});
    }
}

void FacePaintingView::slideCategoriesIn() {
    using namespace eng::act;
    for (int i = 1; i <= kCategories; ++i) {
        eng::Sprite* icon = categoryIcons[static_cast<size_t>(i)];
        const eng::Vec2 in{kCategoryInX * scalefactorx, icon->position().y};
        icon->runAction(seq(delay(0.3 * i), easeBackOut(moveTo(0.5, in))));
    }
}

void FacePaintingView::layOutItemPanel() {
    app::layOut<V>(*this, kItemPanel);
    for (int j = 1; j <= kDesigns; ++j) {
        app::layOutRow<V>(*this, Row{.image = kCategoryImages[1].icon,
                                     .number = j,
                                     .at = kDesignPlaces[(j - 1) % kPerPage],
                                     .parent = &V::itemPanel,
                                     .slotAt = app::element<&V::itemIcons>});
    }
    designs.bind(*this, itemIcons, upArrow, downArrow, app::armerOf<&V::nextPrevChange>(*this));
    designs.hideLaterPages();
}

// --- touches -----------------------------------------------------------------------------------

void FacePaintingView::onTouchesBegan(const eng::Touches& touches) {
    if (touches.empty()) return;
    const eng::Vec2 p = firstTouch(touches);
    // Every test runs on the same touch; none stops the others.
    if (app::boxHolds(app::Box::InParent, *this, cameraButton, p)) {
        app::play(app::kCameraSound);
        capturePhotoToSave();
    }
    for (int i = 1; i <= kCategories; ++i) {
        eng::Sprite* icon = categoryIcons[static_cast<size_t>(i)];
        if (app::isActive(icon) && app::boxHolds(app::Box::InParent, *this, icon, p))
            chooseCategory(i);
    }
    // The designs are where the panel shows them; a design at scale 0 (another page) answers
    // nowhere.
    for (int j = 1; j <= kDesigns && selectedCategory >= 1; ++j) {
        eng::Sprite* icon = itemIcons[static_cast<size_t>(j)];
        if (app::isActive(icon) && app::boxHolds(app::Box::Drawn, *this, icon, p)) applyDesign(j);
    }
    // The arrows' boxes are taken in the panel's space and compared with the screen point, which
    // is the same once the panel has come in.
    designs.pressArrows(p);
}

void FacePaintingView::onTouchesEnded(const eng::Touches& /*touches*/) {
    // Asked again on every lift: closing the panel lasts only until the finger comes up.
    if (allCategoriesUsed()) settingPanel->Setting_btn_effect_Open();
}

bool FacePaintingView::allCategoriesUsed() const {
    for (int i = 1; i <= kCategories; ++i)
        if (!categoryUsed[static_cast<size_t>(i)]) return false;
    return true;
}

void FacePaintingView::chooseCategory(int category) {
    app::play(app::kClickSound);
    pageNo = 0;
    categoryIcons[static_cast<size_t>(category)]->runAction(app::pressBounce(0.7f, 0.8f));
    selectedCategory = category;
    app::armOnce<&V::nextPrevChange>(*this, 0.5);
    if (itemPanel->position().x != kPanelIn.x)
        itemPanel->runAction(eng::act::moveTo(0.5, kPanelIn));
}

void FacePaintingView::applyDesign(int design) {
    app::play(app::kSuccessSound);
    itemIcons[static_cast<size_t>(design)]->runAction(app::pressBounce());
    const int c = selectedCategory;
    categoryUsed[static_cast<size_t>(c)] = true;
    eng::Sprite* paint = paintSprites[static_cast<size_t>(c)];
    paint->setImage(app::numbered(kCategoryImages[c].paint, design));
    app::burst(particleLayer, app::Burst::Event, paint->position(), 0.2);
}

// --- timed steps ---------------------------------------------------------------------------------

void FacePaintingView::nextPrevChange() {
    // An arrow can answer before the first category (the panel is still off-screen): there is
    // no category to show yet, and the first category's own refresh follows.
    if (selectedCategory < 1) return;
    for (int j = 1; j <= kDesigns; ++j)
        itemIcons[static_cast<size_t>(j)]->setImage(
            app::numbered(kCategoryImages[selectedCategory].icon, j));
    designs.refresh();
}

// --- camera ------------------------------------------------------------------------------------

void FacePaintingView::capturePhotoToSave() {
    // The picture shows the painted girl, not the controls around her.
    std::vector<eng::Node*> controls{cameraButton, itemPanel};
    for (int i = 1; i <= kCategories; ++i)
        controls.push_back(categoryIcons[static_cast<size_t>(i)]);
    controls.push_back(settingPanel);
    savedImagePath = (eng::Director::get().writableDir() / app::kPhotoFile).string();
    app::capturePhoto(*this, std::move(controls));
}

void FacePaintingView::SaveImageAndroidJNI(bool flag) {
    app::SaveImageAndroidJNI(flag);
}
