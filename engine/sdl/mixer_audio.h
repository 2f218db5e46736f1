#pragma once
// Sound effects through SDL_mixer: enough channels for many overlapping effects, looping effects
// stoppable by their id, pause and resume of everything with the app. Files are found through
// the running director's asset paths and decoded once. With no sound device the game still
// runs: every start is skipped quietly after one notice.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/services.h"

struct Mix_Chunk;

namespace eng::sdl {

class MixerAudio : public Audio {
  public:
    static constexpr int kChannels = 48;

    // Opens the audio device (SDL's audio subsystem is started here if needed).
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool isOpen() const { return open_; }

    int playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;

  private:
    Mix_Chunk* chunk(const std::string& file);

    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    int nextId_ = 1;
    std::vector<int> channelId_;                          // the effect id each channel last started
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: failed, said once
};

}  // namespace eng::sdl
