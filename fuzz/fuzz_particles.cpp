// The particle file reader on any bytes: an accepted file holds only finite values that fit the
// emitter (a count within its cap, a life that is not negative).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/particles.h"

namespace {

void finite(float v) {
    if (!std::isfinite(v)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::EmitterConfig c;
    std::string error;
    if (!eng::parseEmitterConfig(text, "fuzz.plist", c, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (c.maxParticles < 0 || c.maxParticles > 100000 || c.lifespan < 0) std::abort();
    if (!std::isfinite(c.duration)) std::abort();
    for (float v : {c.angle, c.angleVariance, c.speed, c.speedVariance, c.gravity.x, c.gravity.y,
                    c.lifespan, c.lifespanVariance, c.startSize, c.startSizeVariance, c.finishSize,
                    c.finishSizeVariance, c.startSpin, c.startSpinVariance, c.finishSpin,
                    c.finishSpinVariance, c.sourcePositionVariance.x, c.sourcePositionVariance.y})
        finite(v);
    for (int i = 0; i < 4; ++i) {
        finite(c.startColor[i]);
        finite(c.startColorVariance[i]);
        finite(c.finishColor[i]);
        finite(c.finishColorVariance[i]);
    }
    return 0;
}
