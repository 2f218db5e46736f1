#include "engine/core/capture_queue.h"
#include "engine/core/log.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace eng {

namespace {

struct Recorded {
    DrawList list;
    std::filesystem::path path;
    Director::SaveCallback done;
};

// A recorded list on its way to the worker, with the renderer that will draw it there.
struct DrawJob {
    DrawList list;
    std::unique_ptr<Renderer> painter;
    std::filesystem::path path;
    Director::SaveCallback done;
};

struct Finished {
    bool ok = false;
    std::string path;
    Director::SaveCallback done;
};

}  // namespace

// One worker thread draws and encodes the pictures in the order they were started. A single
// worker is enough: the game captures a picture at a time, and order keeps callbacks in the order
// of the requests.
struct CaptureQueue::Impl {
    std::vector<Recorded> recorded;  // main thread only

    mutable std::mutex mutex;
    std::condition_variable wake;     // the worker waits for jobs (or the end)
    std::condition_variable settled;  // the main thread waits for the queue to drain
    std::deque<DrawJob> jobs;
    int encoding = 0;  // jobs taken by the worker and not yet finished
    std::vector<Finished> finished;
    bool stopping = false;
    std::thread worker;

    static bool drawAndSave(DrawJob& job) {
        const std::string full = job.path.string();
        Pixels pixels;
        if (!job.painter->renderToPixels(job.list, static_cast<int>(kDesignSize.width),
                                         static_cast<int>(kDesignSize.height), pixels)) {
            eng::log::error("capture: no picture for %s: rendering failed", full.c_str());
            return false;
        }
        std::string error;
        if (writePng(pixels, full, error)) return true;
        eng::log::error("capture: could not save %s: %s", full.c_str(), error.c_str());
        return false;
    }

    void startWorkerOnce() {
        // Started lazily: most directors (every unit test makes one) never capture anything.
        if (!worker.joinable()) worker = std::thread([this] { run(); });
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // NOTE: on stop the jobs still queued are written anyway: the file a child asked for
            // should not vanish because the screen closed; only their callbacks are dropped.
            if (jobs.empty()) return;
            DrawJob job = std::move(jobs.front());
            jobs.pop_front();
            ++encoding;
            lock.unlock();

            const bool ok = drawAndSave(job);
            const std::string full = job.path.string();
            // The textures, the painter's copies of them and the picture go before the lock is
            // taken again, here on the worker: the main thread never waits for them.
            job.list.clear();
            job.painter.reset();

            lock.lock();
            --encoding;
            finished.push_back({ok, full, std::move(job.done)});
            settled.notify_all();
        }
    }
};

CaptureQueue::CaptureQueue() : impl_(std::make_unique<Impl>()) {}

CaptureQueue::~CaptureQueue() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    if (impl_->worker.joinable()) impl_->worker.join();
}

void CaptureQueue::record(DrawList list, std::filesystem::path path, Director::SaveCallback done) {
    impl_->recorded.push_back({std::move(list), std::move(path), std::move(done)});
}

void CaptureQueue::afterDraw(Renderer* renderer) {
    if (impl_->recorded.empty()) return;
    std::vector<Recorded> batch;
    batch.swap(impl_->recorded);
    for (Recorded& r : batch) {
        // Only the renderer is made here (a few microseconds); drawing, reading back and encoding
        // all happen on the worker, so the frame of the tap costs no more than any other.
        std::unique_ptr<Renderer> painter = renderer ? renderer->makeCaptureRenderer() : nullptr;
        std::lock_guard lock(impl_->mutex);
        if (!painter) {
            eng::log::error("capture: no picture for %s: %s", r.path.string().c_str(),
                            renderer ? "this renderer cannot draw pictures" : "no renderer");
            r.list.clear();
            // Reported through the same path as a finished write so the callback still runs on
            // the main thread in a later frame, never from inside the draw.
            impl_->finished.push_back({false, r.path.string(), std::move(r.done)});
            continue;
        }
        impl_->jobs.push_back(
            {std::move(r.list), std::move(painter), std::move(r.path), std::move(r.done)});
        impl_->startWorkerOnce();
        impl_->wake.notify_one();
    }
}

void CaptureQueue::deliverCompleted(bool wait) {
    std::vector<Finished> ready;
    {
        std::unique_lock lock(impl_->mutex);
        if (wait) {
            impl_->settled.wait(lock,
                                [this] { return impl_->jobs.empty() && impl_->encoding == 0; });
        }
        ready.swap(impl_->finished);
    }
    // Callbacks run without the lock: one may well ask for another capture.
    for (Finished& f : ready) {
        if (f.done) f.done(f.ok, f.path);
    }
}

int CaptureQueue::pending() const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<int>(impl_->recorded.size() + impl_->jobs.size() + impl_->finished.size()) +
           impl_->encoding;
}

}  // namespace eng
