#include "menu_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "app/particle_layer.h"
#include "app/screen_registry.h"
#include "engine/core/renderer.h"
#include "main/game_hooks.h"
#include "menus/routing.h"

namespace {

namespace fs = std::filesystem;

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
            if (registry.has(cls)) continue;
            registry.add(cls, [cls] {
                auto scene = eng::Scene::create();
                auto screen = std::make_unique<StandIn>(cls);
                if (screen->init()) scene->addChild(std::move(screen));
                return scene;
            });
        }
    });
}

namespace {

struct Placeholder {
    const char* name;
    int width, height;
};

// Sizes of the menus' pictures, used only where the asset pack has no such file yet, so the
// hit tests always have something to hit. The pack's own sizes win wherever it has the file.
constexpr Placeholder kPlaceholders[] = {
    {"main_bg.png", 1024, 768},
    {"main_char_1_1.png", 200, 260},
    {"main_char_1_2.png", 180, 220},
    {"main_char_1_3.png", 120, 140},
    {"main_char_2_1.png", 200, 260},
    {"main_char_2_2.png", 180, 220},
    {"main_char_2_3.png", 120, 140},
    {"main_table.png", 1024, 300},
    {"main_cake.png", 300, 250},
    {"main_moreApps.png", 160, 120},
    {"amin_video.png", 160, 120},
    {"main_play.png", 170, 170},
    {"main_title.png", 560, 180},
    {"lvl_bg.png", 1024, 768},
    {"UNLOCK.png", 150, 150},
    {"lvl_balloon_1.png", 120, 200},
    {"lvl_balloon_2.png", 120, 200},
    {"lvl_title_bg.png", 500, 110},
    {"lvl_next.png", 90, 110},
    {"lvl_prev.png", 90, 110},
    {"Setting_1.png", 80, 80},
    {"Setting_2.png", 80, 80},
    {"Setting_3.png", 80, 80},
    {"Setting_4.png", 80, 80},
    {"more-apps.png", 80, 80},
    {"exit_LandsacpeBg.png", 520, 320},
    {"exit_title_1.png", 400, 80},
    {"exit_title_2.png", 400, 80},
    {"exit_yes.png", 150, 80},
    {"exit_no.png", 150, 80},
    {"loading_LandScape_background.png", 1024, 768},
    {"Loading_loading.png", 220, 60},
    {"Loading_dot_animation.png", 12, 12},
    {"LoadingScreen_ProgressBack.png", 500, 40},
    {"LoadingScreen_ProgressFront.png", 480, 30},
    {"HandHint.png", 90, 110},
};

void writeGrey(const fs::path& file, int w, int h) {
    eng::Pixels px;
    px.width = w;
    px.height = h;
    px.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
    std::string error;
    eng::writePng(px, file.string(), error);
}

// Written once per test process, removed at its exit.
const fs::path& placeholderDir() {
    static const fs::path dir = [] {
        char pattern[] = "/tmp/gf-menu-placeholders-XXXXXX";
        const fs::path made = mkdtemp(pattern);
        for (const Placeholder& p : kPlaceholders) {
            if (fs::exists(fs::path(GF_ASSET_DIR) / p.name)) continue;
            writeGrey(made / p.name, p.width, p.height);
        }
        for (int i = 1; i <= 11; ++i) {
            for (auto [pattern, w, h] : {std::tuple{"level_icon_%d.png", 600, 450},
                                         std::tuple{"level_title_%d.png", 400, 70}}) {
                const std::string name = app::numbered(pattern, i);
                if (!fs::exists(fs::path(GF_ASSET_DIR) / name)) writeGrey(made / name, w, h);
            }
        }
        for (int i = 1; i <= 23; ++i) {
            const std::string name = app::numbered("LoadingAnim%d.png", i);
            if (!fs::exists(fs::path(GF_ASSET_DIR) / name)) writeGrey(made / name, 200, 200);
        }
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(placeholderDir(), ec);
        });
        return made;
    }();
    return dir;
}

automation::DriverOptions menuOptions() {
    automation::DriverOptions o;
    o.assetRoots = {GF_ASSET_DIR, placeholderDir()};
    return o;
}

}  // namespace

MenuTest::MenuTest() : d((registerTestScreens(), gameHooks()), menuOptions()) {}

ProbeActivity* MenuTest::startProbe() {
    d.start("ProbeActivity");
    return running<ProbeActivity>();
}

eng::Vec2 centre(const eng::Node* node) {
    const eng::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
}
