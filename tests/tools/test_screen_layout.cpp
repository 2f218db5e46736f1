// Geometry the screens' rules depend on, read from the screens themselves: each rule builds its
// screen headless, plays it to the moment it is about and measures the live sprites. A position,
// scale or anchor moved in a screen's table moves what these rules see.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen.h"
#include "tests/tools/live_layout.h"

namespace {

using layoutcheck::Act;
using layoutcheck::Box;
using layoutcheck::LiveScreen;
using layoutcheck::Measure;
using layoutcheck::Visit;

// Which pictures of the screen a rule means.
struct Pick {
    const char* image;  // a file name, or a family: "cm_flavour_%d.png", "CV_%s.png"
    Measure how = Measure::Box;
    const char* in = nullptr;       // only inside a node of this class
    int nth = 0;                    // 0: every match; n: the n-th in build order
    const char* showing = nullptr;  // the picked sprite showing each of this family,
    int upTo = 0;                   //   numbers 1..upTo, as the screen swaps its image
    float topShare = 1;             // only the top share of the box counts
    bool asBuilt = false;           // the box straight after the build (before any pulse)
};

enum class Rel {
    Inside,      // every a lies inside a b of its own layer (or any b, when none shares it)
    InsideEach,  // every a lies inside every b
    Apart,       // no a overlaps any b (a point: no b holds it)
    Above,       // every a lies wholly above every b
    EndsIn,      // every a ends in some b: its lower edge lies inside b (a pour lands in the bowl)
    Across       // every a is between min and max units across (both sides)
};

enum class Axes { Both, X, Y };

struct Rule {
    const Visit* at;
    Pick a;
    Rel rel;
    Pick b = {nullptr};
    float slack = 0;  // Inside: how far a may stick out
    Axes axes = Axes::Both;
    float min = 0, max = 0;  // Across
    const char* why;
};

struct Measured {
    std::string name;
    Box box;
    const eng::Node* layer = nullptr;
    const eng::Sprite* sprite = nullptr;
};

std::string describe(const Box& b) {
    std::ostringstream s;
    s << "(" << b.x0 << ", " << b.y0 << ")..(" << b.x1 << ", " << b.y1 << ")";
    return s.str();
}

// The boxes a pick means on the live screen; hidden page items (empty boxes) are left out.
std::vector<Measured> measureAll(LiveScreen& screen, const Pick& p) {
    std::vector<Measured> out;
    const auto sprites = screen.showing(p.image, p.in);
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (p.nth != 0 && static_cast<int>(i) + 1 != p.nth) continue;
        eng::Sprite* s = sprites[i];
        std::vector<std::pair<std::string, Box>> shown;
        if (p.showing != nullptr) {
            for (int n = 1; n <= p.upTo; ++n) {
                const std::string image = app::numbered(p.showing, n);
                shown.emplace_back(image, layoutcheck::measureShowing(*s, image, p.how));
            }
        } else {
            shown.emplace_back(s->imageName(),
                               p.asBuilt ? screen.builtBox(s) : layoutcheck::measure(*s, p.how));
        }
        for (auto& [image, box] : shown) {
            if (box.width() <= 0 && box.height() <= 0 && p.how != Measure::Centre) continue;
            box.y0 = box.y1 - (box.y1 - box.y0) * p.topShare;
            out.push_back({image + " #" + std::to_string(i + 1), box, s->parent(), s});
        }
    }
    return out;
}

bool isPoint(const Box& b) {
    return b.width() <= 0 && b.height() <= 0;
}

bool meets(const Box& a, const Box& b) {
    if (isPoint(a)) return a.x0 >= b.x0 && a.x0 <= b.x1 && a.y0 >= b.y0 && a.y0 <= b.y1;
    if (isPoint(b)) return meets(b, a);
    return a.overlaps(b);
}

bool holds(const Box& outer, const Box& inner, float slack, Axes axes) {
    const bool x = inner.x0 >= outer.x0 - slack && inner.x1 <= outer.x1 + slack;
    const bool y = inner.y0 >= outer.y0 - slack && inner.y1 <= outer.y1 + slack;
    return (axes == Axes::Y || x) && (axes == Axes::X || y);
}

// Every failure of one rule, each naming the screen, the pictures and their boxes.
std::vector<std::string> broken(const Rule& r) {
    LiveScreen screen(*r.at);
    const std::string where = std::string(r.at->screen) + ": ";
    const auto as = measureAll(screen, r.a);
    if (as.empty()) return {where + "no sprite shows " + r.a.image};
    std::vector<Measured> bs;
    if (r.rel != Rel::Across) {
        bs = measureAll(screen, r.b);
        if (bs.empty()) return {where + "no sprite shows " + r.b.image};
    }
    std::vector<std::string> out;
    for (const Measured& a : as) {
        const std::string head = where + a.name + " " + describe(a.box);
        switch (r.rel) {
            case Rel::Inside: {
                bool ownLayer = false, held = false;
                for (const Measured& b : bs) ownLayer = ownLayer || b.layer == a.layer;
                for (const Measured& b : bs)
                    if (!ownLayer || b.layer == a.layer)
                        held = held || holds(b.box, a.box, r.slack, r.axes);
                if (!held) out.push_back(head + " sticks out of " + r.b.image + ": " + r.why);
                break;
            }
            case Rel::InsideEach:
                for (const Measured& b : bs)
                    if (!holds(b.box, a.box, r.slack, r.axes))
                        out.push_back(head + " sticks out of " + b.name + " " + describe(b.box) +
                                      ": " + r.why);
                break;
            case Rel::Apart:
                for (const Measured& b : bs)
                    if (a.sprite != b.sprite && meets(a.box, b.box))
                        out.push_back(head + " meets " + b.name + " " + describe(b.box) + ": " +
                                      r.why);
                break;
            case Rel::EndsIn: {
                bool lands = false;
                for (const Measured& b : bs)
                    lands = lands || (a.box.x0 >= b.box.x0 && a.box.x1 <= b.box.x1 &&
                                      a.box.y0 >= b.box.y0 && a.box.y0 <= b.box.y1);
                if (!lands) out.push_back(head + " does not end in " + r.b.image + ": " + r.why);
                break;
            }
            case Rel::Above:
                for (const Measured& b : bs)
                    if (a.box.y0 < b.box.y1)
                        out.push_back(head + " is not above " + b.name + " " + describe(b.box) +
                                      ": " + r.why);
                break;
            case Rel::Across: {
                const float small = std::min(a.box.width(), a.box.height());
                const float large = std::max(a.box.width(), a.box.height());
                if (small < r.min || large > r.max)
                    out.push_back(head + " is not " + std::to_string(int(r.min)) + ".." +
                                  std::to_string(int(r.max)) + " across: " + r.why);
                break;
            }
        }
    }
    return out;
}

// A rule over two families can fail for every pair: the first few say enough.
void expectKept(const std::vector<Rule>& rules) {
    constexpr size_t kShown = 4;
    for (const Rule& r : rules) {
        const auto problems = broken(r);
        for (size_t i = 0; i < problems.size() && i < kShown; ++i) ADD_FAILURE() << problems[i];
        if (problems.size() > kShown)
            ADD_FAILURE() << "... and " << problems.size() - kShown << " more: " << r.why;
    }
}

Act wait(double seconds) {
    return {.kind = Act::Wait, .seconds = seconds};
}
Act tap(const char* image) {
    return {.kind = Act::Tap, .image = image};
}
Act drag(const char* image, const char* onto) {
    return {.kind = Act::Drag, .image = image, .onto = onto};
}

// The moments the rules look at. Each screen is played past its entrance (panels slid in, the
// first bowls arrived).
const Visit kBatter{"CakeMakerView", {wait(1)}};
// The jug half a second into its pour: it has reached its pour point and the water runs.
const Visit kWaterPour{"CakeMakerView",
                       {wait(1), drag("cm_flavour_1.png", "bowl_1.png"), wait(2.5),
                        drag("waterJug.png", "bowl_1.png"), wait(0.6)}};
// The cake's steps up to the oil's pour and the mixing, played as a child plays them.
const Visit kOilPour{
    "CakeMakerView",
    {wait(1), drag("cm_flavour_1.png", "bowl_1.png"), wait(2.5), drag("waterJug.png", "bowl_1.png"),
     wait(2.5), drag("cm_egg.png", "bowl_1.png"), wait(2.5), drag("CM_oilBottle.png", "bowl_1.png"),
     wait(0.6)}};
// The mixer let go over the bowl's middle, on its first lap point half a second later.
const Visit kMixing{
    "CakeMakerView",
    {wait(1), drag("cm_flavour_1.png", "bowl_1.png"), wait(2.5), drag("waterJug.png", "bowl_1.png"),
     wait(2.5), drag("cm_egg.png", "bowl_1.png"), wait(2.5), drag("CM_oilBottle.png", "bowl_1.png"),
     wait(2.5), drag("cm_mixer_2.png", "bowl_1.png"), wait(0.5)}};
const Visit kOven{"cakeMakerView_2", {wait(1)}};
// The door closed and the oven switched on: the switch shows its other picture.
const Visit kOvenOn{"cakeMakerView_2",
                    {wait(1), tap("oven_1.png"), wait(1), tap("Off.png"), wait(0.5)}};
// The item panel slides in once a category is chosen.
const Visit kDecorating{"cakeMakerView_3", {wait(1), tap("cm_cake_thmb_1.png"), wait(1)}};
const Visit kPizza{"PizzaView", {wait(2)}};
const Visit kEating{"EatingView", {wait(1)}};
const Visit kMovie{"WatchMovieView", {wait(3)}};
const Visit kDressUp{"DressUpView", {wait(3)}};
const Visit kParty{"PartyView", {wait(3)}};
// The design panel slides in on the first category tap.
const Visit kFacePainting{"FacePaintingView", {wait(3), tap("FP_icon_1.png"), wait(1.5)}};
const Visit kBooth{"PhotoBoothView", {wait(3)}};
const Visit kCleaning{"CleaningView", {wait(3)}};
// The tool panel comes in once the treatment starts.
const Visit kDentist{"DentiestView", {wait(1), tap("Next.png"), wait(2)}};
// The settings panel opened: its toggle unlocks 1.5 s after the build.
const Visit kSettingsOpen{"PizzaView", {wait(2), tap("Setting_1.png"), wait(1)}};
const Visit kActivitySelect{"LevelScreen", {wait(1)}};

// Screens reached only by a tap, and the moments of the size rule below.
const Visit kMainMenu{"MainScreen", {wait(3)}};
const Visit kQuitPopup{"ExitPopoupView", {wait(2)}};
const Visit kGirlChoice{"PhotoChooseView", {wait(2)}};
const Visit kThemeChoice{"PhotoChooseView", {wait(2), tap("choose_pic_1.png"), wait(3)}};
const Visit kCut{"CutView", {wait(2)}};
const Visit kCutting{"CutView",
                     {wait(2), drag("Pizza_PlateVeg1.png", "Pizza_WoddenBoard.png"), wait(3)}};
const Visit kPopcorn{"popCornView", {wait(3)}};
const Visit kWaitingRoom{"DentiestView", {wait(1)}};
const Visit kCleaningTool{"CleaningView", {wait(3), tap("cv_icon_1.png"), wait(2)}};
const Visit kBoothProp{"PhotoBoothView", {wait(3), tap("thm1_icon_1.png"), wait(2)}};

// The settings panel's corner buttons lie over every activity: its next button (drawn at 1.0
// when built, pulsing smaller after) and its toggle.
constexpr Pick kSettingsNext{.image = "lvl_next.png", .in = "setting_penal", .asBuilt = true};
constexpr Pick kSettingsToggle{.image = "Setting_1.png", .in = "setting_penal"};

TEST(ScreenLayout, DropTargetsAndTapAreasLieWhereTheScreensNeedThem) {
    // clang-format off
    const std::vector<Rule> rules = {
        // Pizza: toppings land in the base's 0.6-sized copy, which lies inside the base, and no
        // bowl lies over it.
        {.at = &kPizza, .a = {.image = "Pizza_Roti.png", .nth = 2}, .rel = Rel::Inside, .b = {.image = "Pizza_Roti.png", .nth = 1}, .why = "toppings land on the base"},
        {.at = &kPizza, .a = {.image = "Pizza_DecorBowl%d.png"}, .rel = Rel::Apart, .b = {.image = "Pizza_Roti.png", .nth = 2}, .why = "a bowl lies over the drop area"},
        // Eating: each 4.9-scaled dot is a mouth target a child can hit without swallowing the
        // table, and the three stay apart.
        {.at = &kEating, .a = {.image = "Loading_dot_animation.png"}, .rel = Rel::Across, .min = 30, .max = 120, .why = "a mouth target a child can hit, not the table"},
        {.at = &kEating, .a = {.image = "Loading_dot_animation.png"}, .rel = Rel::Apart, .b = {.image = "Loading_dot_animation.png"}, .why = "one slice would feed two girls"},
        // Oven: the switch's box and the open door's do not meet (a switch tap must not close it).
        {.at = &kOven, .a = {.image = "Off.png"}, .rel = Rel::Apart, .b = {.image = "oven_1.png"}, .why = "a switch tap would close the door"},
        // Cake: the tools start outside the bowl, which catches a release over its rim.
        {.at = &kWaterPour, .a = {.image = "CM_water.png", .how = Measure::Drawn}, .rel = Rel::EndsIn, .b = {.image = "bowl_1.png"}, .why = "the water misses the bowl"},
        {.at = &kBatter, .a = {.image = "waterJug.png", .how = Measure::Centre}, .rel = Rel::Apart, .b = {.image = "bowl_1.png"}, .why = "a tool at rest is inside the bowl"},
        {.at = &kBatter, .a = {.image = "cm_egg.png", .how = Measure::Centre}, .rel = Rel::Apart, .b = {.image = "bowl_1.png"}, .why = "a tool at rest is inside the bowl"},
        {.at = &kBatter, .a = {.image = "CM_oilBottle.png", .how = Measure::Centre}, .rel = Rel::Apart, .b = {.image = "bowl_1.png"}, .why = "a tool at rest is inside the bowl"},
        // Paged panels: the top and bottom items clear the up and down arrows, or one tap would
        // both pick an item and turn the page.
        {.at = &kDressUp, .a = {.image = "DV_CH1_icon_%d.png"}, .rel = Rel::Apart, .b = {.image = "common_up.png"}, .why = "one tap picks a dress and turns the page"},
        {.at = &kDressUp, .a = {.image = "DV_CH1_icon_%d.png"}, .rel = Rel::Apart, .b = {.image = "common_down.png"}, .why = "one tap picks a dress and turns the page"},
        {.at = &kParty, .a = {.image = "PV_CH1_icon_%d.png"}, .rel = Rel::Apart, .b = {.image = "common_up.png"}, .why = "one tap picks a dress and turns the page"},
        {.at = &kParty, .a = {.image = "PV_CH1_icon_%d.png"}, .rel = Rel::Apart, .b = {.image = "common_down.png"}, .why = "one tap picks a dress and turns the page"},
        {.at = &kDentist, .a = {.image = "DV_icon_%d.png"}, .rel = Rel::Apart, .b = {.image = "common_up.png"}, .why = "one tap picks a tool and turns the page"},
        {.at = &kDentist, .a = {.image = "DV_icon_%d.png"}, .rel = Rel::Apart, .b = {.image = "common_down.png"}, .why = "one tap picks a tool and turns the page"},
        {.at = &kDecorating, .a = {.image = "cm_cake_thmb_%d.png"}, .rel = Rel::Apart, .b = {.image = "common_up.png"}, .why = "one tap picks an item and turns the page"},
        {.at = &kDecorating, .a = {.image = "cm_cake_thmb_%d.png"}, .rel = Rel::Apart, .b = {.image = "common_down.png"}, .why = "one tap picks an item and turns the page"},
        // Panels hold their arrows and items.
        {.at = &kBatter, .a = {.image = "CV_up.png"}, .rel = Rel::Inside, .b = {.image = "CM_panel.png"}, .why = "the flavour panel holds its arrows"},
        {.at = &kBatter, .a = {.image = "CV_down.png"}, .rel = Rel::Inside, .b = {.image = "CM_panel.png"}, .why = "the flavour panel holds its arrows"},
        {.at = &kBatter, .a = {.image = "cm_flavour_%d.png"}, .rel = Rel::Inside, .b = {.image = "CM_panel.png"}, .why = "the flavour panel holds its icons"},
        {.at = &kDecorating, .a = {.image = "common_up.png"}, .rel = Rel::Inside, .b = {.image = "common_panel.png"}, .why = "the item panel holds its arrows"},
        {.at = &kDecorating, .a = {.image = "common_down.png"}, .rel = Rel::Inside, .b = {.image = "common_panel.png"}, .why = "the item panel holds its arrows"},
        {.at = &kDecorating, .a = {.image = "cm_cake_thmb_%d.png"}, .rel = Rel::Inside, .b = {.image = "common_panel.png"}, .why = "the panels hold their thumbnails"},
        {.at = &kDressUp, .a = {.image = "DV_CH1_icon_%d.png"}, .rel = Rel::Inside, .b = {.image = "common_panel.png"}, .why = "the dress panel holds its icons"},
        {.at = &kDressUp, .a = {.image = "common_up.png"}, .rel = Rel::Inside, .b = {.image = "common_panel.png"}, .why = "the dress panel holds its arrows"},
        {.at = &kDressUp, .a = {.image = "common_down.png"}, .rel = Rel::Inside, .b = {.image = "common_panel.png"}, .why = "the dress panel holds its arrows"},
        {.at = &kMovie, .a = {.image = "WM_icon_%d.png"}, .rel = Rel::Inside, .b = {.image = "common_panel.png"}, .why = "the movie panel holds its icons"},
        {.at = &kDentist, .a = {.image = "DV_icon_%d.png"}, .rel = Rel::Inside, .b = {.image = "common_panel.png"}, .why = "the tool panel holds its icons"},
        {.at = &kCleaning, .a = {.image = "CV_up.png"}, .rel = Rel::Inside, .b = {.image = "CV_panel.png"}, .why = "the tool panel holds its arrows"},
        {.at = &kCleaning, .a = {.image = "CV_down.png"}, .rel = Rel::Inside, .b = {.image = "CV_panel.png"}, .why = "the tool panel holds its arrows"},
        {.at = &kCleaning, .a = {.image = "cv_icon_%d.png"}, .rel = Rel::Inside, .b = {.image = "CV_panel.png"}, .why = "the tool panel holds its icons"},
        {.at = &kFacePainting, .a = {.image = "CV_up.png"}, .rel = Rel::Inside, .b = {.image = "FP_panel.png"}, .why = "the design panel holds its arrows"},
        {.at = &kFacePainting, .a = {.image = "CV_down.png"}, .rel = Rel::Inside, .b = {.image = "FP_panel.png"}, .why = "the design panel holds its arrows"},
        {.at = &kFacePainting, .a = {.image = "FP_icon_1_%d.png"}, .rel = Rel::Inside, .b = {.image = "FP_panel.png"}, .why = "the design panel holds its icons"},
        {.at = &kBooth, .a = {.image = "common_up.png"}, .rel = Rel::Inside, .b = {.image = "Panel.png"}, .why = "the prop panel holds its arrows"},
        {.at = &kBooth, .a = {.image = "thm1_icon_%d.png"}, .rel = Rel::Inside, .b = {.image = "Panel.png"}, .why = "the prop panel holds its icons"},
        // The settings panel's corner buttons must not cover what the child taps there, or a
        // tap meant for the activity would open the popup or the panel.
        {.at = &kBatter, .a = {.image = "CV_%s.png"}, .rel = Rel::Apart, .b = kSettingsNext, .why = "a flavour arrow under the settings' next button"},
        {.at = &kBatter, .a = {.image = "CV_%s.png"}, .rel = Rel::Apart, .b = kSettingsToggle, .why = "a flavour arrow under the settings toggle"},
        {.at = &kCleaning, .a = {.image = "CV_down.png"}, .rel = Rel::Apart, .b = kSettingsNext, .why = "the tool arrow under the settings' next button"},
        {.at = &kEating, .a = {.image = "EV_corn1_1.png"}, .rel = Rel::Apart, .b = kSettingsNext, .why = "corn tub 1 under the settings' next button"},
        {.at = &kBooth, .a = {.image = "pic_icon_5.png"}, .rel = Rel::Apart, .b = kSettingsNext, .why = "the booth camera under the settings' next button"},
        // The settings buttons slide out side by side, all on the screen; the cameras in the
        // top right corner end left of the corner button.
        {.at = &kSettingsOpen, .a = {.image = "Setting_%d.png", .in = "setting_penal"}, .rel = Rel::Apart, .b = {.image = "%s", .in = "setting_penal"}, .why = "the settings buttons overlap once open"},
        {.at = &kSettingsOpen, .a = {.image = "%s", .in = "setting_penal"}, .rel = Rel::Inside, .b = {.image = "PizzaView_Bg.png"}, .why = "a settings button off the screen"},
        {.at = &kDecorating, .a = {.image = "pic_icon_5.png"}, .rel = Rel::Apart, .b = {.image = "more-apps.png", .in = "setting_penal"}, .why = "the camera under the corner button"},
        {.at = &kDressUp, .a = {.image = "pic_icon_5.png"}, .rel = Rel::Apart, .b = {.image = "lvl_%s.png"}, .why = "the camera under the next button"},
        // Cake decorating: the category buttons and the items stand apart; the dentist's two
        // cavities too.
        {.at = &kDecorating, .a = {.image = "cm_%sthmb_%d.png"}, .rel = Rel::Apart, .b = {.image = "cm_%sthmb_%d.png"}, .why = "one tap picks two"},
        {.at = &kDentist, .a = {.image = "black_dot.png"}, .rel = Rel::Apart, .b = {.image = "black_dot.png"}, .why = "one tap takes both cavities"},
        // Activity select: the arrows are not under any activity's picture.
        {.at = &kActivitySelect, .a = {.image = "lvl_next.png"}, .rel = Rel::Apart, .b = {.image = "level_icon_1.png", .showing = "level_icon_%d.png", .upTo = 11}, .why = "an arrow tap would start the activity"},
        {.at = &kActivitySelect, .a = {.image = "lvl_prev.png"}, .rel = Rel::Apart, .b = {.image = "level_icon_1.png", .showing = "level_icon_%d.png", .upTo = 11}, .why = "an arrow tap would start the activity"},
    };
    // clang-format on
    expectKept(rules);
}

// What the child sees lying over what: the drawn (not transparent) part of each picture where
// its screen puts it. A picture's box may be larger than what is drawn in it.
TEST(ScreenLayout, DrawnPicturesDoNotCoverWhatLiesNextToThem) {
    constexpr Measure kDrawn = Measure::Drawn;
    // clang-format off
    const std::vector<Rule> rules = {
        // Cake decorating: the camera in the corner stays clear of the item panel's top, and the
        // panel still holds its up arrow.
        {.at = &kDecorating, .a = {.image = "pic_icon_5.png", .how = kDrawn}, .rel = Rel::Apart, .b = {.image = "common_panel.png", .how = kDrawn}, .why = "the camera lies under the item panel's top"},
        {.at = &kDecorating, .a = {.image = "common_up.png", .how = kDrawn}, .rel = Rel::Inside, .b = {.image = "common_panel.png", .how = kDrawn}, .axes = Axes::Y, .why = "the up arrow sticks out of the panel's top"},
        // Every candle set stands within every topper it is put in.
        {.at = &kDecorating, .a = {.image = "cm_candle_1.png", .how = kDrawn, .showing = "cm_candle_%d.png", .upTo = 8}, .rel = Rel::InsideEach, .b = {.image = "cm_top_1.png", .how = kDrawn, .showing = "cm_top_%d.png", .upTo = 8}, .slack = 4, .axes = Axes::X, .why = "a candle set wider than its topper"},
        // Oven: the progress bar stands above the oven, not across its top band.
        {.at = &kOven, .a = {.image = "oven_loading.png", .how = kDrawn}, .rel = Rel::Above, .b = {.image = "cm_oven.png", .how = kDrawn}, .why = "the bar lies across the oven's top band"},
        // The power button's box reaches past the oven's side (its tap area), but the button is
        // drawn on the oven, off and on.
        {.at = &kOven, .a = {.image = "Off.png", .how = kDrawn}, .rel = Rel::Inside, .b = {.image = "cm_oven.png", .how = kDrawn}, .why = "the power button hangs off the oven's side"},
        {.at = &kOvenOn, .a = {.image = "On.png", .how = kDrawn}, .rel = Rel::Inside, .b = {.image = "cm_oven.png", .how = kDrawn}, .why = "the power button hangs off the oven's side"},
        // Activity select: the lock lies below each card's picture, which fills the top 58% of
        // the card, so it never covers a face.
        {.at = &kActivitySelect, .a = {.image = "level_icon_1.png", .showing = "level_icon_%d.png", .upTo = 11, .topShare = 0.58f}, .rel = Rel::Above, .b = {.image = "UNLOCK.png", .how = kDrawn}, .why = "the lock covers the picture"},
    };
    // clang-format on
    expectKept(rules);
}

// What lies over what, pixel by pixel: the opaque pixels of the pictures where the screen draws
// them, at rest, at a pour, or watched over a stretch of play.
enum class Pixels {
    Apart,       // no a and b share a drawn point
    Meet,        // every a shares a drawn point with some b
    MostlySeen,  // at least `share` of every a's drawn points lie under no b
    SitsOn,      // a ends on b: b is drawn under a's lowest point down a's middle and `across`
                 // to each side, from 2 units below it to `up` above it (no gap between them)
    OverOrAbove  // no drawn point of a shows beside or under the bs: each lies above their top,
                 // or in a column a b draws, at or above its lowest pixel there
};

struct PixelRule {
    const Visit* at;
    Pick a;
    Pixels rel;
    Pick b;
    double watch = 0;          // seconds of play, checked every other frame; 0: once
    float share = 0;           // MostlySeen
    float across = 0, up = 0;  // SitsOn
    const char* why;
};

std::vector<eng::Sprite*> picked(const LiveScreen& screen, const Pick& p) {
    auto sprites = screen.showing(p.image, p.in);
    if (p.nth == 0) return sprites;
    if (p.nth > static_cast<int>(sprites.size())) return {};
    return {sprites[static_cast<size_t>(p.nth - 1)]};
}

// Runs `check` with the sprite as it stands, or, where the pick names a family the screen swaps
// in, once with each picture of it.
template <class F>
void forEachShown(eng::Sprite& sprite, const Pick& p, F&& check) {
    if (p.showing == nullptr) return check();
    const std::string was = sprite.imageName();
    for (int n = 1; n <= p.upTo; ++n) {
        sprite.setImage(app::numbered(p.showing, n));
        check();
    }
    sprite.setImage(was);
}

int sharedPoints(const eng::Sprite& a, const eng::Sprite& b) {
    int shared = 0;
    for (const eng::Vec2& p : layoutcheck::drawnPoints(a)) shared += layoutcheck::drawsAt(b, p);
    return shared;
}

std::vector<std::string> pixelProblems(const LiveScreen& screen, const PixelRule& r,
                                       const std::string& when) {
    const std::string where = std::string(r.at->screen) + when + ": ";
    const std::vector<eng::Sprite*> as = picked(screen, r.a), bs = picked(screen, r.b);
    if (as.empty()) return {where + "no sprite shows " + r.a.image};
    if (bs.empty()) return {where + "no sprite shows " + r.b.image};
    std::vector<std::string> out;
    for (const eng::Sprite* a : as) {
        const std::string head = where + a->imageName() + " ";
        if (layoutcheck::drawnPoints(*a).empty()) {
            out.push_back(head + "draws nothing");
            continue;
        }
        switch (r.rel) {
            case Pixels::Apart:
                for (eng::Sprite* b : bs)
                    if (a != b)
                        forEachShown(*b, r.b, [&] {
                            if (const int n = sharedPoints(*a, *b); n > 0)
                                out.push_back(head + "shares " + std::to_string(n) +
                                              " drawn points with " + b->imageName() + ": " +
                                              r.why);
                        });
                break;
            case Pixels::SitsOn: {
                const Box box = layoutcheck::measure(*a, Measure::Box);
                const float middle = (box.x0 + box.x1) / 2;
                const float lowest = layoutcheck::drawnBottomAt(*a, middle);
                if (lowest == INFINITY) {
                    out.push_back(head + "draws nothing down its middle");
                    break;
                }
                for (const float x : {middle - r.across, middle, middle + r.across}) {
                    int missing = 0;
                    for (float y = lowest - 2; y <= lowest + r.up; y += 1) {
                        bool drawn = false;
                        for (const eng::Sprite* b : bs)
                            drawn = drawn || layoutcheck::drawsAt(*b, {x, y});
                        missing += !drawn;
                    }
                    if (missing > 0)
                        out.push_back(head + "has " + std::to_string(missing) +
                                      " points under it at x " + std::to_string(x) + " where " +
                                      r.b.image + " is not drawn: " + r.why);
                }
                break;
            }
            case Pixels::Meet: {
                bool meets = false;
                for (const eng::Sprite* b : bs) meets = meets || sharedPoints(*a, *b) > 0;
                if (!meets) out.push_back(head + "does not meet " + r.b.image + ": " + r.why);
                break;
            }
            case Pixels::MostlySeen: {
                const auto points = layoutcheck::drawnPoints(*a);
                int covered = 0;
                for (const eng::Vec2& p : points) {
                    bool under = false;
                    for (const eng::Sprite* b : bs) under = under || layoutcheck::drawsAt(*b, p);
                    covered += under;
                }
                const float seen =
                    1 - static_cast<float>(covered) / static_cast<float>(points.size());
                if (seen < r.share)
                    out.push_back(head + "shows only " + std::to_string(int(seen * 100)) +
                                  "% under " + r.b.image + ": " + r.why);
                break;
            }
            case Pixels::OverOrAbove: {
                float top = -INFINITY;
                for (const eng::Sprite* b : bs)
                    top = std::max(top, layoutcheck::measure(*b, Measure::Drawn).y1);
                // The bs stand still while a moves: their columns are read once per design unit.
                std::map<std::pair<const eng::Sprite*, int>, float> bottoms;
                const auto bottomOf = [&](const eng::Sprite* b, float x) {
                    const auto key = std::pair{b, static_cast<int>(std::floor(x))};
                    auto it = bottoms.find(key);
                    if (it == bottoms.end())
                        it = bottoms
                                 .emplace(key, layoutcheck::drawnBottomAt(*b, std::floor(x) + 0.5f))
                                 .first;
                    return it->second;
                };
                int outside = 0;
                eng::Vec2 first{};
                for (const eng::Vec2& p : layoutcheck::drawnPoints(*a)) {
                    if (p.y >= top) continue;
                    bool covered = false;
                    for (const eng::Sprite* b : bs) covered = covered || p.y >= bottomOf(b, p.x);
                    if (!covered && outside++ == 0) first = p;
                }
                if (outside > 0)
                    out.push_back(head + "shows " + std::to_string(outside) +
                                  " points beside or under " + r.b.image + ", first at (" +
                                  std::to_string(first.x) + ", " + std::to_string(first.y) +
                                  "): " + r.why);
                break;
            }
        }
    }
    return out;
}

std::vector<std::string> brokenPixels(const PixelRule& r) {
    LiveScreen screen(*r.at);
    const int frames = static_cast<int>(std::lround(r.watch * 60));
    for (int f = 0;; f += 2) {
        const std::string when = r.watch > 0 ? " " + std::to_string(f) + " frames on" : "";
        if (auto problems = pixelProblems(screen, r, when); !problems.empty()) return problems;
        if (f + 2 > frames) return {};
        screen.driver().frames(2);
    }
}

TEST(ScreenLayout, WhatMustShowIsNotCoveredAndTheMixerStaysInTheBowl) {
    // clang-format off
    const std::vector<PixelRule> rules = {
        // The dentist waiting room's blinking sweat drops lie beside the toothache head, which
        // is drawn over them and would hide them.
        {.at = &kWaitingRoom, .a = {.image = "DV1_char_z_2.png"}, .rel = Pixels::Apart, .b = {.image = "DV1_char_z_3.png"}, .why = "the sweat drops vanish behind the head"},
        // Side by side on the cake counter at rest.
        {.at = &kBatter, .a = {.image = "cm_mixer_2.png"}, .rel = Pixels::Apart, .b = {.image = "CM_oilBottle.png"}, .why = "the mixer and the oil bottle overlap at rest"},
        {.at = &kBatter, .a = {.image = "cm_mixer_2.png"}, .rel = Pixels::Apart, .b = {.image = "bowl_%d.png"}, .why = "the mixer stands in the bowl at rest"},
        {.at = &kBatter, .a = {.image = "CM_oilBottle.png"}, .rel = Pixels::Apart, .b = {.image = "bowl_2.png"}, .why = "the oil bottle stands in the bowl at rest"},
        // The tipped bottle's spout meets the oil stream it pours.
        {.at = &kOilPour, .a = {.image = "CM_oilBottle_1.png"}, .rel = Pixels::Meet, .b = {.image = "CM_oil.png"}, .why = "the oil pours from nowhere"},
        // Popcorn: the lit burner shows under the pan with its lid and kernels on (the pan stands
        // at rest where it is when the stove is lit).
        {.at = &kPopcorn, .a = {.image = "stove_3.png"}, .rel = Pixels::MostlySeen, .b = {.image = "pan_%s.png"}, .share = 0.5f, .why = "the flame hides behind the pan"},
        // Movie night: the table and the snack on it (drawn later, in each of its three
        // pictures) hide neither girl nor the cushion, which touches its girl; each girl's
        // blinking sparkle shows around her head; each head ends on its body, no gap at the neck.
        {.at = &kMovie, .a = {.image = "WM_char_1_1.png"}, .rel = Pixels::Apart, .b = {.image = "WM_obj_4_1.png", .showing = "WM_obj_4_%d.png", .upTo = 3}, .why = "the snack hides the girl"},
        {.at = &kMovie, .a = {.image = "WM_char_%d_1.png"}, .rel = Pixels::Apart, .b = {.image = "WM_table.png"}, .why = "the table hides the girl"},
        {.at = &kMovie, .a = {.image = "WM_ch1_3.png"}, .rel = Pixels::Apart, .b = {.image = "WM_obj_4_1.png", .showing = "WM_obj_4_%d.png", .upTo = 3}, .why = "the snack hides the cushion"},
        {.at = &kMovie, .a = {.image = "WM_char_1_1.png"}, .rel = Pixels::Meet, .b = {.image = "WM_ch1_3.png"}, .why = "the cushion stands in the air beside the girl"},
        {.at = &kMovie, .a = {.image = "WM_char_1_2.png"}, .rel = Pixels::MostlySeen, .b = {.image = "WM_char_1_3.png"}, .share = 0.5f, .why = "the sparkle hides behind the head"},
        {.at = &kMovie, .a = {.image = "WM_char_2_2.png"}, .rel = Pixels::MostlySeen, .b = {.image = "WM_char_2_3.png"}, .share = 0.5f, .why = "the sparkle hides behind the head"},
        {.at = &kMovie, .a = {.image = "WM_char_1_3.png"}, .rel = Pixels::SitsOn, .b = {.image = "WM_char_1_1.png"}, .across = 8, .up = 30, .why = "the head floats over the neck"},
        {.at = &kMovie, .a = {.image = "WM_char_2_3.png"}, .rel = Pixels::SitsOn, .b = {.image = "WM_char_2_1.png"}, .across = 8, .up = 30, .why = "the head floats over the neck"},
        // Over both laps round the bowl the beaters stay inside its wall.
        {.at = &kMixing, .a = {.image = "cm_mixer_2.png"}, .rel = Pixels::OverOrAbove, .b = {.image = "bowl_%d.png"}, .watch = 3.5, .why = "the beaters show outside the bowl's wall"},
    };
    // clang-format on
    for (const PixelRule& r : rules)
        for (const std::string& problem : brokenPixels(r)) ADD_FAILURE() << problem;
}

// A small finger needs 96 design units (about 2 cm on a tablet) on the shorter side of what it
// taps, drags or rubs. Every such picture, on the screen where the child touches it:
struct Touched {
    const Visit* at;
    const char* image;
    const char* in = nullptr;  // only inside a node of this class
};
// clang-format off
const Touched kTouched[] = {
    {&kMainMenu, "main_play.png"}, {&kMainMenu, "main_moreApps.png"}, {&kMainMenu, "amin_video.png"},
    {&kActivitySelect, "level_icon_%d.png"}, {&kActivitySelect, "lvl_next.png"}, {&kActivitySelect, "lvl_prev.png"}, {&kActivitySelect, "Setting_2.png"}, {&kActivitySelect, "more-apps.png"},
    {&kQuitPopup, "exit_yes.png"}, {&kQuitPopup, "exit_no.png"},
    {&kPizza, "Setting_%d.png", "setting_penal"}, {&kPizza, "more-apps.png", "setting_penal"}, {&kPizza, "lvl_next.png", "setting_penal"},
    {&kBatter, "cm_flavour_%d.png"}, {&kBatter, "CV_up.png"}, {&kBatter, "CV_down.png"}, {&kBatter, "waterJug.png"}, {&kBatter, "cm_egg.png"}, {&kBatter, "CM_oilBottle.png"}, {&kBatter, "cm_mixer_2.png"},
    {&kOven, "oven_%d.png"}, {&kOven, "Off.png"},
    {&kDecorating, "pic_icon_5.png"}, {&kDecorating, "cm_%sthmb_%d.png"}, {&kDecorating, "common_up.png"}, {&kDecorating, "common_down.png"},
    {&kPizza, "Pizza_DecorBowl%d.png"}, {&kPizza, "Pizza_Roti.png"},
    {&kCut, "Pizza_PlateVeg%d.png"}, {&kCutting, "Pizza_Knife.png"}, {&kCutting, "Pizza_Veg%d_1.png"},
    {&kPopcorn, "Scoop.png"}, {&kPopcorn, "pan_1.png"}, {&kPopcorn, "pan_4.png"}, {&kPopcorn, "stove_2.png"}, {&kPopcorn, "tub%d_full.png"},
    {&kEating, "EV_corn%d_1.png"}, {&kEating, "EV_glass_1.png"}, {&kEating, "EV_cake_%d.png"}, {&kEating, "EV_pizza_%d.png"},
    {&kMovie, "WM_icon_%d.png"},
    {&kDressUp, "pic_icon_5.png"}, {&kDressUp, "lvl_next.png", "DressUpView"}, {&kDressUp, "lvl_prev.png"}, {&kDressUp, "DV_CH1_icon_%d.png"}, {&kDressUp, "common_up.png"}, {&kDressUp, "common_down.png"},
    {&kParty, "PV_CH1_icon_%d.png"},
    {&kFacePainting, "pic_icon_5.png"}, {&kFacePainting, "FP_icon_%d.png"}, {&kFacePainting, "FP_icon_1_%d.png"}, {&kFacePainting, "CV_up.png"}, {&kFacePainting, "CV_down.png"},
    {&kGirlChoice, "choose_pic_%d.png"}, {&kThemeChoice, "theme_%d.png"},
    {&kBooth, "pic_icon_5.png"}, {&kBooth, "thm1_icon_%d.png"}, {&kBooth, "common_up.png"}, {&kBoothProp, "thm1_prop_%d.png"},
    {&kCleaning, "cv_icon_%d.png"}, {&kCleaning, "CV_up.png"}, {&kCleaning, "CV_down.png"}, {&kCleaning, "CV_back.png"}, {&kCleaning, "dust_%d_%d.png"}, {&kCleaningTool, "cv_use_1.png"},
    {&kWaitingRoom, "Next.png"},
    {&kDentist, "DV_icon_%d.png"}, {&kDentist, "common_up.png"}, {&kDentist, "common_down.png"}, {&kDentist, "Brush.png"}, {&kDentist, "lips_1.png"}, {&kDentist, "black_dot.png"},
};
// Where the layout does not leave room for 96: the least each keeps, and what holds it there (the
// first row whose pattern matches a picture holds it).
struct HeldSmaller {
    const char* image;
    float side;
    const char* why;
};
const HeldSmaller kHeldSmaller[] = {
    {"Setting_%d.png", 76, "the settings buttons slide out 90 apart from (60, 730), where the toggle stays between the screen's top and the cake flavour panel's up arrow (top at 691)"},
    {"more-apps.png", 76, "the corner button at (984, 730) stays on the screen (96 would reach 1032); as the settings panel's fourth button it slides out 90 apart with the others"},
    {"lvl_%s.png", 56, "as the settings' next button at (60, 130), drawn at 1.0 then pulsing 0.8..0.9, it clears the cake and cleaning panels' down arrows, the first corn tub and the booth camera (all from y 169 up); the activity select and the dressing screens show the same pair"},
    {"CV_up.png", 32, "the cake flavour panel's up arrow (at 675) ends just under the settings toggle (bottom at 692); the cleaning and face painting panels use the same picture"},
    {"CV_down.png", 32, "it pairs with the up arrow, and on the cleaning panel (at 186) it ends 5 units over the settings' next button (top at 165 as built)"},
    {"pic_icon_5.png", 72.8f, "at 0.7 in the corner at (904, 730) it stays between the item panel's top (695) and the screen's top edge"},
    {"cm_%sthmb_%d.png", 88, "the five category buttons stand 90 apart (at 420 and 330), and the item panel shows the same thumbnails"},
    {"Off.png", 78, "the switch at (700, 448) ends right of the open door's box (x 660)"},
    {"common_%s.png", 58, "the paged panels' arrows stand 29 units from their nearest items (the first dress icon's top at 632.5, the dentist's first tool's at 634)"},
    {"CV_back.png", 76, "the tab stands beside the tool panel's first icon (its right edge at 104)"},
    {"dust_%d_%d.png", 56, "the room's dirt is swept, not aimed at: specks lie 24 to 60 apart and on the furniture, and 96-unit specks would bury the room"},
    {"black_dot.png", 36, "the two cavities lie 36 apart in the patient's mouth"},
    {"lips_1.png", 44, "the patient's mouth, drawn to her face: the tools land on it"},
    {"DV_icon_%d.png", 76, "the step's tool breathes between 0.4 and 0.5 of its picture, and at 0.6 the three must fit between the panel's arrows (114 each, 158 apart)"},
};
// clang-format on

const HeldSmaller* heldSmaller(const std::string& image) {
    for (const HeldSmaller& h : kHeldSmaller)
        if (layoutcheck::matches(h.image, image)) return &h;
    return nullptr;
}

TEST(ScreenLayout, WhatAChildTouchesIsAtLeast96UnitsAcrossWhereTheLayoutAllows) {
    constexpr float kFingerSide = 96;
    // Pulses and bounces change a picture's size: it is measured over 0.6 s (a whole breath of
    // the dentist's tool) and its smallest shorter side counts.
    constexpr int kFrames = 36;
    std::set<std::string> heldNeeded;
    for (const Touched& t : kTouched) {
        LiveScreen screen(*t.at);
        const auto sprites = screen.showing(t.image, t.in);
        std::vector<float> smallest(sprites.size(), 1e9f);
        for (int f = 0; f <= kFrames; ++f) {
            for (size_t i = 0; i < sprites.size(); ++i) {
                const Box b = layoutcheck::measure(*sprites[i], Measure::Box);
                smallest[i] = std::min(smallest[i], std::min(b.width(), b.height()));
            }
            screen.driver().frames(1);
        }
        bool seen = false;
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (smallest[i] <= 0) continue;  // a hidden page's item
            seen = true;
            const std::string what = std::string(t.at->screen) + ": " + sprites[i]->imageName() +
                                     " is " + std::to_string(smallest[i]) + " across";
            const HeldSmaller* held = heldSmaller(sprites[i]->imageName());
            if (held == nullptr) {
                EXPECT_GE(smallest[i], kFingerSide) << what;
            } else {
                EXPECT_GE(smallest[i], held->side - 0.01f) << what << ", less than " << held->why;
                if (smallest[i] < kFingerSide) heldNeeded.insert(held->image);
            }
        }
        EXPECT_TRUE(seen) << t.at->screen << ": nothing the child touches shows " << t.image;
    }
    // An exception that no touched picture needs any more goes.
    for (const HeldSmaller& h : kHeldSmaller)
        EXPECT_TRUE(heldNeeded.count(h.image)) << h.image << " reaches 96 everywhere it is touched";
}

}  // namespace
