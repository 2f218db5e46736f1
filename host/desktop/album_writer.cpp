#include "host/desktop/album_writer.h"

namespace host {

AlbumWriter::~AlbumWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void AlbumWriter::write(std::string bytes, std::filesystem::path albumDir, std::string stamp) {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(bytes), std::move(albumDir), std::move(stamp)});
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    wake_.notify_one();
}

std::vector<AlbumCopy> AlbumWriter::takeFinished() {
    std::vector<AlbumCopy> done;
    std::lock_guard lock(mutex_);
    done.swap(finished_);
    return done;
}

void AlbumWriter::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return jobs_.empty() && !writing_; });
}

void AlbumWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // On stop the queue is still written out; the thread ends only once it is empty.
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        writing_ = true;
        lock.unlock();

        AlbumCopy copy = writeIntoAlbum(job.bytes, job.albumDir, job.stamp);
        // Said here, not when the copy is handed back: a copy finished while the game quits is
        // never handed back, and its failure must still be told.
        reportAlbumCopy(copy);

        lock.lock();
        writing_ = false;
        finished_.push_back(std::move(copy));
        settled_.notify_all();
    }
}

}  // namespace host
