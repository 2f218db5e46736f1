#include "activities/cake/cakeMakerView_3.h"

#include "app/bursts.h"
#include "app/game_state.h"
#include "app/hit_test.h"
#include "app/layout.h"
#include "app/opacity.h"
#include "app/photo_capture.h"
#include "app/sound.h"
#include "app/timers.h"
#include "engine/core/action.h"
#include "menus/overlays.h"

namespace {

using Row = app::SpriteRow<cakeMakerView_3>;
using Category = cakeMakerView_3::Category;

constexpr Category kCategoryTable[cakeMakerView_3::kCategories + 1] = {
    {"none", 0, "", ""},
    {"cake base", 10, "cm_cake_thmb_%d.png", "cm_cake_%d.png"},
    {"cream", 10, "cm_cream_thmb_%d.png", "cm_cream_%d.png"},
    {"decoration", 10, "cm_thmb_%d.png", "cm_decorate_%d.png"},
    {"topper", 8, "cm_top_thmb_%d.png", "cm_top_%d.png"},
    {"candle", 8, "cm_candle_thmb_%d.png", "cm_candle_%d.png"},
};

constexpr menus::OverlayRow kOverlays[] = {
    {.overlay = menus::Overlay::Bursts},
    {.overlay = menus::Overlay::SettingsPanel},
};

// The cake base (its first image follows the flavour) comes after the camera; the other layers
// wait hidden with their first item until the child picks one.
// clang-format off
constexpr Row kBeforeCake[] = {
    {.image = "CM_bg.png", .at = {512, 384}},
    {.image = "pic_icon_5.png", .at = {904, 730}, .scale = 0.7f, .slot = &cakeMakerView_3::cameraButton},
};
constexpr eng::Vec2 kCakeAt{517, 348};
constexpr Row kAfterCake[] = {
    {.image = "cm_cream_1.png", .at = {520, 375}, .visible = false, .slot = &cakeMakerView_3::creamSprite},
    {.image = "cm_decorate_1.png", .at = {519, 362}, .visible = false, .slot = &cakeMakerView_3::decorateSprite},
    {.image = "cm_top_1.png", .at = {519, 462}, .visible = false, .slot = &cakeMakerView_3::topSprite},
    {.image = "cm_candle_1.png", .at = {531, 479}, .visible = false, .slot = &cakeMakerView_3::candleSprite},
};
// clang-format on

// Both panels move in unscaled engine units.
constexpr eng::Vec2 kCategoryPanelOut{-130, 30};
constexpr eng::Vec2 kCategoryPanelIn{0, 30};
constexpr eng::Vec2 kItemPanelOut{200, 0};
constexpr eng::Vec2 kItemPanelIn{0, 0};

// Category buttons 1 to 5, each showing one item of its kind.
// clang-format off
constexpr Row kCategoryRows[] = {
    {.image = "common_panel.png", .at = {65, 394}, .parent = &cakeMakerView_3::categoryPanel},
    {.image = "cm_cake_thmb_1.png", .number = 1, .at = {67, 590}, .parent = &cakeMakerView_3::categoryPanel, .slotAt = app::element<&cakeMakerView_3::categoryButton>},
    {.image = "cm_cream_thmb_1.png", .number = 2, .at = {67, 490}, .parent = &cakeMakerView_3::categoryPanel, .slotAt = app::element<&cakeMakerView_3::categoryButton>},
    {.image = "cm_thmb_1.png", .number = 3, .at = {68, 390}, .parent = &cakeMakerView_3::categoryPanel, .slotAt = app::element<&cakeMakerView_3::categoryButton>},
    {.image = "cm_top_thmb_8.png", .number = 4, .at = {65, 300}, .parent = &cakeMakerView_3::categoryPanel, .slotAt = app::element<&cakeMakerView_3::categoryButton>},
    {.image = "cm_candle_thmb_1.png", .number = 5, .at = {77, 200}, .parent = &cakeMakerView_3::categoryPanel, .slotAt = app::element<&cakeMakerView_3::categoryButton>},
};
constexpr Row kItemPanelRows[] = {
    {.image = "common_panel.png", .at = {935, 394}, .parent = &cakeMakerView_3::itemPanel},
    {.image = "common_up.png", .at = {933, 664}, .opacity = int(app::Opacity::Disabled), .parent = &cakeMakerView_3::itemPanel, .slot = &cakeMakerView_3::upButton},
    {.image = "common_down.png", .at = {934, 136}, .opacity = int(app::Opacity::Disabled), .parent = &cakeMakerView_3::itemPanel, .slot = &cakeMakerView_3::downButton},
};
// clang-format on
// Four slots, top to bottom; thumbnail k sits in slot (k - 1) mod 4.
constexpr eng::Vec2 kThumbSlots[cakeMakerView_3::kPerPage] = {
    {937, 577}, {939, 462}, {938, 349}, {939, 234}};

constexpr double kTapDelay = 0.5;

}  // namespace

const cakeMakerView_3::Category& cakeMakerView_3::category(int n) {
    return kCategoryTable[(n >= 1 && n <= kCategories) ? n : 0];
}

int cakeMakerView_3::pageCount(int n) {
    return (category(n).items + kPerPage - 1) / kPerPage;
}

bool cakeMakerView_3::init() {
    if (!beginFrame(false)) return false;
    menus::attachOverlays(*this, kOverlays);

    app::layOut<cakeMakerView_3>(*this, kBeforeCake);
    app::layOutRow<cakeMakerView_3>(*this, {.image = "cm_cake_%d.png",
                                            .number = WhichFlavour,
                                            .at = kCakeAt,
                                            .slot = &cakeMakerView_3::cakeSprite});
    app::layOut<cakeMakerView_3>(*this, kAfterCake);

    layOutCategoryPanel();
    layOutItemPanel();
    endFrame(app::TouchGate::Activity);
    return true;
}

void cakeMakerView_3::layOutCategoryPanel() {
    categoryPanel = addChild(eng::Layer::create());
    categoryPanel->setPosition(kCategoryPanelOut);
    categoryPanel->runAction(eng::act::easeBackOut(eng::act::moveTo(0.3, kCategoryPanelIn)));
    app::layOut<cakeMakerView_3>(*this, kCategoryRows);
}

void cakeMakerView_3::layOutItemPanel() {
    itemPanel = addChild(eng::Layer::create());
    itemPanel->setPosition(kItemPanelOut);
    app::layOut<cakeMakerView_3>(*this, kItemPanelRows);
    for (int k = 1; k <= kThumbnails; ++k) {
        app::layOutRow<cakeMakerView_3>(*this,
                                        {.image = category(1).thumbnail,
                                         .number = k,
                                         .at = kThumbSlots[(k - 1) % kPerPage],
                                         .parent = &cakeMakerView_3::itemPanel,
                                         .slotAt = app::element<&cakeMakerView_3::thumbnail>});
    }
    panel.bind(*this, thumbnail, upButton, downButton,
               app::armerOf<&cakeMakerView_3::nextPrevChange>(*this));
    panel.hideLaterPages();
}

// --- touches -----------------------------------------------------------------------------------

void cakeMakerView_3::onTouchesBegan(const eng::Touches& touches) {
    const eng::Vec2 p = firstTouch(touches);
    // Every box is taken in its parent's space and compared with the screen point; the tests do
    // not stop one another.
    if (app::parentBoxHolds(cameraButton, p)) {
        app::play(app::kCameraSound);
        capturePhotoToSave();
    }
    for (int n = 1; n <= kCategories; ++n) {
        if (app::parentBoxHolds(categoryButton[n], p)) chooseCategory(n);
    }
    for (int k = 1; k <= kThumbnails; ++k) {
        if (app::parentBoxHolds(thumbnail[k], p)) tapThumbnail(k);
    }
    panel.pressArrows(p);
}

void cakeMakerView_3::onTouchesEnded(const eng::Touches& /*touches*/) {
    // The child can go on once every kind has been tried; asked again on every lift.
    if (allCategoriesUsed()) settingPanel->Setting_btn_effect_Open();
}

bool cakeMakerView_3::allCategoriesUsed() const {
    for (int n = 1; n <= kCategories; ++n)
        if (!categoryUsed[n]) return false;
    return true;
}

void cakeMakerView_3::chooseCategory(int n) {
    app::play(app::kClickSound);
    itemPanel->runAction(eng::act::easeBackOut(eng::act::moveTo(0.3, kItemPanelIn)));
    categoryNo = n;
    pageNo = 0;
    categoryButton[n]->runAction(app::pressBounce());
    app::armOnce<&cakeMakerView_3::nextPrevChange>(*this, kTapDelay);
}

void cakeMakerView_3::tapThumbnail(int k) {
    app::play(app::kClickSound);
    itemNo = k;
    categoryUsed[categoryNo] = true;
    thumbnail[k]->runAction(app::pressBounce());
    app::armOnce<&cakeMakerView_3::iconClick>(*this, kTapDelay);
}

// --- timed steps ---------------------------------------------------------------------------------

void cakeMakerView_3::nextPrevChange() {
    if (categoryNo == 0) return;
    const Category& kind = category(categoryNo);
    for (int k = 1; k <= kind.items; ++k) thumbnail[k]->setImage(app::numbered(kind.thumbnail, k));
    // The panel clamps the page: an arrow still lit from the previous kind can be tapped in the
    // half second after a category press and step past this kind's pages; the nearest real page
    // shows, not an empty panel with both arrows lit. It also stops a thumbnail's press bounce,
    // which would bring it back to full size on the new page.
    panel.setItemCount(kind.items);
    panel.refresh();
}

eng::Sprite* cakeMakerView_3::cakeSpriteOf(int n) const {
    switch (n) {
        case 1:
            return cakeSprite;
        case 2:
            return creamSprite;
        case 3:
            return decorateSprite;
        case 4:
            return topSprite;
        case 5:
            return candleSprite;
        default:
            return nullptr;
    }
}

void cakeMakerView_3::iconClick() {
    app::play(app::kSuccessSound);
    eng::Sprite* target = cakeSpriteOf(categoryNo);
    if (target == nullptr) return;
    // A thumbnail 9 or 10 of a ten-item kind tapped just before switching to the topper or the
    // candle (eight items each) would ask for an image that does not exist and blank that layer:
    // the cake keeps what it had instead.
    if (itemNo < 1 || itemNo > category(categoryNo).items) return;
    target->setImage(app::numbered(category(categoryNo).onCake, itemNo));
    target->setVisible(true);
    app::burst(particleLayer, app::Burst::Event, target->position(), 0.2);
}

// --- camera ------------------------------------------------------------------------------------

void cakeMakerView_3::capturePhotoToSave() {
    // The picture shows the cake, not the controls around it.
    app::capturePhoto(*this, {cameraButton, categoryPanel, itemPanel, settingPanel});
}

void cakeMakerView_3::SaveImageAndroidJNI(bool flag) {
    app::SaveImageAndroidJNI(flag);
}
