// loadEmitterConfig: the XML property-list files particle editors write. Only the gravity-mode
// keys our emitter uses are read; any other key is skipped, and a key that is absent keeps its
// default. What is wrong in a file is named precisely, because the person fixing it is an artist
// with a text editor.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>

#include <pugixml.hpp>

#include "engine/core/file_io.h"
#include "engine/core/particles.h"

namespace eng {

namespace {

// Numbers may come as <real>, <integer>, <true/>/<false/> or (some tools) a <string> holding
// digits. Anything that does not read as a finite number is an error, not a silent zero.
bool readNumber(const pugi::xml_node& value, double& out, std::string& problem) {
    const std::string type = value.name();
    if (type == "true" || type == "false") {
        out = type == "true" ? 1 : 0;
        return true;
    }
    if (type != "real" && type != "integer" && type != "string") {
        problem = "expected a number, found <" + type + ">";
        return false;
    }
    const std::string text = value.text().as_string();
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (*begin == '\0' || end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(v)) {
        problem = "\"" + text + "\" is not a number";
        return false;
    }
    out = v;
    return true;
}

// Stores a value read as a double in its field; false (with `problem`) when it does not fit the
// field's own type, where it would turn into infinity or wrap around.
using Setter = std::function<bool(EmitterConfig&, double, std::string& problem)>;

bool fitsFloat(double v, std::string& problem) {
    if (std::fabs(v) <= std::numeric_limits<float>::max()) return true;
    problem = "is beyond the range of a float (+-3.4e38)";
    return false;
}

Setter floatInto(std::function<float&(EmitterConfig&)> field) {
    return [field](EmitterConfig& c, double v, std::string& problem) {
        if (!fitsFloat(v, problem)) return false;
        field(c) = static_cast<float>(v);
        return true;
    };
}

constexpr int kMaxParticles = 100000;
// An editor's file is a few kilobytes.
constexpr size_t kMaxParticleFileBytes = 1 << 20;

// Numeric key -> where it goes.
const std::unordered_map<std::string, Setter>& numericKeys() {
    static const std::unordered_map<std::string, Setter> keys = [] {
        std::unordered_map<std::string, Setter> k;
        auto f = [&](const char* name, float EmitterConfig::*field) {
            k[name] = floatInto([field](EmitterConfig& c) -> float& { return c.*field; });
        };
        k["maxParticles"] = [](EmitterConfig& c, double v, std::string& problem) {
            // Checked before the cast: 4294967396 must not wrap around to 100.
            if (!(v >= 0 && v <= kMaxParticles)) {
                problem = "is outside 0.." + std::to_string(kMaxParticles);
                return false;
            }
            c.maxParticles = static_cast<int>(std::lround(v));
            return true;
        };
        k["duration"] = [](EmitterConfig& c, double v, std::string&) {
            c.duration = v;
            return true;
        };
        f("angle", &EmitterConfig::angle);
        f("angleVariance", &EmitterConfig::angleVariance);
        f("speed", &EmitterConfig::speed);
        f("speedVariance", &EmitterConfig::speedVariance);
        k["gravityx"] = floatInto([](EmitterConfig& c) -> float& { return c.gravity.x; });
        k["gravityy"] = floatInto([](EmitterConfig& c) -> float& { return c.gravity.y; });
        f("particleLifespan", &EmitterConfig::lifespan);
        f("particleLifespanVariance", &EmitterConfig::lifespanVariance);
        f("startParticleSize", &EmitterConfig::startSize);
        f("startParticleSizeVariance", &EmitterConfig::startSizeVariance);
        f("finishParticleSize", &EmitterConfig::finishSize);
        f("finishParticleSizeVariance", &EmitterConfig::finishSizeVariance);
        f("rotationStart", &EmitterConfig::startSpin);
        f("rotationStartVariance", &EmitterConfig::startSpinVariance);
        f("rotationEnd", &EmitterConfig::finishSpin);
        f("rotationEndVariance", &EmitterConfig::finishSpinVariance);
        k["sourcePositionVariancex"] =
            floatInto([](EmitterConfig& c) -> float& { return c.sourcePositionVariance.x; });
        k["sourcePositionVariancey"] =
            floatInto([](EmitterConfig& c) -> float& { return c.sourcePositionVariance.y; });
        static const char* kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
        for (int i = 0; i < 4; ++i) {
            const std::string ch = kChannels[i];
            k["startColor" + ch] =
                floatInto([i](EmitterConfig& c) -> float& { return c.startColor[i]; });
            k["startColorVariance" + ch] =
                floatInto([i](EmitterConfig& c) -> float& { return c.startColorVariance[i]; });
            k["finishColor" + ch] =
                floatInto([i](EmitterConfig& c) -> float& { return c.finishColor[i]; });
            k["finishColorVariance" + ch] =
                floatInto([i](EmitterConfig& c) -> float& { return c.finishColorVariance[i]; });
        }
        k["blendAdditive"] = [](EmitterConfig& c, double v, std::string&) {
            c.additive = v != 0;
            return true;
        };
        // GL_ONE (1) as the destination factor is how editors spell additive blending.
        k["blendFuncDestination"] = [](EmitterConfig& c, double v, std::string&) {
            c.additive = v == 1;
            return true;
        };
        return k;
    }();
    return keys;
}

// Values that make the emitter meaningless rather than merely unusual.
bool checkSense(const EmitterConfig& c, std::string& problem) {
    if (c.lifespan < 0) {
        problem = "particleLifespan is negative";
        return false;
    }
    return true;
}

}  // namespace

bool loadEmitterConfig(const std::string& path, EmitterConfig& out, std::string& error) {
    std::string text, why;
    if (readRegularFile(path, {.maxBytes = kMaxParticleFileBytes}, text, why) != ReadStatus::Ok) {
        error =
            "particle file " + path + ": cannot be read" + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    return parseEmitterConfig(text, path, out, error);
}

bool parseEmitterConfig(const std::string& text, const std::string& path, EmitterConfig& out,
                        std::string& error) {
    const std::string where = "particle file " + path + ": ";
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = where + "not valid XML (" + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist") != 0) {
        error = where + "the root element is <" + std::string(root.name()) + ">, not <plist>";
        return false;
    }
    const pugi::xml_node dict = root.child("dict");
    if (!dict) {
        error = where + "no <dict> inside <plist>";
        return false;
    }

    EmitterConfig config;  // start from the defaults: absent keys keep them
    const auto& numeric = numericKeys();
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        if (std::strcmp(node.name(), "key") != 0) {
            error = where + "expected <key> in the <dict>, found <" + node.name() + ">";
            return false;
        }
        const std::string key = node.text().as_string();
        pugi::xml_node value = node.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!value || std::strcmp(value.name(), "key") == 0) {
            error = where + "key \"" + key + "\" has no value";
            return false;
        }
        node = value;  // the loop moves on past the value

        if (key == "textureFileName") {
            if (std::strcmp(value.name(), "string") != 0) {
                error = where + "textureFileName must be a <string>";
                return false;
            }
            config.textureFileName = value.text().as_string();
            continue;
        }
        if (key == "moreTextureFileNames") {
            if (std::strcmp(value.name(), "string") != 0) {
                error = where + "moreTextureFileNames must be a <string>";
                return false;
            }
            config.moreTextureFileNames.clear();
            std::string names = value.text().as_string();
            for (size_t at = 0; at <= names.size();) {
                size_t comma = std::min(names.find(',', at), names.size());
                if (comma > at) config.moreTextureFileNames.push_back(names.substr(at, comma - at));
                at = comma + 1;
            }
            continue;
        }
        auto it = numeric.find(key);
        if (it == numeric.end()) continue;  // a key our emitter does not use
        double v = 0;
        std::string problem;
        if (!readNumber(value, v, problem)) {
            error = where + "key \"" + key + "\": " + problem;
            return false;
        }
        if (!it->second(config, v, problem)) {
            error = where + "key \"" + key + "\": " + value.text().as_string() + " " + problem;
            return false;
        }
    }
    std::string problem;
    if (!checkSense(config, problem)) {
        error = where + problem;
        return false;
    }
    out = config;
    return true;
}

}  // namespace eng
