#include "engine/headless/headless.h"

#include "engine/core/log.h"
#include "engine/render/software_renderer.h"

namespace eng::headless {

Runtime makeRuntime(Options options) {
    Runtime rt;
    Services services;
    auto audio = std::make_unique<RecordingAudio>();
    auto platform = std::make_unique<RecordingPlatform>();
    rt.audio = audio.get();
    rt.platform = platform.get();
    services.audio = std::move(audio);
    services.platform = std::move(platform);
    if (options.host) {
        services.host = std::move(options.host);
    } else {
        auto host = std::make_unique<RecordingHost>();
        rt.host = host.get();
        services.host = std::move(host);
    }
    if (options.renderer) {
        services.renderer = std::move(options.renderer);
    } else if (options.softwareRenderer) {
        const int w = static_cast<int>(options.frameSize.width);
        const int h = static_cast<int>(options.frameSize.height);
        // Null when SDL cannot make one: the run goes on, pictures and captures fail cleanly.
        services.renderer = render::makeSoftwareRenderer(w, h);
    }
    services.writableDir = std::move(options.writableDir);
    services.assetRoots = std::move(options.assetRoots);
    services.seed = options.seed;

    rt.director = std::make_unique<Director>(std::move(services));
    auto view = std::make_unique<HeadlessView>(options.frameSize);
    view->setName("headless");
    view->setDesignResolution(kDesignSize, ResolutionPolicy::ExactFit);
    rt.director->setView(std::move(view));
    // Drawing every frame would cost milliseconds of software rasterising for a picture nobody
    // looks at; screenshots and captures draw on demand.
    rt.director->setDrawingEnabled(false);
    // Captures finish before the next frame goes on, so every machine sees the same frames.
    rt.director->setWaitForCaptures(true);
    return rt;
}

void Runtime::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // An ended game runs no more frames, as the window's loop would stop.
        if (director->isEnded()) return;
        director->frame(kFrameDt);
    }
}

bool Runtime::screenshot(Pixels& out) {
    Renderer* renderer = director->renderer();
    if (!renderer) {
        eng::log::error("no renderer, so no screenshot");
        return false;
    }
    const DrawList list = director->buildDrawList();
    if (auto* software = dynamic_cast<render::SoftwareRenderer*>(renderer)) {
        software->drawFrame(list);
        return software->readFrame(out);
    }
    const Size frame = director->view() ? director->view()->frameSize() : kDesignSize;
    return renderer->renderToPixels(list, static_cast<int>(frame.width),
                                    static_cast<int>(frame.height), out);
}

}  // namespace eng::headless
