/*
 * Turns a recipe of one emitter operation into XML property list text plus the list of textures it
 * names. parseOps splits the recipe, an OpReader looks up the options, and the kKeys table drives
 * both the check for unknown keys and the order of the output. Problems gather in the reader while
 * the body is built and are looked at once, before out.xml is assigned, so the XML is only set for
 * a valid recipe.
 */
#include "tools/assetgen/particle_recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/assetgen/recipe.h"

namespace assetgen {

namespace {

// One numeric setting. A row added to the table is at once accepted in recipes and written to
// every file; it comes out as a real unless buildParticleFile lists it as whole.
struct Key {
    const char* name;
    double fallback;
};

// Written in this order, with these values when the recipe leaves them out.
constexpr Key kKeys[] = {
    {"maxParticles", 100},
    {"duration", -1},
    {"angle", 90},
    {"angleVariance", 0},
    {"speed", 100},
    {"speedVariance", 0},
    {"gravityx", 0},
    {"gravityy", 0},
    {"particleLifespan", 1},
    {"particleLifespanVariance", 0},
    {"startParticleSize", 16},
    {"startParticleSizeVariance", 0},
    {"finishParticleSize", 16},
    {"finishParticleSizeVariance", 0},
    {"rotationStart", 0},
    {"rotationStartVariance", 0},
    {"rotationEnd", 0},
    {"rotationEndVariance", 0},
    {"startColorRed", 1},
    {"startColorGreen", 1},
    {"startColorBlue", 1},
    {"startColorAlpha", 1},
    {"startColorVarianceRed", 0},
    {"startColorVarianceGreen", 0},
    {"startColorVarianceBlue", 0},
    {"startColorVarianceAlpha", 0},
    {"finishColorRed", 1},
    {"finishColorGreen", 1},
    {"finishColorBlue", 1},
    {"finishColorAlpha", 0},
    {"finishColorVarianceRed", 0},
    {"finishColorVarianceGreen", 0},
    {"finishColorVarianceBlue", 0},
    {"finishColorVarianceAlpha", 0},
    {"sourcePositionVariancex", 0},
    {"sourcePositionVariancey", 0},
    {"blendAdditive", 0},
};

// Enough for text between tags, where quotes may stand as they are; the result is not meant for
// attribute values. Working character by character keeps the '&' of an added entity from being
// escaped again.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// %g keeps six significant digits and drops trailing zeros, so 0.5 gives "0.5" and 90 gives "90".
// Values from 1000000 up turn to exponent form, which the 2000 limit keeps away from the integer
// maxParticles.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

bool buildParticleFile(const std::string& recipe, ParticleFile& out, std::string& error) {
    std::vector<Op> ops;
    if (!parseOps(recipe, ops, error)) return false;
    if (ops.size() != 1 || ops[0].name != "emitter" || !ops[0].args.empty()) {
        error = "a particle recipe is one 'emitter key=value ...' operation";
        return false;
    }
    OpReader r(ops[0]);
    for (const auto& [k, v] : ops[0].opts) {
        // texture is text and so has no row in kKeys; it is let through here and read separately.
        bool known = k == "texture";
        for (const Key& key : kKeys) known = known || k == key.name;
        if (!known) r.fail("unknown emitter key '" + k + "'");
    }
    const std::string textures = r.optStr("texture", "");
    out.textures.clear();
    // The <= gives an empty list, or the end after a trailing comma, one pass with an empty name,
    // which then fails. For "a.png,b.png" (11 characters) the names start at 0 and 6, and at
    // becomes 12, which ends the loop.
    for (size_t at = 0; at <= textures.size();) {
        const size_t comma = std::min(textures.find(',', at), textures.size());
        const std::string name = textures.substr(at, comma - at);
        // Five characters is the shortest name with something before ".png".
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".png") != 0)
            r.fail("texture=NAME.png is required");
        out.textures.push_back(name);
        at = comma + 1;
    }
    std::string body;
    for (const Key& key : kKeys) {
        // A value that is not a number has already been recorded as the error here, so a range
        // message that follows from it is ignored.
        double v = r.opt(key.name, key.fallback);
        std::string name = key.name;
        if (name == "maxParticles" && (v < 1 || v > 2000 || v != std::floor(v)))
            r.fail("maxParticles wants a whole number 1..2000");
        if (name == "particleLifespan" && v <= 0) r.fail("particleLifespan must be positive");
        if (name == "blendAdditive" && v != 0 && v != 1) r.fail("blendAdditive wants 0 or 1");
        bool whole = name == "maxParticles" || name == "blendAdditive";
        body += "    <key>" + name + "</key>\n    <" + (whole ? "integer" : "real") + ">" +
                number(v) + "</" + (whole ? "integer" : "real") + ">\n";
        if (name == "blendAdditive") {
            // The common OpenGL blend pair as well, for readers that only know those keys.
            body += std::string("    <key>blendFuncSource</key>\n    <integer>") +
                    (v != 0 ? "770" : "1") + "</integer>\n" +
                    "    <key>blendFuncDestination</key>\n    <integer>" + (v != 0 ? "1" : "771") +
                    "</integer>\n";
        }
    }
    // By now out.textures has been replaced even if the recipe is bad; out.xml still holds what it
    // held before.
    if (!r.ok()) {
        error = r.error();
        return false;
    }
    // The first shape is the one every reader knows; the others follow under a key of their own.
    std::string more;
    // Starts at 1 because the first texture goes under textureFileName. With a single texture more
    // stays empty and its key is left out.
    for (size_t i = 1; i < out.textures.size(); ++i)
        more += (more.empty() ? "" : ",") + out.textures[i];
    if (!more.empty())
        more =
            "    <key>moreTextureFileNames</key>\n    <string>" + xmlEscape(more) + "</string>\n";
    out.xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n    <key>emitterType</key>\n    <integer>0</integer>\n" +
        body + "    <key>textureFileName</key>\n    <string>" + xmlEscape(out.textures.front()) +
        "</string>\n" + more + "</dict>\n</plist>\n";
    return true;
}

}  // namespace assetgen
