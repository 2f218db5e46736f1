/*
 * Plays the game a frame at a time on behalf of a script and reads back the scene tree and the
 * runtime's recorders. Construction chooses the data folder and builds the runtime, but no scene
 * is started until launch() or start(). Touch and back-key calls queue an event on the director
 * and then run a frame through step(), so a query made afterwards sees the result of that frame.
 * Image queries share one walk of the tree in drawing order, reversed so that the topmost sprite
 * is number 1.
 */
#include "automation/driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/particles.h"
#include "engine/core/renderer.h"

namespace automation {
namespace {

constexpr eng::Rect kScreen{{0, 0}, {1024, 768}};

std::filesystem::path makeTempDir() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "glimmerfete-XXXXXX").string();
    // mkdtemp creates the folder and writes the chosen name over the X's in place, so pattern must
    // be a writable string and holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw DriverError("cannot create a temporary writable directory under " + base.string());
    return pattern;
}

// The part of `box` that lies on the screen; empty when none does (an edge alone is not a
// place a finger can touch).
eng::Rect onScreen(const eng::Rect& box) {
    // A box from x = 1000 to 1100 is cut to 1000..1024, so at() touches x = 1012 and not the box's
    // own centre at 1050, which is off the screen.
    const float x0 = std::max(box.minX(), kScreen.minX());
    const float y0 = std::max(box.minY(), kScreen.minY());
    const float x1 = std::min(box.maxX(), kScreen.maxX());
    const float y1 = std::min(box.maxY(), kScreen.maxY());
    if (x1 <= x0 || y1 <= y0) return {};
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// Visits the tree in drawing order: negative-z children, the node, the other children.
template <class F>
void visitInDrawOrder(eng::Node* node, const F& f) {
    // Relies on the children being sorted by z-order: the first loop stops at the first child with
    // z of 0 or more, and the last loop carries on from that same index.
    const auto& kids = node->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i) visitInDrawOrder(kids[i], f);
    f(node);
    for (; i < kids.size(); ++i) visitInDrawOrder(kids[i], f);
}

std::string fmt(float v) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros, so 512.0 is written as 512 and
    // 0.50 as 0.5.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

Driver::Driver(GameHooks hooks, DriverOptions options)
    : hooks_(std::move(hooks)), options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        dataDir_ = makeTempDir();
        ownsDataDir_ = true;
        scratch_ = std::make_unique<eng::ScratchFolder>(dataDir_);
    } else {
        // A folder named by the caller is created when missing and is left in place at the end,
        // since ownsDataDir_ stays false.
        dataDir_ = options_.dataDir;
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
        if (ec) throw DriverError("cannot create " + dataDir_.string() + ": " + ec.message());
    }
    try {
        setUp();
    } catch (...) {
        // No destructor runs for a driver that never finished building: tidy up here.
        runtime_.director.reset();
        // A failed removal is ignored so that the caller gets the error from setUp() and not one
        // from the tidying.
        if (ownsDataDir_) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir_, ec);
        }
        throw;
    }
}

void Driver::setUp() {
    // Every run starts from the values the game has at launch, even when one process runs many.
    if (hooks_.resetState) hooks_.resetState();

    eng::headless::Options o;
    o.writableDir = dataDir_;
    o.assetRoots = options_.assetRoots;
    o.seed = options_.seed;
    if (hooks_.makeHost) {
        auto h = hooks_.makeHost(dataDir_);
        // The plain pointer is taken before ownership moves into the options; it is valid only
        // while the runtime keeps the host.
        host_ = h.get();
        o.host = std::move(h);
    }
    runtime_ = options_.makeRuntime ? options_.makeRuntime(std::move(o))
                                    : eng::headless::makeRuntime(std::move(o));
    // Without a makeHost hook the runtime's own host is used. host() and hostCalls() dereference
    // host_ with no test, so a runtime that brings none is refused here.
    if (!host_) host_ = runtime_.host;
    if (!host_) throw DriverError("the runtime has no recording host");
    // A runtime may have no view, and a design resolution that makeRuntime has already set is
    // kept.
    eng::View* view = director().view();
    if (view && !view->hasDesignResolution())
        view->setDesignResolution(eng::kDesignSize, eng::ResolutionPolicy::ExactFit);
}

Driver::~Driver() {
    // The scene and its nodes go before the app and before the files they may still write.
    runtime_.director.reset();
    app_.reset();
    // scratch_ is still alive during this removal, because members are destroyed only after the
    // destructor's body.
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void Driver::launch() {
    if (!hooks_.makeApp) throw DriverError("the game has no app to launch");
    // Once app_ is set, background() and foreground() go through the delegate and no longer
    // straight to the director.
    app_ = hooks_.makeApp();
    if (!app_ || !app_->applicationDidFinishLaunching())
        throw DriverError("the app did not finish launching");
}

void Driver::start(const std::string& screenClass) {
    std::unique_ptr<eng::Scene> scene;
    if (hooks_.makeScene) scene = hooks_.makeScene(screenClass);
    // An unset hook and a hook that returns null end in the same message, and the running scene is
    // left as it was.
    if (!scene) throw DriverError("no screen class \"" + screenClass + "\"");
    if (director().runningScene())
        director().replaceSceneNow(std::move(scene));
    else
        director().runWithScene(std::move(scene));
}

// Each frame the driver runs passes through here, so both hooks see them all. An afterFrame hook
// that runs frames itself would re-enter this method.
void Driver::step() {
    if (options_.beforeFrame) options_.beforeFrame();
    runtime_.frames(1);
    if (options_.afterFrame) options_.afterFrame(*this);
}

void Driver::frames(int n) {
    // The end of the game is checked before each frame, so a long run stops early; a count of zero
    // or less runs nothing.
    for (int i = 0; i < n && !director().isEnded(); ++i) step();
}

void Driver::wait(double seconds) {
    // Written this way round so that NaN returns here too, along with zero and negative times.
    if (!(seconds > 0)) return;
    // 1e-9 keeps 0.5 s at 30 frames despite 0.5 * 60 landing a hair above 30 in binary.
    // Any time at all is at least one frame: rounded up, never down to nothing.
    double left = std::max(1.0, std::ceil(seconds / eng::headless::kFrameDt - 1e-9));
    // Long waits go in slices so the frame count never overflows an int.
    constexpr double kSlice = 1 << 30;
    // An infinite wait runs until the director ends, since taking a slice from infinity leaves
    // infinity.
    while (left > 0 && !director().isEnded()) {
        const double n = std::min(left, kSlice);
        frames(static_cast<int>(n));
        left -= n;
    }
}

// The index of a point is its touch id, and fingers_ carries each id's last state from one event
// to the next. After a press at x = 0 and a move to 50, a move to 100 reports previous 50 and
// start 0.
void Driver::send(eng::TouchPhase phase, const std::vector<eng::Vec2>& points) {
    eng::Touches list;
    list.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        if (fingers_.size() <= i) fingers_.resize(i + 1);
        eng::Touch& f = fingers_[i];
        eng::Touch t;
        t.id = static_cast<int>(i);
        t.location = points[i];
        if (phase == eng::TouchPhase::Began) {
            t.previous = t.start = points[i];
        } else {
            t.previous = f.location;
            t.start = f.start;
        }
        // Stored after every phase, even Ended, so the next event for this id has a previous
        // location; a new Began overwrites both previous and start.
        f = t;
        list.push_back(t);
    }
    director().queueTouches(phase, std::move(list));
    frames(1);
}

void Driver::tap(eng::Vec2 p) {
    press(p);
    release(p);
}
void Driver::press(eng::Vec2 p) {
    send(eng::TouchPhase::Began, {p});
}
void Driver::move(eng::Vec2 p) {
    send(eng::TouchPhase::Moved, {p});
}
void Driver::release(eng::Vec2 p) {
    send(eng::TouchPhase::Ended, {p});
}
void Driver::cancel(eng::Vec2 p) {
    send(eng::TouchPhase::Cancelled, {p});
}

void Driver::drag(eng::Vec2 from, eng::Vec2 to, int steps) {
    // With no steps the finger goes from the press directly to the release at `to`.
    if (steps < 0) steps = 0;
    press(from);
    for (int i = 1; i <= steps; ++i) {
        // The division is only reached with steps of at least 1. Four steps from x = 0 to 100 move
        // to 25, 50, 75 and 100, so the release repeats the last position, and the whole drag
        // takes steps + 2 frames.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        move({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    release(to);
}

void Driver::touches(eng::TouchPhase phase, const std::vector<eng::Vec2>& points) {
    if (points.empty()) throw DriverError("a touch event needs at least one point");
    send(phase, points);
}

void Driver::keyBack() {
    director().queueKeyReleased(eng::key::kBack);
    frames(1);
}

void Driver::background() {
    // A screen begun by start() alone has no delegate, so the director's animation is stopped
    // directly; foreground() mirrors this.
    if (app_)
        app_->applicationDidEnterBackground();
    else
        director().stopAnimation();
}

void Driver::foreground() {
    if (app_)
        app_->applicationWillEnterForeground();
    else
        director().startAnimation();
}

bool Driver::isDrawn(const eng::Node& node) {
    // The walk starts at the node itself, so its own flag counts like its ancestors'. Opacity and
    // sprites lying on top are not considered: a fully transparent or covered sprite still counts
    // as drawn.
    for (const eng::Node* n = &node; n; n = n->parent())
        if (!n->isVisible()) return false;
    const eng::Rect box = node.worldBoundingBox();
    return !box.isEmpty() && !onScreen(box).isEmpty();
}

std::vector<eng::Node*> Driver::showing(const std::string& image) const {
    std::vector<eng::Node*> found;
    eng::Scene* scene = director().runningScene();
    if (!scene) return found;
    visitInDrawOrder(scene, [&](eng::Node* n) {
        if (n->imageName() == image) found.push_back(n);
    });
    std::reverse(found.begin(), found.end());  // topmost first
    return found;
}

eng::Node* Driver::find(const std::string& image, int k) const {
    if (k < 1) return nullptr;
    std::vector<eng::Node*> drawn, hidden;
    for (eng::Node* n : showing(image)) (isDrawn(*n) ? drawn : hidden).push_back(n);
    // The two lists are never mixed: with two drawn sprites and one hidden, k = 3 gives null and
    // not the hidden one.
    const auto& pick = drawn.empty() ? hidden : drawn;
    return static_cast<size_t>(k) <= pick.size() ? pick[k - 1] : nullptr;
}

int Driver::drawnCount(const std::string& image) const {
    int count = 0;
    for (eng::Node* n : showing(image)) count += isDrawn(*n) ? 1 : 0;
    return count;
}

eng::Vec2 Driver::at(const std::string& image, int k) const {
    int seen = 0;
    for (eng::Node* n : showing(image)) {
        // Undrawn nodes are skipped before ++seen is evaluated, so k numbers drawn sprites only. A
        // k below 1 gives the topmost one here, whereas find() returns null for it.
        if (!isDrawn(*n) || ++seen < k) continue;
        const eng::Rect r = onScreen(n->worldBoundingBox());
        return {r.midX(), r.midY()};
    }
    std::string what = "no drawn sprite showing \"" + image + "\"";
    // By now seen is the number of drawn matches: asking for the third of one ends the message in
    // "#3 (1 drawn)".
    if (k > 1) what += " #" + std::to_string(k) + " (" + std::to_string(seen) + " drawn)";
    throw DriverError(what);
}

std::string Driver::screen() const {
    eng::Scene* scene = director().runningScene();
    return scene ? scene->screenClass() : std::string();
}

int Driver::layerCount(const std::string& cls) const {
    int count = 0;
    if (eng::Scene* scene = director().runningScene())
        visitInDrawOrder(scene, [&](eng::Node* n) { count += n->className() == cls ? 1 : 0; });
    return count;
}

bool Driver::store(const std::string& key) const {
    return runtime_.director->store().getBool(key);
}

std::optional<std::string> Driver::var(const std::string& name) const {
    // With no hook set, every name reads as unknown; setVar() likewise returns false.
    return hooks_.getVar ? hooks_.getVar(name) : std::nullopt;
}

bool Driver::setVar(const std::string& name, const std::string& value) {
    return hooks_.setVar && hooks_.setVar(name, value);
}

int Driver::soundCount(const std::string& file) const {
    // A runtime without an audio recorder reads as zero starts, which a caller cannot tell from
    // silence.
    return runtime_.audio ? runtime_.audio->startCount(file) : 0;
}

bool Driver::playing(const std::string& file) const {
    return runtime_.audio && runtime_.audio->isLooping(file);
}

int Driver::hostCalls(const std::string& method) const {
    return host_->count(method);
}

int Driver::urls() const {
    return runtime_.platform ? static_cast<int>(runtime_.platform->urls.size()) : 0;
}

int Driver::messages() const {
    return runtime_.platform ? static_cast<int>(runtime_.platform->messages.size()) : 0;
}

int Driver::particles(const std::string& plist) const {
    int count = 0;
    eng::Scene* scene = director().runningScene();
    if (!scene) return 0;
    visitInDrawOrder(scene, [&](eng::Node* n) {
        auto* ps = dynamic_cast<eng::ParticleSystem*>(n);
        if (!ps) return;
        const std::string& src = ps->sourceFile();
        // Either the full source path or its bare file name matches: "fx/star.plist" is found by
        // that path and by "star.plist".
        if (src == plist || std::filesystem::path(src).filename() == plist) ++count;
    });
    return count;
}

bool Driver::fileExists(const std::string& name) const {
    std::error_code ec;
    // A lookup that fails with an error counts as a missing file and does not throw.
    return std::filesystem::exists(dataDir_ / name, ec);
}

bool Driver::ended() const {
    return runtime_.director->isEnded();
}

std::string Driver::dump() const {
    std::ostringstream out;
    eng::Scene* scene = director().runningScene();
    if (!scene) return "(no running scene)\n";
    // A named type is used because the walk has to call itself for the children.
    struct Walk {
        std::ostringstream& out;
        void operator()(const eng::Node* n, int depth) const {
            const std::string image = n->imageName();
            out << depth << ' ' << n->className() << " image=\"" << image << "\" pos=("
                << fmt(n->position().x) << ',' << fmt(n->position().y) << ") scale=("
                << fmt(n->scaleX()) << ',' << fmt(n->scaleY()) << ") rot=" << fmt(n->rotation())
                << " opacity=" << n->opacity() << " visible=" << (n->isVisible() ? "yes" : "no")
                << " z=" << n->zOrder() << " tag=" << n->tag()
                << " actions=" << n->numberOfRunningActions() << '\n';
            // Children follow their parent whatever their z, so a child with negative z is listed
            // after the parent although it is drawn before it.
            for (const eng::Node* c : n->children()) (*this)(c, depth + 1);
        }
    };
    Walk{out}(scene, 0);
    return out.str();
}

bool Driver::screenshot(const std::filesystem::path& file) {
    eng::Pixels pixels;
    // Scripts always get the design space: a window of another size is drawn again at 1024 x 768.
    const eng::View* view = director().view();
    bool ok = false;
    // With no view, or a window already at design size, the runtime's own capture is enough.
    // Otherwise the scene is rendered again, and without a renderer ok stays false.
    if (!view || view->frameSize() == eng::kDesignSize) {
        ok = runtime_.screenshot(pixels);
    } else if (eng::Renderer* r = director().renderer()) {
        ok = r->renderToPixels(director().buildDrawList(), 1024, 768, pixels);
    }
    if (!ok) {
        eng::log::error("screenshot: the picture could not be drawn");
        return false;
    }
    std::error_code ec;
    // The error code is not read: if the folder cannot be made, writing the file is what fails and
    // gets logged. A bare file name has no parent to create.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!eng::writePng(pixels, file.string(), error)) {
        eng::log::error("screenshot: %s", error.c_str());
        return false;
    }
    return true;
}

void Driver::seed(uint64_t s) {
    // Takes effect in the middle of a run, while options_.seed is handed over when the runtime is
    // built.
    director().random().seed(s);
}

}  // namespace automation
