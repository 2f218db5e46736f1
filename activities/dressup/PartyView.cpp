/*
 * Supplies the value table that turns the shared dressing screen into the party one; layout,
 * touches and timing all run in the base class. Next and previous build a new scene through
 * freshScene, so a girl's chosen dress carries over only through the variable her dressNo points
 * to.
 */
#include "activities/dressup/PartyView.h"

#include "app/game_state.h"

namespace {

using dressup::TapTest;

// clang-format off
constexpr dressup::DressLook kPartyLook{
    .prevAt = {716, 727},
    .pageDelay = 0.2,
    .tapOrder = {TapTest::Camera, TapTest::Arrow, TapTest::FirstIcon, TapTest::CharacterButton},
    .thirdGirlOpensPanel = dressup::ThirdGirlOpensPanel::FirstDress,
    .characters = {{
        {.dressImage = "PV_CH1_dress_%d.png", .dressNo = &PV_ch1_No, .dressAt = {611, 464}, .iconImage = "PV_CH1_icon_%d.png",
         .iconAt = {{{933, 549}, {935, 394}, {937, 248}, {933, 549}, {935, 394}, {937, 248}, {933, 549}, {935, 394}, {937, 248}, {933, 549}}}},
        {.dressImage = "PV_CH2_dress_%d.png", .dressNo = &PV_ch2_No, .dressAt = {602, 441}, .iconImage = "PV_CH2_icon_%d.png",
         .iconAt = {{{933, 529}, {935, 394}, {937, 258}, {933, 529}, {935, 374}, {937, 218}, {933, 529}, {935, 354}, {937, 218}, {933, 529}}}},
        {.dressImage = "PV_CH3_dress_%d.png", .dressNo = &PV_ch3_No, .dressAt = {634, 319}, .iconImage = "PV_CH3_icon_%d.png",
         .iconAt = {{{937, 534}, {935, 370}, {935, 216}, {937, 534}, {935, 370}, {935, 246}, {937, 534}, {935, 370}, {935, 216}, {937, 534}}}},
    }},
    .freshScene = &PartyView::scene,
};
// clang-format on

}  // namespace

// The base constructor already takes pageDelay (0.2 s) for its icon panel, while init and the
// touch handlers read the rest later. The constant table exists before and outlasts every screen.
PartyView::PartyView() : ScreenOf(kPartyLook) {}
