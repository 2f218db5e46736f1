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

struct EncodeJob {
    Pixels pixels;
    std::filesystem::path path;
    Director::SaveCallback done;
};

struct Finished {
    bool ok = false;
    std::string path;
    Director::SaveCallback done;
};

}  // namespace

// One worker thread encodes the PNGs in the order they were started. A single worker is enough:
// the game captures a picture at a time, and order keeps callbacks in the order of the requests.
struct CaptureQueue::Impl {
    std::vector<Recorded> recorded;  // main thread only

    mutable std::mutex mutex;
    std::condition_variable wake;     // the worker waits for jobs (or the end)
    std::condition_variable settled;  // the main thread waits for the queue to drain
    std::deque<EncodeJob> jobs;
    int encoding = 0;  // jobs taken by the worker and not yet finished
    std::vector<Finished> finished;
    bool stopping = false;
    std::thread worker;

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
            EncodeJob job = std::move(jobs.front());
            jobs.pop_front();
            ++encoding;
            lock.unlock();

            std::string error;
            const std::string full = job.path.string();
            const bool ok = writePng(job.pixels, full, error);
            if (!ok) eng::log::error("capture: could not save %s: %s", full.c_str(), error.c_str());
            job.pixels = {};  // free the 3 MB buffer before taking the lock again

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
        Pixels pixels;
        const bool rendered =
            renderer != nullptr &&
            renderer->renderToPixels(r.list, static_cast<int>(kDesignSize.width),
                                     static_cast<int>(kDesignSize.height), pixels);
        // The draw list holds textures; let them go now rather than after the encode.
        r.list.clear();
        std::lock_guard lock(impl_->mutex);
        if (!rendered) {
            eng::log::error("capture: no picture for %s: %s", r.path.string().c_str(),
                            renderer ? "rendering failed" : "no renderer");
            // Reported through the same path as a finished write so the callback still runs on
            // the main thread in a later frame, never from inside the draw.
            impl_->finished.push_back({false, r.path.string(), std::move(r.done)});
            continue;
        }
        impl_->jobs.push_back({std::move(pixels), std::move(r.path), std::move(r.done)});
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
