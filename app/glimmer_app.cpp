#include "app/glimmer_app.h"

#include "app/game_state.h"
#include "app/screen_registry.h"
#include "engine/core/log.h"

namespace app {
namespace {

// A desktop stand-in for a device that gives us no view of its own.
class DefaultView : public eng::View {
  public:
    eng::Size frameSize() const override { return eng::kDesignSize; }
};

struct ScreenSize {
    int width, height;
};

// The small phone screens the settings panel once drew smaller buttons for.
constexpr ScreenSize kFlaggedLandscape[] = {
    {480, 320}, {960, 640}, {1920, 320}, {568, 320}, {1136, 640}};
constexpr ScreenSize kFlaggedPortrait[] = {{320, 480}, {640, 960}, {320, 568}, {640, 1136}};

}  // namespace

bool isIphone5Display(float width, float height) {
    const auto matches = [&](const auto& table) {
        for (const ScreenSize& s : table)
            if (width == static_cast<float>(s.width) && height == static_cast<float>(s.height))
                return true;
        return false;
    };
    return width > height ? matches(kFlaggedLandscape) : matches(kFlaggedPortrait);
}

eng::ContextAttributes GlimmerApp::contextAttributes() {
    return eng::ContextAttributes{8, 8, 8, 8, 24, 8};
}

bool GlimmerApp::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::get();
    if (director.view() == nullptr) director.setView(std::make_unique<DefaultView>());
    eng::View& view = *director.view();
    if (view.name().empty()) view.setName(kViewName);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    // The full screen in pixels, read before the design resolution hides it.
    const eng::Size frame = view.frameSize();
    isIphone5 = isIphone5Display(frame.width, frame.height);
    view.setDesignResolution(eng::kDesignSize, eng::ResolutionPolicy::ExactFit);

    auto scene = ScreenRegistry::instance().create("MainScreen");
    if (!scene) {
        // Only a program built without the menus gets here; say so rather than show nothing
        // without a word.
        eng::log::error("no \"MainScreen\" is registered; nothing to run");
        scene = eng::Scene::create();
    }
    director.runWithScene(std::move(scene));
    return true;
}

void GlimmerApp::applicationDidEnterBackground() {
    eng::Director& director = eng::Director::get();
    director.stopAnimation();
    director.audio().pauseBackgroundMusic();
    director.audio().pauseAllEffects();
}

void GlimmerApp::applicationWillEnterForeground() {
    eng::Director& director = eng::Director::get();
    director.startAnimation();
    director.audio().resumeBackgroundMusic();
    director.audio().resumeAllEffects();
}

}  // namespace app
