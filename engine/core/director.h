#pragma once
// The director runs the frame loop and owns the engine's services. There is one current director
// per process (Director::get()); tests make a fresh one per test.
//
// One frame (frame(dt)):
//   0. a pending scene replacement (or fade stage) takes effect;
//   1. deliver the input queued since the last frame (dropped while input is off or fading);
//   2. advance actions, then engine steps (particles);
//   3. per-frame steps;
//   4. due timers;
//   5. draw (when drawing is on), then pending render-to-texture saves;
//   then nodes removed during the frame are destroyed.
// Actions and timers started during frame N count from frame N's time; started between frames
// they count from the next frame's time. Nothing runs while the animation is stopped
// (background): frame() returns at once and time does not pass.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/core/store.h"
#include "engine/core/texture.h"

namespace eng {

class Scheduler;
class EventDispatcher;

enum class ResolutionPolicy { ExactFit, ShowAll, NoBorder };

// The drawing surface: a real window or a headless stand-in.
class View {
  public:
    virtual ~View() = default;
    // The surface size in pixels.
    virtual Size frameSize() const = 0;
    virtual void setDesignResolution(Size design, ResolutionPolicy policy) {
        design_ = design, policy_ = policy, hasDesign_ = true;
    }
    bool hasDesignResolution() const { return hasDesign_; }
    Size designSize() const { return hasDesign_ ? design_ : frameSize(); }
    ResolutionPolicy policy() const { return policy_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

  private:
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    bool hasDesign_ = false;
    std::string name_;
};

// Bit depths requested for the drawing surface before the view exists.
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// The four calls the engine makes into the game.
class AppDelegate {
  public:
    virtual ~AppDelegate() = default;
    virtual ContextAttributes contextAttributes() { return {}; }
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

// Everything a director needs from its backend.
struct Services {
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Host> host;
    std::unique_ptr<Renderer> renderer;  // may be null: nothing is drawn, captures fail cleanly
    std::filesystem::path writableDir;   // the store file and saved pictures go here
    std::vector<std::filesystem::path> assetRoots;
    uint64_t seed = 0x5eed;
};

class Director {
  public:
    explicit Director(Services services);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The current director (the most recently constructed one still alive).
    static Director& get();
    static bool exists();

    // --- view and timing ---
    View* view() const { return view_.get(); }
    void setView(std::unique_ptr<View> view) { view_ = std::move(view); }
    // The design size once a design resolution is set (1024 x 768 here), else the frame size.
    Size winSize() const;
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool displayStats() const { return displayStats_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }

    // --- scenes ---
    // Makes the scene the running scene at once (the first scene, or a test's `start`).
    void runWithScene(std::unique_ptr<Scene> scene);
    // Replaces the running scene at the start of the next frame; a later request before then
    // overrides an earlier one. With fade > 0: a fade through `color` of that many seconds (the
    // old scene darkens for fade/2, the new one brightens for fade/2; input off throughout).
    void replaceScene(std::unique_ptr<Scene> scene, double fade = 0, Color3B color = {0, 0, 0});
    // Replaces the running scene immediately, with no fade (test aid; not from inside a frame).
    void replaceSceneNow(std::unique_ptr<Scene> scene);
    Scene* runningScene() const;
    bool isFading() const;
    bool hasPendingScene() const;
    // Stops the loop after the current frame.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    // --- background / foreground ---
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // --- the frame ---
    void frame(double dt);
    double time() const { return time_; }
    uint64_t frameCount() const { return frames_; }
    bool inFrame() const { return inFrame_; }
    // Headless runs draw only when a picture is asked for.
    void setDrawingEnabled(bool on) { drawing_ = on; }
    // The current frame as a draw list (running scene plus any fade overlay).
    DrawList buildDrawList() const;

    // --- input ---
    // Queued and delivered in step (1) of the next frame; dropped at once while input is off.
    void queueTouches(TouchPhase phase, Touches touches);
    void queueKeyReleased(int keyCode);
    // App-wide switch (TouchOn / TouchOff). Events that arrive while off are dropped.
    void setInputEnabled(bool on) { inputEnabled_ = on; }
    bool isInputEnabled() const { return inputEnabled_; }

    // --- render to texture ---
    // Records `root`'s drawing now (holding its textures); after the next frame's draw renders it
    // into a 1024 x 768 RGBA target and writes `fileName` in the writable directory (temporary
    // name, then rename), encoding off the main thread. `done(ok, fullPath)` runs on the main
    // thread once the file is whole on disk (or the write failed). In a headless run the next
    // frame waits for the encoder so every machine sees the same frames.
    using SaveCallback = std::function<void(bool ok, const std::string& fullPath)>;
    void captureNode(const Node& root, const std::string& fileName, SaveCallback done);
    int pendingCaptures() const;
    void setWaitForCaptures(bool wait) { waitForCaptures_ = wait; }

    // --- services ---
    Scheduler& scheduler();
    EventDispatcher& dispatcher();
    TextureCache& textures() { return *textures_; }
    AssetPaths& assetPaths() { return assetPaths_; }
    Audio& audio() { return *services_.audio; }
    Platform& platform() { return *services_.platform; }
    Host& host() { return *services_.host; }
    Renderer* renderer() { return services_.renderer.get(); }
    Store& store() { return *store_; }
    Random& random() { return random_; }
    const std::filesystem::path& writableDir() const { return services_.writableDir; }

    // Nodes detached during a frame are kept here until its end.
    void retire(std::unique_ptr<Node> node);

    struct Impl;

  private:
    Services services_;
    AssetPaths assetPaths_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Store> store_;
    Random random_;
    std::unique_ptr<View> view_;
    std::unique_ptr<Impl> impl_;
    double interval_ = 1.0 / 60;
    double time_ = 0;
    uint64_t frames_ = 0;
    bool displayStats_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool inFrame_ = false;
    bool drawing_ = true;
    bool inputEnabled_ = true;
    bool waitForCaptures_ = false;
};

}  // namespace eng
