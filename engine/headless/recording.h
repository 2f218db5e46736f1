#pragma once
// Recording stand-ins for the engine's seams: they do nothing real and remember everything, so
// tests and play scripts can ask what the game asked for.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/services.h"

namespace eng::headless {

class RecordingAudio : public Audio {
  public:
    struct Effect {
        int id;
        std::string file;
        bool loop;
        bool stopped = false;
    };
    // Every call in order: "play FILE", "play-loop FILE", "stop ID", "stop-all", "pause-all",
    // "resume-all", "pause-music", "resume-music"; "skip FILE" for a start with no free channel.
    // Headless effects have no length: one-shots never hold a channel, loops hold one until
    // stopped.
    std::vector<std::string> log;
    std::vector<Effect> effects;  // every start, in order
    bool effectsPaused = false;
    bool musicPaused = false;
    int maxChannels = 32;

    int playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;

    int startCount(const std::string& file) const;
    // A looping effect of that file is playing now (started, not stopped).
    bool isLooping(const std::string& file) const;
    int activeCount() const;

  private:
    int nextId_ = 1;
};

class RecordingPlatform : public Platform {
  public:
    struct Message {
        std::string text, title;
    };
    std::vector<std::string> urls;         // opened
    std::vector<std::string> refusedUrls;  // refused (not https)
    std::vector<Message> messages;
    bool refuseNonHttps = true;  // behaves like the desktop: only https addresses open

    bool openUrl(const std::string& url) override;
    void messageBox(const std::string& text, const std::string& title) override;
};

class RecordingHost : public Host {
  public:
    struct Call {
        std::string classPath, method, signature;
        std::optional<bool> arg;
        bool found;
    };
    std::vector<Call> calls;
    // Methods "present" on the host; a call to any other is recorded as not found and skipped.
    // Empty means every method is present.
    std::set<std::string> available;
    // Runs when a present method is called (a test can emulate the host's answer here).
    std::function<void(const Call&)> onCall;

    bool callStatic(const std::string& classPath, const std::string& method,
                    const std::string& signature, std::optional<bool> arg) override;
    // Calls made to that method, found or not.
    int count(const std::string& method) const;
};

}  // namespace eng::headless
