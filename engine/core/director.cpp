// The director: the frame loop, scenes and fades, input queue, render-to-texture requests, and the
// services every screen reaches through it.

#include "engine/core/director.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/core/capture_queue.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/file_io.h"
#include "engine/core/node_internals.h"
#include "engine/core/scheduler.h"

namespace eng {

namespace {

// Directors alive, oldest first; the current one is the last. A stack rather than a single
// pointer so a test may make a second director and drop it again.
std::vector<Director*>& directors() {
    static std::vector<Director*> stack;
    return stack;
}

// Silent stand-ins for services a backend left out, so a missing seam is never a null deref.
class NullAudio : public Audio {
  public:
    int playEffect(const std::string&, bool) override { return 0; }
    void stopEffect(int) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
};
class NullPlatform : public Platform {
  public:
    bool openUrl(const std::string&) override { return false; }
    void messageBox(const std::string&, const std::string&) override {}
};
class NullHost : public Host {
  public:
    bool callStatic(const std::string&, const std::string&, const std::string&,
                    std::optional<bool>) override {
        return false;
    }
};

}  // namespace

struct Director::Impl {
    Scheduler scheduler;
    EventDispatcher dispatcher;
    std::unique_ptr<CaptureQueue> captures;

    std::unique_ptr<Scene> running;
    // A scene was left this frame: once it is gone, the pictures only it used go too.
    bool sceneLeft = false;

    // The latest replacement request; it takes effect in the first frame after the one that asked.
    std::unique_ptr<Scene> pending;
    double pendingFade = 0;
    Color3B pendingColor;
    uint64_t pendingFrame = 0;

    struct Fade {
        bool active = false;
        double start = 0;
        double duration = 0;
        Color3B color;
        bool switched = false;
        std::unique_ptr<Scene> incoming;  // before the switch
        std::unique_ptr<Scene> outgoing;  // after the switch, until the end
    } fade;

    struct InputEvent {
        bool isKey = false;
        int keyCode = 0;
        TouchPhase phase = TouchPhase::Began;
        Touches touches;
    };
    std::vector<InputEvent> input;
    struct Track {
        Vec2 start, last;
    };
    std::map<int, Track> touchTrack;

    std::vector<std::unique_ptr<Node>> retired;
};

Director::Director(Services services) : services_(std::move(services)) {
    if (!services_.audio) services_.audio = std::make_unique<NullAudio>();
    if (!services_.platform) services_.platform = std::make_unique<NullPlatform>();
    if (!services_.host) services_.host = std::make_unique<NullHost>();
    assetPaths_.setRoots(services_.assetRoots);
    textures_ = std::make_unique<TextureCache>(assetPaths_);
    // Temporary files a killed writer left (pictures, screenshots); the store sees to its own.
    if (!services_.writableDir.empty()) removeStaleTemporaries(services_.writableDir);
    store_ = std::make_unique<Store>(services_.writableDir);
    random_.seed(services_.seed);
    impl_ = std::make_unique<Impl>();
    impl_->captures = std::make_unique<CaptureQueue>();
    directors().push_back(this);
}

Director::~Director() {
    // Scenes go while the scheduler they are listed in and this director (which their nodes may
    // still ask for) are alive.
    Impl& im = *impl_;
    im.input.clear();
    for (std::unique_ptr<Scene>* s :
         {&im.running, &im.fade.outgoing, &im.fade.incoming, &im.pending}) {
        if (*s) (*s)->setRunningRecursive(false);
    }
    im.running.reset();
    im.fade.outgoing.reset();
    im.fade.incoming.reset();
    im.pending.reset();
    while (!im.retired.empty()) {
        auto batch = std::move(im.retired);
        im.retired.clear();
        batch.clear();
    }
    im.captures.reset();  // waits for writes in flight
    auto& stack = directors();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

Director& Director::get() {
    if (directors().empty()) throw std::logic_error("eng::Director::get(): no director exists");
    return *directors().back();
}

bool Director::exists() {
    return !directors().empty();
}

Size Director::winSize() const {
    if (!view_) return kDesignSize;
    return view_->designSize();
}

Scheduler& Director::scheduler() {
    return impl_->scheduler;
}
EventDispatcher& Director::dispatcher() {
    return impl_->dispatcher;
}

// --- scenes -----------------------------------------------------------------------------------

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    replaceSceneNow(std::move(scene));
}

void Director::replaceSceneNow(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    // NOTE: inside a frame a handler of the running scene may be on the stack; swapping the scene
    // there would destroy it under its feet, so the swap waits for the next frame like any other.
    if (inFrame_) {
        replaceScene(std::move(scene));
        return;
    }
    Impl& im = *impl_;
    if (im.pending) im.pending.reset();
    if (im.fade.active) {
        im.fade.active = false;
        if (im.fade.outgoing) im.fade.outgoing->setRunningRecursive(false);
        im.fade.outgoing.reset();
        im.fade.incoming.reset();
    }
    std::unique_ptr<Scene> old = std::move(im.running);
    if (old) old->setRunningRecursive(false);
    const bool left = old != nullptr;
    old.reset();
    im.running = std::move(scene);
    im.running->setRunningRecursive(true);
    if (left) textures_->removeUnused();
}

void Director::replaceScene(std::unique_ptr<Scene> scene, double fade, Color3B color) {
    if (!scene) return;
    Impl& im = *impl_;
    // The overridden request was never running; it may still be referenced by the caller's stack
    // frame (its factory), so it is retired rather than destroyed here.
    if (im.pending) retire(std::move(im.pending));
    im.pending = std::move(scene);
    im.pendingFade = std::isfinite(fade) && fade > 0 ? fade : 0;
    im.pendingColor = color;
    im.pendingFrame = frames_;
}

Scene* Director::runningScene() const {
    return impl_->running.get();
}
bool Director::isFading() const {
    return impl_->fade.active;
}
bool Director::hasPendingScene() const {
    return impl_->pending != nullptr;
}

// --- input ------------------------------------------------------------------------------------

void Director::queueTouches(TouchPhase phase, Touches touches) {
    Impl& im = *impl_;
    // Start and previous points follow the finger itself, whether or not its events are delivered.
    for (Touch& t : touches) {
        auto it = im.touchTrack.find(t.id);
        if (phase == TouchPhase::Began) {
            t.start = t.previous = t.location;
            im.touchTrack[t.id] = {t.location, t.location};
            continue;
        }
        if (it != im.touchTrack.end()) {
            t.start = it->second.start;
            t.previous = it->second.last;
            it->second.last = t.location;
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
                im.touchTrack.erase(it);
        } else if (t.start == Vec2{} && t.previous == Vec2{}) {
            t.start = t.previous = t.location;
        }
    }
    // Switched off when it arrives: dropped now, so turning input back on before the next frame
    // (a capture callback at the frame's start, the driver between frames) cannot revive it.
    if (!inputEnabled_) return;
    Impl::InputEvent e;
    e.phase = phase;
    e.touches = std::move(touches);
    im.input.push_back(std::move(e));
}

void Director::queueKeyReleased(int keyCode) {
    if (!inputEnabled_) return;
    Impl::InputEvent e;
    e.isKey = true;
    e.keyCode = keyCode;
    impl_->input.push_back(std::move(e));
}

// --- render to texture ------------------------------------------------------------------------

void Director::captureNode(const Node& root, const std::string& fileName, SaveCallback done) {
    DrawList list;
    const Affine parentToWorld = root.parent() ? root.parent()->nodeToWorld() : Affine::identity();
    root.visit(list, parentToWorld);
    impl_->captures->record(std::move(list), services_.writableDir / fileName, std::move(done));
}

int Director::pendingCaptures() const {
    return impl_->captures->pending();
}

void Director::retire(std::unique_ptr<Node> node) {
    if (node) impl_->retired.push_back(std::move(node));
}

// --- the frame --------------------------------------------------------------------------------

DrawList Director::buildDrawList() const {
    DrawList list;
    const Impl& im = *impl_;
    if (im.running) im.running->visit(list, Affine::identity());
    if (im.fade.active && im.fade.duration > 0) {
        const double half = im.fade.duration / 2;
        const double e = time_ - im.fade.start;
        double a = im.fade.switched ? 1 - (e - half) / half : e / half;
        a = std::clamp(a, 0.0, 1.0);
        DrawCommand c;
        const Size s = winSize();
        c.quad = {{0, 0}, s};
        c.color = {im.fade.color.r, im.fade.color.g, im.fade.color.b,
                   static_cast<uint8_t>(std::lround(a * 255))};
        list.push_back(std::move(c));
    }
    return list;
}

void Director::frame(double dt) {
    if (!animating_ || ended_) return;
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    Impl& im = *impl_;
    inFrame_ = true;
    time_ += dt;
    ++frames_;
    im.scheduler.beginFrame(time_, dt);

    im.captures->deliverCompleted(waitForCaptures_);

    // (0) scene changes.
    auto advanceFade = [&] {
        auto& f = im.fade;
        const double e = time_ - f.start;
        if (!f.switched && e >= f.duration / 2 - kTimeEpsilon) {
            f.switched = true;
            f.outgoing = std::move(im.running);
            if (f.outgoing) f.outgoing->setRunningRecursive(false);
            im.running = std::move(f.incoming);
            im.running->setRunningRecursive(true);
        }
        if (f.switched && e >= f.duration - kTimeEpsilon) {
            if (f.outgoing) retire(std::move(f.outgoing));
            im.sceneLeft = true;
            f.active = false;
        }
    };
    if (im.fade.active) advanceFade();
    if (!im.fade.active && im.pending && frames_ > im.pendingFrame) {
        std::unique_ptr<Scene> next = std::move(im.pending);
        if (im.pendingFade > 0 && im.running) {
            im.fade = {};
            im.fade.active = true;
            im.fade.start = time_;
            im.fade.duration = im.pendingFade;
            im.fade.color = im.pendingColor;
            im.fade.incoming = std::move(next);
            advanceFade();
        } else {
            std::unique_ptr<Scene> old = std::move(im.running);
            if (old) {
                old->setRunningRecursive(false);
                retire(std::move(old));
                im.sceneLeft = true;
            }
            im.running = std::move(next);
            im.running->setRunningRecursive(true);
        }
    }
    // The old scene is frozen from the start of a fade to the switch; nothing else runs then.
    const bool frozen = im.fade.active && !im.fade.switched;

    // (1) input: dropped (not kept) while input is off or a fade runs. Events already queued are
    // checked again here: one switched off after they arrived (a handler earlier in this step)
    // means none of them is delivered.
    std::vector<Impl::InputEvent> events = std::move(im.input);
    im.input.clear();
    for (const auto& e : events) {
        if (!inputEnabled_ || im.fade.active || !im.running) continue;
        if (e.isKey) {
            im.dispatcher.dispatchKeyReleased(*im.running, e.keyCode);
        } else {
            im.dispatcher.dispatchTouches(*im.running, e.phase, e.touches);
        }
    }

    if (!frozen) {
        im.scheduler.stepActions();  // (2)
        im.scheduler.stepUpdates();  // (3)
        im.scheduler.fireTimers();   // (4)
    }

    // (5) draw, then the render-to-texture saves asked for since the last frame.
    if (drawing_ && services_.renderer) services_.renderer->drawFrame(buildDrawList());
    im.captures->afterDraw(services_.renderer.get());

    // Nodes detached during the frame; a destructor may detach more.
    while (!im.retired.empty()) {
        auto batch = std::move(im.retired);
        im.retired.clear();
        batch.clear();
    }
    // A window's game keeps one cache for its whole life: without this every screen ever shown
    // stays decoded (and uploaded) until a photo empties the cache.
    if (im.sceneLeft) {
        im.sceneLeft = false;
        textures_->removeUnused();
    }
    im.scheduler.endFrame();
    inFrame_ = false;
    if (services_.host) services_.host->afterFrame(*this);
}

}  // namespace eng
