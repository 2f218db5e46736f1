#pragma once
// Particle recipes: one operation, `emitter`, with the emitter's settings as key=value, written
// out as the XML property list the engine's ParticleSystem reads:
//   emitter texture=spark_star.png maxParticles=80 duration=0.5 angle=90 angleVariance=360 ...
// Keys: maxParticles duration angle angleVariance speed speedVariance gravityx gravityy
// particleLifespan particleLifespanVariance startParticleSize startParticleSizeVariance
// finishParticleSize finishParticleSizeVariance rotationStart rotationStartVariance rotationEnd
// rotationEndVariance startColorRed/Green/Blue/Alpha (+Variance) finishColorRed/Green/Blue/Alpha
// (+Variance) sourcePositionVariancex sourcePositionVariancey blendAdditive; texture names the
// image (a row of the manifest), or several separated by commas, which the particles take in
// turn. Unset keys take the emitter's defaults.

#include <string>
#include <vector>

namespace assetgen {

struct ParticleFile {
    std::vector<std::string> textures;  // the shapes the particles take in turn; at least one
    std::string xml;
};

bool buildParticleFile(const std::string& recipe, ParticleFile& out, std::string& error);

}  // namespace assetgen
