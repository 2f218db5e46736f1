#pragma once
// Particle systems built from XML property lists (the usual emitter keys: maxParticles, duration,
// angle/angleVariance, speed/speedVariance, gravityx/gravityy, particleLifespan(+Variance),
// startParticleSize(+Variance), finishParticleSize(+Variance), start/finish colour channels with
// variances, sourcePositionVariancex/y, textureFileName, blendAdditive / blendFuncDestination).
// Our own key moreTextureFileNames (a <string> of comma-separated names) adds shapes: particles
// take the textures in turn, so a burst mixes stars, hearts and confetti without drawing on the
// random generator (a seeded run replays the same with one shape or several).
// It emits at its position for its duration (-1: for ever), then its particles live out their
// life; it never removes itself. It advances in step (2) of the frame and freezes with its scene.
// Random numbers come from the engine generator, so a seeded run replays exactly.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/texture.h"

namespace eng {

struct EmitterConfig {
    int maxParticles = 100;
    double duration = -1;
    float angle = 90, angleVariance = 0;
    float speed = 100, speedVariance = 0;
    Vec2 gravity;
    float lifespan = 1, lifespanVariance = 0;
    float startSize = 16, startSizeVariance = 0;
    float finishSize = 16, finishSizeVariance = 0;
    float startSpin = 0, startSpinVariance = 0, finishSpin = 0, finishSpinVariance = 0;
    float startColor[4] = {1, 1, 1, 1}, startColorVariance[4] = {0, 0, 0, 0};
    float finishColor[4] = {1, 1, 1, 0}, finishColorVariance[4] = {0, 0, 0, 0};
    Vec2 sourcePositionVariance;
    std::string textureFileName;
    std::vector<std::string> moreTextureFileNames;
    bool additive = false;
};

// Parses a property-list file. Returns false and fills `error` (naming the file and the problem)
// on a missing, malformed or nonsensical file.
bool loadEmitterConfig(const std::string& path, EmitterConfig& out, std::string& error);
// The same from the file's text; `path` only names it in the error.
bool parseEmitterConfig(const std::string& text, const std::string& path, EmitterConfig& out,
                        std::string& error);

class ParticleSystem : public Node {
  public:
    explicit ParticleSystem(EmitterConfig config, std::string sourceFile = {});
    // Built from a plist file found through the asset paths. A broken file prints a clear error
    // and gives a system that emits nothing (never a crash).
    static std::unique_ptr<ParticleSystem> create(const std::string& plistFile);

    void setDuration(double seconds) { config_.duration = seconds; }
    double duration() const { return config_.duration; }
    void stopSystem();   // ends emission; live particles die out
    void resetSystem();  // clears every particle and emits again
    bool isActive() const { return active_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::string& sourceFile() const { return sourceFile_; }
    const EmitterConfig& config() const { return config_; }
    std::string imageName() const override { return config_.textureFileName; }
    std::string className() const override { return "ParticleSystem"; }

  protected:
    void draw(DrawList& out, const Affine& world) const override;
    void engineStep(double dt) override;
    void onEnter() override;

  private:
    struct Particle {
        Vec2 pos, dir;
        float size, deltaSize;
        float rotation, deltaRotation;
        float color[4], deltaColor[4];
        float timeToLive;
        uint32_t shape;  // index into textures_
    };
    void emitOne();
    void loadTextures();

    EmitterConfig config_;
    std::string sourceFile_;
    std::vector<TexturePtr> textures_;  // textureFileName, then moreTextureFileNames
    uint32_t emitted_ = 0;
    std::vector<Particle> particles_;
    double elapsed_ = 0;
    double emitCounter_ = 0;
    bool active_ = true;
};

}  // namespace eng
