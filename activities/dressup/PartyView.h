#pragma once
// Party dress (activity 9): the dressing screen with the party dresses, its own remembered
// choices, and a quicker page change.

#include "activities/dressup/dress_screen.h"
#include "app/screen_of.h"

class PartyView : public app::ScreenOf<PartyView, dressup::DressScreen> {
  public:
    PartyView();
};
