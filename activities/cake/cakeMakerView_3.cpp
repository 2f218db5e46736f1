#include "activities/cake/cakeMakerView_3.h"

#include <algorithm>

#include "activities/cake/cake_layout.h"
#include "app/game_state.h"
#include "app/particle_layer.h"
#include "app/photo_capture.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "menus/setting_penal.h"

namespace {

using Row = cake::SpriteRow<cakeMakerView_3>;
using Category = cakeMakerView_3::Category;

constexpr Category kCategoryTable[cakeMakerView_3::kCategories + 1] = {
    {"none", 0, "", ""},
    {"cake base", 10, "cm_cake_thmb_%d.png", "cm_cake_%d.png"},
    {"cream", 10, "cm_cream_thmb_%d.png", "cm_cream_%d.png"},
    {"decoration", 10, "cm_thmb_%d.png", "cm_decorate_%d.png"},
    {"topper", 8, "cm_top_thmb_%d.png", "cm_top_%d.png"},
    {"candle", 8, "cm_candle_thmb_%d.png", "cm_candle_%d.png"},
};

// The cake base (its first image follows the flavour) is added by hand after the camera.
constexpr Row kBeforeCake[] = {
    {"CM_bg.png", {512, 384}},
    {"pic_icon_5.png", {904, 730}, 0.7f, 0, true, &cakeMakerView_3::cameraButton},
};
constexpr eng::Vec2 kCakeAt{517, 348};
// The other layers wait hidden with their first item until the child picks one.
constexpr Row kAfterCake[] = {
    {"cm_cream_1.png", {520, 375}, 1, 0, false, &cakeMakerView_3::creamSprite},
    {"cm_decorate_1.png", {519, 362}, 1, 0, false, &cakeMakerView_3::decorateSprite},
    {"cm_top_1.png", {519, 462}, 1, 0, false, &cakeMakerView_3::topSprite},
    {"cm_candle_1.png", {531, 479}, 1, 0, false, &cakeMakerView_3::candleSprite},
};

// Both panels move in unscaled engine units.
constexpr eng::Vec2 kCategoryPanelOut{-130, 30};
constexpr eng::Vec2 kCategoryPanelIn{0, 30};
constexpr eng::Vec2 kItemPanelOut{200, 0};
constexpr eng::Vec2 kItemPanelIn{0, 0};

struct ButtonRow {
    const char* image;
    eng::Vec2 position;
};
// Category buttons 1 to 5, each showing one item of its kind.
constexpr ButtonRow kCategoryButtons[cakeMakerView_3::kCategories] = {
    {"cm_cake_thmb_1.png", {67, 590}},   {"cm_cream_thmb_1.png", {67, 490}},
    {"cm_thmb_1.png", {68, 390}},        {"cm_top_thmb_8.png", {65, 300}},
    {"cm_candle_thmb_1.png", {77, 200}},
};
constexpr eng::Vec2 kCategoryBackAt{65, 394};

constexpr Row kItemPanelRows[] = {
    {"common_panel.png", {935, 394}},
    {"common_up.png", {933, 664}, 1, 0, true, &cakeMakerView_3::upButton},
    {"common_down.png", {934, 136}, 1, 0, true, &cakeMakerView_3::downButton},
};
// Four slots, top to bottom; thumbnail k sits in slot (k - 1) mod 4.
constexpr eng::Vec2 kThumbSlots[cakeMakerView_3::kPerPage] = {
    {937, 577}, {939, 462}, {938, 349}, {939, 234}};

int pageOfThumbnail(int k) {
    return (k - 1) / cakeMakerView_3::kPerPage;
}

void play(const char* file) {
    eng::Director::get().audio().playEffect(file);
}

}  // namespace

const cakeMakerView_3::Category& cakeMakerView_3::category(int n) {
    return kCategoryTable[(n >= 1 && n <= kCategories) ? n : 0];
}

int cakeMakerView_3::pageCount(int n) {
    return (category(n).items + kPerPage - 1) / kPerPage;
}

bool cakeMakerView_3::init() {
    if (!beginFrame(false)) return false;
    particleLayer = addChild(Particle::create(), 10);
    settingPanel = addChild(setting_penal::create(), 10);

    cake::layOut<cakeMakerView_3>(*this, *this, kBeforeCake, scalefactorx, scalefactory);
    cakeSprite = addChild(eng::Sprite::create(app::numbered("cm_cake_%d.png", WhichFlavour)));
    cakeSprite->setPosition(cake::scaled(*this, kCakeAt));
    cakeSprite->setScale(scalefactorx, scalefactory);
    cake::layOut<cakeMakerView_3>(*this, *this, kAfterCake, scalefactorx, scalefactory);

    layOutCategoryPanel();
    layOutItemPanel();
    endFrame(app::TouchGate::Activity);
    return true;
}

void cakeMakerView_3::layOutCategoryPanel() {
    auto panel = eng::Layer::create();
    panel->setPosition(kCategoryPanelOut);
    categoryPanel = addChild(std::move(panel));
    categoryPanel->runAction(eng::act::easeBackOut(eng::act::moveTo(0.3, kCategoryPanelIn)));

    auto* back = categoryPanel->addChild(eng::Sprite::create("common_panel.png"));
    back->setPosition(cake::scaled(*this, kCategoryBackAt));
    back->setScale(scalefactorx, scalefactory);
    for (int n = 1; n <= kCategories; ++n) {
        const ButtonRow& row = kCategoryButtons[n - 1];
        auto* button = categoryPanel->addChild(eng::Sprite::create(row.image));
        button->setPosition(cake::scaled(*this, row.position));
        button->setScale(scalefactorx, scalefactory);
        categoryButton[n] = button;
    }
}

void cakeMakerView_3::layOutItemPanel() {
    auto panel = eng::Layer::create();
    panel->setPosition(kItemPanelOut);
    itemPanel = addChild(std::move(panel));
    cake::layOut<cakeMakerView_3>(*this, *itemPanel, kItemPanelRows, scalefactorx, scalefactory);
    upButton->setOpacity(kDisabled);
    downButton->setOpacity(kDisabled);
    for (int k = 1; k <= kThumbnails; ++k) {
        auto* thumb =
            itemPanel->addChild(eng::Sprite::create(app::numbered(category(1).thumbnail, k)));
        thumb->setPosition(cake::scaled(*this, kThumbSlots[(k - 1) % kPerPage]));
        if (pageOfThumbnail(k) == 0)
            thumb->setScale(scalefactorx, scalefactory);
        else
            thumb->setScale(0);
        thumbnail[k] = thumb;
    }
}

// --- touches -----------------------------------------------------------------------------------

void cakeMakerView_3::onTouchesBegan(const eng::Touches& touches) {
    if (touches.empty()) return;
    const eng::Vec2 p = firstTouch(touches);
    // Every box is taken in its parent's space and compared with the screen point; the tests do
    // not stop one another.
    if (cameraButton->boundingBox().containsPoint(p)) {
        play("btn_camera.mp3");
        capturePhotoToSave();
    }
    for (int n = 1; n <= kCategories; ++n) {
        if (categoryButton[n]->boundingBox().containsPoint(p)) chooseCategory(n);
    }
    for (int k = 1; k <= kThumbnails; ++k) {
        if (thumbnail[k]->boundingBox().containsPoint(p)) tapThumbnail(k);
    }
    if (upButton->boundingBox().containsPoint(p) && upButton->opacity() == kActive)
        pressArrow(upButton, -1);
    else if (downButton->boundingBox().containsPoint(p) && downButton->opacity() == kActive)
        pressArrow(downButton, +1);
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
    play("btnClick.mp3");
    itemPanel->runAction(eng::act::easeBackOut(eng::act::moveTo(0.3, kItemPanelIn)));
    categoryNo = n;
    pageNo = 0;
    categoryButton[n]->runAction(app::pressBounce());
    scheduleOnce("nextPrevChange", 0.5, [this] { nextPrevChange(); });
}

void cakeMakerView_3::tapThumbnail(int k) {
    play("btnClick.mp3");
    itemNo = k;
    categoryUsed[categoryNo] = true;
    thumbnail[k]->runAction(app::pressBounce());
    scheduleOnce("iconClick", 0.5, [this] { iconClick(); });
}

void cakeMakerView_3::pressArrow(eng::Sprite* arrow, int pageStep) {
    play("btnClick.mp3");
    // Pressed: ignores taps until nextPrevChange resets it.
    arrow->setOpacity(kPressed);
    pageNo += pageStep;
    arrow->runAction(app::pressBounce());
    scheduleOnce("nextPrevChange", 0.5, [this] { nextPrevChange(); });
}

// --- timed steps ---------------------------------------------------------------------------------

void cakeMakerView_3::nextPrevChange() {
    if (categoryNo == 0) return;
    const Category& kind = category(categoryNo);
    const int lastPage = pageCount(categoryNo) - 1;
    // An arrow still lit from the previous kind can be tapped in the half second after a
    // category press and step past this kind's pages; show its nearest real page, not an empty
    // panel with both arrows lit.
    pageNo = std::clamp(pageNo, 0, lastPage);
    for (int k = 1; k <= kThumbnails; ++k) {
        // A thumbnail tapped just before (or during the half second after) a page change is
        // still in its press bounce, which would bring it back to full size on the new page:
        // stop it, so the page shows its own thumbnails only.
        thumbnail[k]->stopAllActions();
        thumbnail[k]->setScale(0);
    }
    for (int k = 1; k <= kind.items; ++k) thumbnail[k]->setImage(app::numbered(kind.thumbnail, k));
    for (int k = 1; k <= kind.items; ++k) {
        if (pageOfThumbnail(k) == pageNo)
            thumbnail[k]->runAction(eng::act::easeBackOut(eng::act::scaleTo(0.3, 1.0f)));
    }
    upButton->setOpacity(pageNo == 0 ? kDisabled : kActive);
    downButton->setOpacity(pageNo == lastPage ? kDisabled : kActive);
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
    play("success_particle_4.mp3");
    eng::Sprite* target = cakeSpriteOf(categoryNo);
    if (target == nullptr) return;
    // A thumbnail 9 or 10 of a ten-item kind tapped just before switching to the topper or the
    // candle (eight items each) would ask for an image that does not exist and blank that layer:
    // the cake keeps what it had instead.
    if (itemNo < 1 || itemNo > category(categoryNo).items) return;
    target->setImage(app::numbered(category(categoryNo).onCake, itemNo));
    target->setVisible(true);
    particleLayer->showParticle(target->position(), false, 0.2);
}

// --- camera ------------------------------------------------------------------------------------

void cakeMakerView_3::capturePhotoToSave() {
    // The picture shows the cake, not the controls around it.
    app::capturePhoto(*this, {cameraButton, categoryPanel, itemPanel, settingPanel});
}

void cakeMakerView_3::SaveImageAndroidJNI(bool flag) {
    app::SaveImageAndroidJNI(flag);
}
