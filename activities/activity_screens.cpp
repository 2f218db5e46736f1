#include "activities/activity_screens.h"

#include "activities/cake/CakeMakerView.h"
#include "activities/cake/cakeMakerView_2.h"
#include "activities/cake/cakeMakerView_3.h"
#include "activities/snacks/EatingView.h"
#include "activities/snacks/WatchMovieView.h"
#include "activities/snacks/popCornView.h"
#include "app/screen.h"

namespace {

struct ScreenRow {
    const char* screenClass;
    app::ScreenRegistry::Factory factory;
};

}  // namespace

void registerActivityScreens(app::ScreenRegistry& registry) {
    const ScreenRow rows[] = {
        {"CakeMakerView", app::makeScene<CakeMakerView>},
        {"cakeMakerView_2", app::makeScene<cakeMakerView_2>},
        {"cakeMakerView_3", app::makeScene<cakeMakerView_3>},
        {"popCornView", app::makeScene<popCornView>},
        {"EatingView", app::makeScene<EatingView>},
        {"WatchMovieView", app::makeScene<WatchMovieView>},
    };
    for (const ScreenRow& row : rows) registry.add(row.screenClass, row.factory);
}
