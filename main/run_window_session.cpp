/*
 * Lets scripted games run in one real window while their services still record for the checks. The
 * constructor brings up SDL, the window and the mixer, which all runtimes of the session share.
 * attach installs two callbacks: one builds a runtime with its own director, recorders, renderer
 * and view, the other runs before each frame to keep time and handle window events. Closing the
 * window sets a flag that stays set, which the script loops read between scripts.
 */
#include "main/run_window_session.h"

#include <SDL.h>

#include <map>
#include <stdexcept>

#include "engine/headless/recording.h"

namespace run {
namespace {

// Records like the headless audio (for `sound` and `playing` checks) and plays for real too.
class AudibleRecordingAudio : public eng::headless::RecordingAudio {
  public:
    explicit AudibleRecordingAudio(eng::sdl::MixerAudio& real) : real_(real) {}
    // The game gets the recorder's id, and the map leads from it to the mixer's own. If the
    // recorder gives 3 and the mixer 7, stopEffect(3) stops effect 7 in the mixer.
    int playEffect(const std::string& file, bool loop) override {
        const int id = RecordingAudio::playEffect(file, loop);
        real_ids_[id] = real_.playEffect(file, loop);
        return id;
    }
    void stopEffect(int id) override {
        RecordingAudio::stopEffect(id);
        // find is used rather than indexing, so an unknown id reaches only the recorder and adds
        // no entry to the map.
        if (auto it = real_ids_.find(id); it != real_ids_.end()) real_.stopEffect(it->second);
    }
    void stopAllEffects() override {
        RecordingAudio::stopAllEffects();
        real_.stopAllEffects();
    }
    void pauseAllEffects() override {
        RecordingAudio::pauseAllEffects();
        real_.pauseAllEffects();
    }
    void resumeAllEffects() override {
        RecordingAudio::resumeAllEffects();
        real_.resumeAllEffects();
    }
    void pauseBackgroundMusic() override {
        RecordingAudio::pauseBackgroundMusic();
        real_.pauseBackgroundMusic();
    }
    void resumeBackgroundMusic() override {
        RecordingAudio::resumeBackgroundMusic();
        real_.resumeBackgroundMusic();
    }

  private:
    eng::sdl::MixerAudio& real_;
    std::map<int, int> real_ids_;
};

}  // namespace

WindowSession::WindowSession(int width, int height, bool fullscreen, bool paced) : paced_(paced) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("no display for a window: ") + SDL_GetError());
    eng::sdl::WindowOptions o;
    o.width = width, o.height = height, o.fullscreen = fullscreen;
    o.vsync = paced;
    try {
        windowOwner_ = std::make_unique<eng::sdl::Window>(o);
    } catch (...) {
        // A constructor that throws gets no destructor call, so SDL has to be shut down here.
        SDL_Quit();
        throw;
    }
    window_ = windowOwner_.get();
    mixer_ = std::make_unique<eng::sdl::MixerAudio>();
}

WindowSession::~WindowSession() {
    // Members would otherwise be destroyed after this body, and so after SDL_Quit; the resets
    // release the mixer and window while SDL is still up.
    mixer_.reset();
    windowOwner_.reset();
    SDL_Quit();
}

void WindowSession::attach(automation::DriverOptions& options) {
    options.makeRuntime = [this](eng::headless::Options o) {
        eng::headless::Runtime rt;
        eng::Services s;
        auto audio = std::make_unique<AudibleRecordingAudio>(*mixer_);
        // The raw pointer is taken before ownership moves into the services. The director then
        // owns the recorder, so the pointer is good only as long as the director is.
        rt.audio = audio.get();
        s.audio = std::move(audio);
        auto platform = std::make_unique<eng::headless::RecordingPlatform>();
        rt.platform = platform.get();
        s.platform = std::move(platform);
        // rt.host is filled in only when the recording host is made here; a host supplied by the
        // caller is passed on without it.
        if (o.host) {
            s.host = std::move(o.host);
        } else {
            auto h = std::make_unique<eng::headless::RecordingHost>();
            rt.host = h.get();
            s.host = std::move(h);
        }
        s.renderer = window_->makeRenderer();
        s.writableDir = std::move(o.writableDir);
        s.assetRoots = std::move(o.assetRoots);
        s.seed = o.seed;
        rt.director = std::make_unique<eng::Director>(std::move(s));
        auto view = window_->makeView();
        view->setName("Fetelight");
        view->setDesignResolution(eng::kDesignSize, eng::ResolutionPolicy::ExactFit);
        rt.director->setView(std::move(view));
        // The same frames as headless: captures finish before the next frame goes on.
        rt.director->setWaitForCaptures(true);
        return rt;
    };
    options.beforeFrame = [this] {
        // Real time: each scripted frame waits for its slot, as a played one would.
        if (paced_) {
            // The hook runs ahead of a frame, so it first ends the one just past and then begins
            // the new one.
            pacer_.endFrame();
            pacer_.beginFrame();
        }
        // Events are handled in unpaced sessions too, so the window can still be closed. The
        // director is asked to end only if one exists.
        if (!eng::sdl::pumpWindowEvents(*window_)) {
            closed_ = true;
            if (eng::Director::exists()) eng::Director::get().end();
        }
    };
}

}  // namespace run
