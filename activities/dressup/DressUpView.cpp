/*
 * Supplies one dressing screen with its data and leaves the behaviour to the base class: a
 * constant table holds image patterns, positions and the order of touch tests, and the constructor
 * hands it over. Each character's dress number is given by address, so the number can change while
 * the table stays constant.
 */
#include "activities/dressup/DressUpView.h"

#include "app/game_state.h"

namespace {

using dressup::TapTest;

// clang-format off
constexpr dressup::DressLook kDressUpLook{
    .prevAt = {716, 729},
    .pageDelay = 0.5,
    .tapOrder = {TapTest::Camera, TapTest::EveryIcon, TapTest::ArrowOrCharacterButton},
    .thirdGirlOpensPanel = dressup::ThirdGirlOpensPanel::EveryDress,
    .characters = {{
        {.dressImage = "DV_CH1_dress_%d.png", .dressNo = &DV_ch1_No, .dressAt = {630, 351}, .iconImage = "DV_CH1_icon_%d.png",
         .iconAt = {{{935, 574}, {935, 407}, {935, 251}, {938, 539}, {933, 407}, {936, 254}, {930, 580}, {932, 411}, {929, 240}, {933, 572}}}},
        {.dressImage = "DV_CH2_dress_%d.png", .dressNo = &DV_ch2_No, .dressAt = {608, 366}, .iconImage = "DV_CH2_icon_%d.png",
         .iconAt = {{{933, 529}, {935, 384}, {937, 258}, {933, 549}, {935, 394}, {937, 238}, {933, 529}, {935, 394}, {937, 248}, {933, 529}}}},
        {.dressImage = "DV_CH3_dress_%d.png", .dressNo = &DV_ch3_No, .dressAt = {641, 368}, .iconImage = "DV_CH3_icon_%d.png",
         .iconAt = {{{937, 544}, {935, 390}, {935, 226}, {937, 544}, {935, 390}, {935, 226}, {937, 544}, {935, 390}, {935, 226}, {937, 544}}}},
    }},
    .freshScene = &DressUpView::scene,
};
// clang-format on

}  // namespace

// The table has static storage and is built at compile time, so it is ready before this
// constructor runs and outlives the view, even if the base keeps a reference.
DressUpView::DressUpView() : ScreenOf(kDressUpLook) {}
