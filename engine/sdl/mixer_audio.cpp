#include "engine/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/director.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/sound_file.h"

namespace eng::sdl {

MixerAudio::MixerAudio() : channelId_(kChannels, 0) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            eng::log::warning("no sound (%s)", SDL_GetError());
            return;
        }
        ownsAudioSubsystem_ = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        eng::log::warning("no sound (%s)", Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
}

MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    Mix_Quit();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    const std::filesystem::path path =
        Director::exists() ? Director::get().assetPaths().find(file) : std::filesystem::path();
    if (path.empty()) {
        eng::log::error("sound \"%s\" not found in the asset folders", file.c_str());
    } else {
        // Read and checked by us first: only a regular file of bounded size, and a WAV only when
        // its header claims no more than the file holds.
        std::string bytes, why;
        const ReadStatus read = readRegularFile(path, {.maxBytes = kMaxSoundBytes}, bytes, why);
        if (read != ReadStatus::Ok) {
            eng::log::error("cannot play %s: the file %s", path.c_str(),
                            read == ReadStatus::Missing ? "is missing" : why.c_str());
        } else if (!checkSoundBytes(bytes, why)) {
            eng::log::error("cannot play %s: %s", path.c_str(), why.c_str());
        } else {
            // We close the memory stream ourselves: SDL_mixer 2.6 leaks it when the data is not
            // a sound.
            if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
                c = Mix_LoadWAV_RW(rw, 0);
                SDL_RWclose(rw);
            }
            if (!c) eng::log::error("cannot play %s: %s", path.c_str(), Mix_GetError());
        }
    }
    chunks_[file] = c;  // a broken file is reported once, not at every start
    return c;
}

int MixerAudio::playEffect(const std::string& file, bool loop) {
    if (!open_) return 0;
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: skipped
    const int id = nextId_++;
    if (nextId_ <= 0) nextId_ = 1;
    channelId_[channel] = id;
    return id;
}

void MixerAudio::stopEffect(int id) {
    if (!open_ || id <= 0) return;
    // A channel may have been reused by a later effect: stop it only if it still plays `id`.
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelId_[ch] == id) {
            if (Mix_Playing(ch)) Mix_HaltChannel(ch);
            channelId_[ch] = 0;
        }
}

void MixerAudio::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelId_.begin(), channelId_.end(), 0);
}

void MixerAudio::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}
void MixerAudio::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}
void MixerAudio::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}
void MixerAudio::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
}

}  // namespace eng::sdl
