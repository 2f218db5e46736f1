#pragma once
// Writes album pictures on a thread of its own. A picture is a few megabytes written whole and
// synced to the disk, which can take tens of milliseconds: done on the main thread it was the one
// long frame after a camera tap. The picture's bytes are read by the caller when it asks (so a
// later capture overwriting "Image.png" cannot change a picture already handed over); only the
// write and its syncs happen here, in the order the pictures were handed over.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/desktop/album_copy.h"

namespace host {

class AlbumWriter {
  public:
    AlbumWriter() = default;
    // Writes every picture still queued before it returns: quitting never drops a child's picture.
    ~AlbumWriter();
    AlbumWriter(const AlbumWriter&) = delete;
    AlbumWriter& operator=(const AlbumWriter&) = delete;

    void write(std::string bytes, std::filesystem::path albumDir, std::string stamp);
    // The copies finished since the last call, in the order they were handed over.
    std::vector<AlbumCopy> takeFinished();
    // Blocks until every picture handed over is on disk (or has failed).
    void waitUntilIdle();

  private:
    struct Job {
        std::string bytes;
        std::filesystem::path albumDir;
        std::string stamp;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;     // the worker waits for jobs or the end
    std::condition_variable settled_;  // waitUntilIdle waits for the queue to drain
    std::deque<Job> jobs_;
    bool writing_ = false;
    bool stopping_ = false;
    std::vector<AlbumCopy> finished_;
    std::thread worker_;  // started with the first picture
};

}  // namespace host
