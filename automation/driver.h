#pragma once
// The driver: plays the game headless (or in a window) the way a person would, and answers
// questions about what is on screen. The C++ tests and the play-script runner both stand on it.
//
// It knows only the engine; the game is reached through GameHooks, which the composition root
// (main/game_hooks.h) fills in. Sprites are addressed by the image they show, like a finger
// pointing at a picture: "drawn" means the sprite and every ancestor are visible and its world box
// is not empty and lies at least partly on the 1024 x 768 screen; its touch point is the centre of
// the part of that box on the screen.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/file_io.h"
#include "engine/core/scene.h"
#include "engine/core/types.h"
#include "engine/headless/headless.h"

namespace automation {

// A touch at a sprite that is not drawn, an unknown screen class, and the like.
class DriverError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct GameHooks {
    std::function<std::unique_ptr<eng::AppDelegate>()> makeApp;                // launch: main menu
    std::function<std::unique_ptr<eng::Scene>(const std::string&)> makeScene;  // by screen class
    std::function<std::optional<std::string>(const std::string&)> getVar;
    std::function<bool(const std::string&, const std::string&)> setVar;
    std::function<void()> resetState;
    // Optional: the host the game talks to, given the writable directory. Null: a plain recording
    // host on which every method is present and does nothing. Its afterFrame (host work between
    // frames, on the game clock) runs at the end of every frame, called by the director.
    std::function<std::unique_ptr<eng::headless::RecordingHost>(
        const std::filesystem::path& writableDir)>
        makeHost;
};

class Driver;

struct DriverOptions {
    std::filesystem::path dataDir;  // empty: a fresh temporary directory, removed at exit
    std::vector<std::filesystem::path> assetRoots;
    uint64_t seed = 1;
    // Optional: builds the runtime instead of the headless one (a script played in a window).
    // The hook must honour the options it is given (writable dir, assets, seed, host).
    std::function<eng::headless::Runtime(eng::headless::Options)> makeRuntime;
    // Optional: runs before every frame (a window pumps its events and waits for its refresh).
    std::function<void()> beforeFrame;
    // Optional: runs after every frame, once the host has had its turn (autoplay's screenshots).
    std::function<void(Driver&)> afterFrame;
};

class Driver {
  public:
    explicit Driver(GameHooks hooks, DriverOptions options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // The app's start-up: the main menu running.
    void launch();
    // Replaces the running scene at once, without a fade, by a new scene of that screen class.
    // Throws DriverError for a class the game does not know.
    void start(const std::string& screenClass);

    // Time. wait() runs whole frames, rounded up (0.5 s is 30 frames).
    void frames(int n);
    void wait(double seconds);

    // One finger (touch id 0). tap: began, a frame, ended, a frame; the others: one event, a
    // frame. drag: began at `from`, `steps` moves along the line to `to`, ended at `to`, a frame
    // after each event.
    void tap(eng::Vec2 p);
    void press(eng::Vec2 p);
    void move(eng::Vec2 p);
    void release(eng::Vec2 p);
    void cancel(eng::Vec2 p);
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 10);
    // One event with several touches (ids 0, 1, ...), the first listed first; then a frame.
    void touches(eng::TouchPhase phase, const std::vector<eng::Vec2>& points);

    // The back key (released), then a frame. background/foreground: what the window does when
    // it is minimised and restored (the app delegate's two calls); no frame is run.
    void keyBack();
    void background();
    void foreground();

    // Sprites by image name: the K-th (from 1) drawn sprite from the top showing IMAGE; its
    // touch point is the centre of the on-screen part of its world box. Throws DriverError when
    // there is no such drawn sprite.
    eng::Vec2 at(const std::string& image, int k = 1) const;
    // The K-th drawn sprite showing IMAGE; when none is drawn, the K-th undrawn from the top;
    // else null.
    eng::Node* find(const std::string& image, int k = 1) const;
    int drawnCount(const std::string& image) const;
    // Every node of the running scene showing IMAGE, topmost first, drawn or not.
    std::vector<eng::Node*> showing(const std::string& image) const;
    static bool isDrawn(const eng::Node& node);

    // The running screen's class ("" when no scene runs).
    std::string screen() const;
    // The running screen as its class: the running scene's first child of that class; null when
    // no scene runs or another screen does.
    template <class T>
    T* screenAs() const {
        const eng::Scene* scene = director().runningScene();
        if (scene == nullptr) return nullptr;
        for (eng::Node* child : scene->children())
            if (auto* typed = dynamic_cast<T*>(child)) return typed;
        return nullptr;
    }
    // Nodes of that class in the running scene.
    int layerCount(const std::string& cls) const;
    bool store(const std::string& key) const;
    std::optional<std::string> var(const std::string& name) const;
    bool setVar(const std::string& name, const std::string& value);
    int soundCount(const std::string& file) const;
    bool playing(const std::string& file) const;
    int hostCalls(const std::string& method) const;
    int urls() const;
    int messages() const;
    // Particle systems in the running scene built from that file.
    int particles(const std::string& plist) const;
    bool fileExists(const std::string& name) const;
    bool ended() const;
    // The scene tree, a node a line: depth, class, image, position, scale, rotation, opacity,
    // visible, z-order, tag, running actions.
    std::string dump() const;
    // A 1024 x 768 PNG of what is on screen now. False (and a message on stderr) on failure.
    bool screenshot(const std::filesystem::path& file);

    // Reseeds the engine's random generator.
    void seed(uint64_t s);

    eng::headless::Runtime& runtime() { return runtime_; }
    eng::Director& director() { return *runtime_.director; }
    const eng::Director& director() const { return *runtime_.director; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    eng::headless::RecordingHost& host() const { return *host_; }

  private:
    void setUp();
    void step();
    void send(eng::TouchPhase phase, const std::vector<eng::Vec2>& points);

    GameHooks hooks_;
    DriverOptions options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    // A data folder of our own is removed at the end: its files need no sync to the disk.
    std::unique_ptr<eng::ScratchFolder> scratch_;
    std::unique_ptr<eng::AppDelegate> app_;  // outlives the director (declared before it)
    eng::headless::Runtime runtime_;
    eng::headless::RecordingHost* host_ = nullptr;
    std::vector<eng::Touch> fingers_;  // last state of each touch id, for previous/start
};

}  // namespace automation
