#include "menu_test_support.h"

#include <mutex>

#include "app/particle_layer.h"
#include "app/screen_registry.h"
#include "main/game_hooks.h"
#include "menus/routing.h"

namespace {

// A routing target's screen, named after it.
class StandIn : public app::Screen {
  public:
    explicit StandIn(std::string name) : name_(std::move(name)) {}
    std::string className() const override { return name_; }
    bool init() override {
        if (!beginFrame(false)) return false;
        endFrame(app::TouchGate::Activity);
        return true;
    }

  private:
    std::string name_;
};

}  // namespace

bool ProbeActivity::init() {
    if (!beginFrame(false)) return false;
    settingPanel = addChild(setting_penal::create(), 10);
    particleLayer = addChild(Particle::create(), 10);
    hintLayer = addChild(Hint::create(), 10);
    endFrame(app::TouchGate::Activity);
    return true;
}

void registerTestScreens() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerAllScreens();
        auto& registry = app::ScreenRegistry::instance();
        registry.add("ProbeActivity", [] { return app::makeScene<ProbeActivity>(); });
        for (int code = 2; code <= 12; ++code) {
            const std::string cls = menus::findRoute(code)->screenClass;
            if (!registry.has(cls)) registerStandIn(cls);
        }
    });
}

void registerStandIn(const std::string& screenClass) {
    // The name is captured by value because the factory runs later. If init fails the scene stays
    // empty, and running() then gives null.
    app::ScreenRegistry::instance().add(screenClass, [screenClass] {
        auto scene = eng::Scene::create();
        auto screen = std::make_unique<StandIn>(screenClass);
        if (screen->init()) scene->addChild(std::move(screen));
        return scene;
    });
}

namespace {

automation::DriverOptions menuOptions() {
    automation::DriverOptions o;
    o.assetRoots = {GF_ASSET_DIR};
    return o;
}

}  // namespace

// The comma operator finishes the registration before d is constructed.
MenuTest::MenuTest() : d((registerTestScreens(), gameHooks()), menuOptions()) {}

ProbeActivity* MenuTest::startProbe() {
    d.start("ProbeActivity");
    return running<ProbeActivity>();
}

eng::Vec2 centre(const eng::Node* node) {
    const eng::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
}
