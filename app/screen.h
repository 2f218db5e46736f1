#pragma once
// The frame every screen of the game is built on: a full-screen layer with the three scale
// factors, touch and key wiring, the input gate of activity screens, the back-key rule and the
// static/scene factories (derive through app::ScreenOf, app/screen_of.h). A screen's build (init)
// follows one order (docs/screens.md):
//   1. beginFrame(rectAds): base layer, key listener, scale factors, "rectads" + flush;
//   2. menus::attachOverlays: the settings panel / burst container / hint (activity screens);
//   3. app::layOut its tables and start their idle actions;
//   4. endFrame(gate): touch listener, per-frame step, TouchOn; report true.
// Screens that differ (loading screen, settings panel, hint) call the single steps they need.

#include <memory>
#include <string>
#include <utility>

#include "engine/core/action.h"
#include "engine/core/event.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

// The attachable children live in the layers that own them (menus/ and app/); a screen only
// keeps observer pointers to them.
class setting_penal;
class Hint;
class Particle;

namespace app {

// Whether touch-began is dropped while the next-activity popup or the loading screen is up.
// Activity screens and the settings panel use Activity; menus and popups use None.
enum class TouchGate { None, Activity };

class Screen : public eng::Layer {
  public:
    Screen() = default;
    // Every screen names its class; the driver and the registry go by this name.
    std::string className() const override = 0;
    // The build. Returns false only when the base layer cannot be set up; the factory then
    // drops the screen.
    virtual bool init() = 0;

    float scalefactorx = 1;
    float scalefactory = 1;
    float scalefactor = 1;
    // Observers of the attached children (activity screens only); owned by this screen's tree.
    setting_penal* settingPanel = nullptr;
    Particle* particleLayer = nullptr;
    Hint* hintLayer = nullptr;

    // Input delivery for the whole app: TouchOff silences every screen, panel and popup.
    void TouchOn();
    void TouchOff();
    // Kept from the original frame: nothing calls it and it does nothing.
    void EntrySound() {}

    // True while the next-activity popup is open or the loading screen counts down.
    static bool activityInputBlocked();

  protected:
    // Each handler gets the whole list of current touches; screens use only the first.
    virtual void onTouchesBegan(const eng::Touches& /*touches*/) {}
    virtual void onTouchesMoved(const eng::Touches& /*touches*/) {}
    virtual void onTouchesEnded(const eng::Touches& /*touches*/) {}
    // Default: the back-key rule of activity screens, the activity select and the popup
    // (stopOnBackKey). The main menu and the loading screen override it.
    virtual void onKeyReleased(int keyCode);
    // The per-frame step; empty everywhere but the activity select.
    virtual void update(double /*dt*/) {}

    // --- build steps ----------------------------------------------------------------------------
    // Steps 1 to 4 of the frame: key listener, scale factors, "rectads" stored and flushed.
    bool beginFrame(bool rectAds);
    // Steps 7 to 9: touch listener (cancelled routed to ended), per-frame step, TouchOn.
    void endFrame(TouchGate gate);
    void listenForKeys();
    void computeScaleFactors();
    void storeRectAds(bool value);
    void listenForTouches(TouchGate gate);
    void scheduleFrameStep();

    // Stops every sound effect and this screen's per-frame step and timers (not its children's:
    // the settings panel keeps working); running actions go on.
    void stopOnBackKey();

    // The first touch of the list in this screen's coordinates.
    eng::Vec2 firstTouch(const eng::Touches& touches) const;
    // Whether a point in this screen's coordinates lies where the node is drawn
    // (app::drawnBoxHolds: sprites inside moved sub-layers still hit where they show).
    bool hits(const eng::Node* node, eng::Vec2 screenPoint) const;
};

// The static factory: allocates the screen, runs its build, and gives null when the build fails.
template <class T>
std::unique_ptr<T> createScreen() {
    auto screen = std::make_unique<T>();
    if (!screen->init()) return nullptr;
    return screen;
}

// The scene factory: an empty scene holding a new screen (scene without the screen when its
// build failed, so a caller never gets a null scene to run).
template <class T>
std::unique_ptr<eng::Scene> makeScene() {
    auto scene = eng::Scene::create();
    if (auto screen = createScreen<T>()) scene->addChild(std::move(screen));
    return scene;
}

// "level_icon_%d.png" with 3 -> "level_icon_3.png".
std::string numbered(const char* pattern, int number);

// The usual button press bounce: scale to `low` and back to `high`, `each` seconds a leg, with
// ease-back-out on both legs.
eng::ActionPtr pressBounce(float low = 0.9f, float high = 1.0f, double each = 0.3);

}  // namespace app
