// The gravity-mode emitter. Particles live in design (world) space from the moment they are
// emitted, so a system that moves leaves its older particles where they were (a trail), as
// particle editors preview it.
//
// Every random draw comes from the director's generator, in a fixed order per particle, so a
// seeded run replays exactly.
//
// A system whose image is missing still shows: each particle draws as a solid square in its
// colour. A child sees the burst (in the wrong shape) rather than nothing, and the texture cache
// has already named the missing file on stderr.

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/particles.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

bool nearlyEqual(const Affine& x, const Affine& y) {
    constexpr float e = 1e-4f;
    return std::fabs(x.a - y.a) < e && std::fabs(x.b - y.b) < e && std::fabs(x.c - y.c) < e &&
           std::fabs(x.d - y.d) < e && std::fabs(x.tx - y.tx) < e && std::fabs(x.ty - y.ty) < e;
}

}  // namespace

ParticleSystem::ParticleSystem(EmitterConfig config, std::string sourceFile)
    : config_(std::move(config)), sourceFile_(std::move(sourceFile)) {
    setWantsEngineStep(true);
    setAnchor({0, 0});
    loadTextures();
    particles_.reserve(static_cast<size_t>(std::max(0, config_.maxParticles)));
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    EmitterConfig config;
    std::string error;
    const std::filesystem::path found =
        Director::exists() ? Director::get().assetPaths().find(plistFile) : std::filesystem::path{};
    if (found.empty()) {
        eng::log::error("cannot find particle file %s; it will show nothing", plistFile.c_str());
        config.maxParticles = 0;
    } else if (!loadEmitterConfig(found.string(), config, error)) {
        eng::log::error("particles: %s; it will show nothing", error.c_str());
        config = EmitterConfig{};
        config.maxParticles = 0;
    }
    return std::make_unique<ParticleSystem>(std::move(config), plistFile);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Built before a director existed (a tool, a test): find the image now.
    if (textures_.empty()) loadTextures();
}

void ParticleSystem::loadTextures() {
    if (config_.textureFileName.empty() || !Director::exists()) return;
    textures_.push_back(Director::get().textures().get(config_.textureFileName));
    for (const std::string& name : config_.moreTextureFileNames)
        textures_.push_back(Director::get().textures().get(name));
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::emitOne() {
    Random& rnd = Director::get().random();
    auto var = [&rnd](float base, float variance) {
        return base + variance * static_cast<float>(rnd.minusOneToOne());
    };
    Particle p{};
    p.timeToLive = std::max(0.0f, var(config_.lifespan, config_.lifespanVariance));

    const Vec2 origin = nodeToWorld().apply({0, 0});
    const float px = var(0, config_.sourcePositionVariance.x);
    const float py = var(0, config_.sourcePositionVariance.y);
    p.pos = {origin.x + px, origin.y + py};

    float start[4], end[4];
    for (int i = 0; i < 4; ++i)
        start[i] = clamp01(var(config_.startColor[i], config_.startColorVariance[i]));
    for (int i = 0; i < 4; ++i)
        end[i] = clamp01(var(config_.finishColor[i], config_.finishColorVariance[i]));

    const float startSize = std::max(0.0f, var(config_.startSize, config_.startSizeVariance));
    const float endSizeDrawn = var(config_.finishSize, config_.finishSizeVariance);
    // -1 as the finish size means "keep the start size" in the editors' files.
    const float endSize = config_.finishSize == -1 ? startSize : std::max(0.0f, endSizeDrawn);

    const float spinStart = var(config_.startSpin, config_.startSpinVariance);
    const float spinEnd = var(config_.finishSpin, config_.finishSpinVariance);

    const float angle = var(config_.angle, config_.angleVariance) * kPi / 180.0f;
    const float speed = var(config_.speed, config_.speedVariance);
    // Angle 0 points right and 90 straight up (design space is y up).
    p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};

    // A particle born dead changes nothing over its (zero) life and is removed in this step.
    const float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
    for (int i = 0; i < 4; ++i) {
        p.color[i] = start[i];
        p.deltaColor[i] = (end[i] - start[i]) * inv;
    }
    p.size = startSize;
    p.deltaSize = (endSize - startSize) * inv;
    p.rotation = spinStart;
    p.deltaRotation = (spinEnd - spinStart) * inv;
    p.shape = emitted_++;
    particles_.push_back(p);
}

void ParticleSystem::engineStep(double dt) {
    if (active_ && config_.maxParticles > 0) {
        // Emission rate = maxParticles / lifespan, so a steady system stays just below full. A
        // zero lifespan is guarded so the rate stays finite (the count cap still applies).
        const double life = std::max(1e-3, static_cast<double>(config_.lifespan));
        const double interval = life / config_.maxParticles;
        const int room = config_.maxParticles - particleCount();
        // A particle whose life is 0 at most is gone in the step it is born, unseen: none is
        // made. (A file with no life and 100,000 particles made and dropped that many a frame.)
        const bool canLive = config_.lifespan + std::fabs(config_.lifespanVariance) > 0;
        if (room > 0 && canLive) {
            emitCounter_ += dt;
            // The small slack keeps sums of 1/60 from losing a particle to rounding.
            int n = static_cast<int>(std::floor(emitCounter_ / interval + 1e-9));
            n = std::min(n, room);
            for (int i = 0; i < n; ++i) emitOne();
            emitCounter_ -= n * interval;
            if (emitCounter_ < 0) emitCounter_ = 0;
        }
        elapsed_ += dt;
        if (config_.duration >= 0 && elapsed_ >= config_.duration - kTimeEpsilon) stopSystem();
    }

    const float fdt = static_cast<float>(dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= fdt;
        if (p.timeToLive <= 0) {
            // Swap-removal reorders the list, but the same way on every run.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.dir = p.dir + config_.gravity * fdt;
        p.pos = p.pos + p.dir * fdt;
        for (int c = 0; c < 4; ++c) p.color[c] = clamp01(p.color[c] + p.deltaColor[c] * fdt);
        p.size = std::max(0.0f, p.size + p.deltaSize * fdt);
        p.rotation += p.deltaRotation * fdt;
        ++i;
    }
}

void ParticleSystem::draw(DrawList& out, const Affine& world) const {
    if (particles_.empty()) return;
    // Particles are stored in design space. `world` is this node's node-to-design transform for
    // this visit; a capture of a subtree may use another one than the screen does, so map design
    // space through (world * nodeToWorld^-1). For the screen's own drawing that is the identity,
    // and using it exactly keeps unrotated particles on the fast axis-aligned path.
    const Affine mine = nodeToWorld();
    const Affine base = nearlyEqual(world, mine) ? Affine::identity() : world * mine.inverse();
    const float tint[3] = {color().r / 255.0f, color().g / 255.0f, color().b / 255.0f};
    const float alpha = opacity() / 255.0f;
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        DrawCommand cmd;
        if (!textures_.empty()) cmd.texture = textures_[p.shape % textures_.size()];
        Affine t = base * Affine::translation(p.pos.x, p.pos.y);
        if (p.rotation != 0) t = t * Affine::rotationDegrees(p.rotation);
        cmd.transform = t;
        cmd.quad = {{-p.size / 2, -p.size / 2}, {p.size, p.size}};
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); };
        cmd.color = {byte(p.color[0] * tint[0]), byte(p.color[1] * tint[1]),
                     byte(p.color[2] * tint[2]), byte(p.color[3] * alpha)};
        cmd.additive = config_.additive;
        if (cmd.color.a == 0) continue;
        out.push_back(std::move(cmd));
    }
}

}  // namespace eng
