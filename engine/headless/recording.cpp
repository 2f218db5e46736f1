// Recording stand-ins for sound, platform and host.

#include "engine/headless/recording.h"

#include <algorithm>

namespace eng::headless {

// Keeps in memory what the game asked of sound, platform and host, so it can be inspected
// afterwards. Sound calls add a line to log in call order and update the state beside it. Started
// effects stay in the effects list even when stopped, and the counting methods scan that list.
// Platform and host calls go to lists of their own, refused ones included.
int RecordingAudio::playEffect(const std::string& file, bool loop) {
    // Headless sounds have no length, so a one-shot effect frees its channel at once; only loops
    // hold one until stopped. Without that, the 33rd click of a session would go silent.
    if (activeCount() >= maxChannels) {
        // A skipped start leaves no entry in effects, so startCount misses it. One-shots are
        // skipped too while loops fill the channels.
        log.push_back("skip " + file);
        return 0;
    }
    const int id = nextId_++;
    effects.push_back({id, file, loop});
    log.push_back((loop ? "play-loop " : "play ") + file);
    return id;
}

void RecordingAudio::stopEffect(int id) {
    log.push_back("stop " + std::to_string(id));
    for (auto& e : effects) {
        // Marked, not erased, so startCount still sees it; an unknown id changes only the log.
        if (e.id == id) e.stopped = true;
    }
}

void RecordingAudio::stopAllEffects() {
    log.push_back("stop-all");
    for (auto& e : effects) e.stopped = true;
}

void RecordingAudio::pauseAllEffects() {
    log.push_back("pause-all");
    // Only a flag: paused loops still hold their channels and still count as looping.
    effectsPaused = true;
}

void RecordingAudio::resumeAllEffects() {
    log.push_back("resume-all");
    effectsPaused = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    log.push_back("pause-music");
    musicPaused = true;
}

void RecordingAudio::resumeBackgroundMusic() {
    log.push_back("resume-music");
    musicPaused = false;
}

int RecordingAudio::startCount(const std::string& file) const {
    return static_cast<int>(std::count_if(effects.begin(), effects.end(),
                                          [&](const Effect& e) { return e.file == file; }));
}

bool RecordingAudio::isLooping(const std::string& file) const {
    return std::any_of(effects.begin(), effects.end(),
                       [&](const Effect& e) { return e.file == file && e.loop && !e.stopped; });
}

int RecordingAudio::activeCount() const {
    return static_cast<int>(std::count_if(effects.begin(), effects.end(),
                                          [](const Effect& e) { return e.loop && !e.stopped; }));
}

bool RecordingPlatform::openUrl(const std::string& url) {
    if (refuseNonHttps && url.rfind("https://", 0) != 0) {
        refusedUrls.push_back(url);
        return false;
    }
    urls.push_back(url);
    return true;
}

void RecordingPlatform::messageBox(const std::string& text, const std::string& title) {
    messages.push_back({text, title});
}

bool RecordingHost::callStatic(const std::string& classPath, const std::string& method,
                               const std::string& signature, std::optional<bool> arg) {
    // An empty available set means every method exists; classPath plays no part.
    const bool found = available.empty() || available.count(method) != 0;
    // Recorded before onCall runs, so the handler already finds the call in the list.
    calls.push_back({classPath, method, signature, arg, found});
    if (found && onCall) onCall(calls.back());
    return found;
}

int RecordingHost::count(const std::string& method) const {
    // Includes calls that were not found.
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const Call& c) { return c.method == method; }));
}

}  // namespace eng::headless
