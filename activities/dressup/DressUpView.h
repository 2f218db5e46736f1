#pragma once
// Dress up (activity 6): the dressing screen with the everyday dresses.

#include "activities/dressup/dress_screen.h"
#include "app/screen_of.h"

class DressUpView : public app::ScreenOf<DressUpView, dressup::DressScreen> {
  public:
    DressUpView();
};
