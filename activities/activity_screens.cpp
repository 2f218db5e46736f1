/*
 * Hands the screen classes of the cake, pizza, snack, dress-up and care activities to the registry
 * in one template call. The classes are template arguments, so the list is fixed at compile time
 * and their headers have to be included here.
 */
#include "activities/activity_screens.h"

#include "activities/cake/CakeMakerView.h"
#include "activities/cake/cakeMakerView_2.h"
#include "activities/cake/cakeMakerView_3.h"
#include "activities/care/CleaningView.h"
#include "activities/care/DentiestView.h"
#include "activities/dressup/DressUpView.h"
#include "activities/dressup/FacePaintingView.h"
#include "activities/dressup/PartyView.h"
#include "activities/dressup/PhotoBoothView.h"
#include "activities/dressup/PhotoChooseView.h"
#include "activities/pizza/CutView.h"
#include "activities/pizza/PizzaView.h"
#include "activities/snacks/EatingView.h"
#include "activities/snacks/WatchMovieView.h"
#include "activities/snacks/popCornView.h"
#include "app/screen_of.h"

// Fills the caller's registry in place. Renaming a class also changes the name it is registered
// under, so code that asks for it by name must follow.
void registerActivityScreens(app::ScreenRegistry& registry) {
    // One screen class a line, each registered under its own class name.
    // clang-format off
    app::registerScreens<
        CakeMakerView,
        cakeMakerView_2,
        cakeMakerView_3,
        CutView,
        PizzaView,
        popCornView,
        EatingView,
        WatchMovieView,
        DressUpView,
        PartyView,
        FacePaintingView,
        PhotoChooseView,
        PhotoBoothView,
        CleaningView,
        DentiestView
    >(registry);
    // clang-format on
}
