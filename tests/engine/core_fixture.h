#pragma once
// A director on the manual 1/60 s clock with recording services, a fresh writable folder and a
// running scene, plus small probes (a logging action, a drawing node) for the core tests.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/headless/recording.h"

namespace eng::coretest {

inline constexpr double kDt = 1.0 / 60;

// Writes one line per call into a shared log, so tests can see the order of everything in a frame.
struct Log {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
    void clear() { lines.clear(); }
};

// An interval action that only reports what the action manager does with it.
class ProbeAction : public Action {
  public:
    ProbeAction(double duration, std::vector<double>* steps, int* starts = nullptr)
        : duration_(duration), steps_(steps), starts_(starts) {}
    void start(Node* target) override {
        Action::start(target);
        elapsed_ = 0;
        if (starts_) ++*starts_;
    }
    double step(double dt) override {
        if (steps_) steps_->push_back(dt);
        elapsed_ += dt;
        if (onStep) onStep();
        return isDone() ? elapsed_ - duration_ : -1;
    }
    bool isDone() const override { return elapsed_ >= duration_ - kTimeEpsilon; }
    double duration() const override { return duration_; }
    std::function<void()> onStep;

  private:
    double duration_;
    double elapsed_ = 0;
    std::vector<double>* steps_;
    int* starts_;
};

// A node that draws one solid quad whose red channel is its id (for drawing-order tests).
class MarkNode : public Node {
  public:
    explicit MarkNode(int id, bool* destroyed = nullptr) : id_(id), destroyed_(destroyed) {
        setContentSize({10, 10});
    }
    ~MarkNode() override {
        if (destroyed_) *destroyed_ = true;
    }
    std::string className() const override { return "MarkNode"; }

  protected:
    void draw(DrawList& out, const Affine& world) const override {
        DrawCommand c;
        c.transform = world;
        c.quad = {{0, 0}, contentSize()};
        c.color = {static_cast<uint8_t>(id_), 0, 0, static_cast<uint8_t>(opacity())};
        out.push_back(c);
    }

  private:
    int id_;
    bool* destroyed_;
};

// Ids (red channel) of a draw list, in drawing order.
inline std::vector<int> drawnIds(const DrawList& list) {
    std::vector<int> ids;
    for (const auto& c : list) ids.push_back(c.color.r);
    return ids;
}

class LoggingRenderer : public Renderer {
  public:
    explicit LoggingRenderer(Log* log) : log_(log) {}
    void drawFrame(const DrawList&) override { log_->add("draw"); }
    bool renderToPixels(const DrawList&, int, int, Pixels&) override { return false; }

  private:
    Log* log_;
};

// A whole file as bytes ("" when it cannot be read), and a file written with exactly `bytes`.
inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
inline void writeAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::filesystem::path freshDir(const std::string& what) {
    static std::atomic<int> counter{0};
    auto d =
        std::filesystem::temp_directory_path() /
        ("gf_core_" + what + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

class CoreWorld : public ::testing::Test {
  protected:
    void SetUp() override { makeDirector(nullptr); }

    void makeDirector(std::unique_ptr<Renderer> renderer) {
        director.reset();
        if (dir.empty()) dir = freshDir("world");
        Services s;
        auto audio = std::make_unique<headless::RecordingAudio>();
        auto platform = std::make_unique<headless::RecordingPlatform>();
        auto host = std::make_unique<headless::RecordingHost>();
        this->audio = audio.get();
        s.audio = std::move(audio);
        s.platform = std::move(platform);
        s.host = std::move(host);
        s.renderer = std::move(renderer);
        s.writableDir = dir;
        s.assetRoots = {dir};
        director = std::make_unique<Director>(std::move(s));
        auto sc = Scene::create();
        scene = sc.get();
        director->runWithScene(std::move(sc));
    }

    void TearDown() override {
        director.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director->frame(kDt);
    }
    uint64_t frame() const { return director->frameCount(); }

    template <class T = Node>
    T* add(Node* parent = nullptr, int z = 0) {
        return (parent ? parent : scene)->addChild(std::make_unique<T>(), z);
    }
    MarkNode* mark(int id, Node* parent = nullptr, int z = 0, bool* destroyed = nullptr) {
        return (parent ? parent : scene)->addChild(std::make_unique<MarkNode>(id, destroyed), z);
    }

    // A touch in the next frame's step (1).
    void touch(TouchPhase phase, Vec2 at, int id = 0) {
        Touch t;
        t.id = id;
        t.location = at;
        director->queueTouches(phase, {t});
    }

    std::filesystem::path dir;
    std::unique_ptr<Director> director;
    headless::RecordingAudio* audio = nullptr;
    Scene* scene = nullptr;
};

}  // namespace eng::coretest
