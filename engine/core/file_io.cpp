#include "engine/core/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace eng {

namespace {

std::string reason(int err) {
    return std::strerror(err);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Fails when something other than a regular file is at `target`; a missing target is fine.
bool targetIsReplaceable(const std::filesystem::path& target, std::string& error) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = "cannot look at " + target.string() + ": " + reason(errno);
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    error =
        target.string() + " is " + kindOf(st.st_mode) + ", not a regular file; not replacing it";
    return false;
}

// The folders of the ScratchFolders standing, absolute and normal. Scripted runs may stand on
// several threads at once, so the list is guarded.
std::mutex gScratchMutex;
std::vector<std::filesystem::path> gScratch;

std::filesystem::path normalised(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path a = std::filesystem::absolute(p, ec);
    return (ec ? p : a).lexically_normal();
}

void syncFolderOf(const std::filesystem::path& file) {
    if (inScratchFolder(file)) return;
    const std::filesystem::path parent = file.parent_path();
    const std::string dirName = parent.empty() ? std::string(".") : parent.string();
    const int dfd = ::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Creates `temp` exclusively, without following a link planted there, and writes `data` to it,
// synced. A leftover of ours at that name (an interrupted writer) is removed once and the create
// tried again: unlink removes a planted link itself, never its target.
bool writeTemporary(const std::filesystem::path& temp, const std::string& data,
                    std::string& error) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), kFlags, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0)
        fd = ::open(temp.c_str(), kFlags, 0644);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + reason(errno);
        return false;
    }
    // A full disk often shows only at fsync or close.
    const char* failed = nullptr;
    int err = 0;
    if (!writeAll(fd, data))
        failed = "cannot write ", err = errno;
    else if (!inScratchFolder(temp) && ::fsync(fd) != 0)
        failed = "cannot sync ", err = errno;
    if (::close(fd) != 0 && !failed) failed = "cannot close ", err = errno;
    if (failed) {
        error = failed + temp.string() + ": " + reason(err);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool processRuns(long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The pid in a name ending ".tmp-<pid>-<n>", or -1.
long pidOfTemporary(const std::string& name) {
    const size_t at = name.rfind(".tmp-");
    if (at == std::string::npos) return -1;
    const char* p = name.c_str() + at + 5;
    char* end = nullptr;
    const long pid = std::strtol(p, &end, 10);
    if (end == p || *end != '-' || end[1] == '\0') return -1;
    for (const char* q = end + 1; *q; ++q)
        if (*q < '0' || *q > '9') return -1;
    return pid;
}

}  // namespace

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

ReadStatus readRegularFile(const std::filesystem::path& path, const ReadOptions& options,
                           std::string& out, std::string& error) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just below.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (options.noFollow ? O_NOFOLLOW : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        // ENOTDIR: a file stands where a folder on the way should be, so nothing is there.
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
        error = errno == ELOOP && options.noFollow ? "is a symbolic link, not a regular file"
                                                   : "cannot open: " + reason(errno);
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = std::string("is ") + kindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return ReadStatus::Failed;
    }
    const auto tooLarge = [&] {
        error = "is larger than the " + std::to_string(options.maxBytes) + " bytes it may hold";
        ::close(fd);
        return ReadStatus::Failed;
    };
    if (static_cast<unsigned long long>(st.st_size) > options.maxBytes) return tooLarge();
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "read error: " + reason(errno);
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (data.size() + static_cast<size_t>(n) > options.maxBytes) return tooLarge();
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    out = std::move(data);
    return ReadStatus::Ok;
}

ScratchFolder::ScratchFolder(std::filesystem::path dir) : dir_(normalised(dir)) {
    std::lock_guard lock(gScratchMutex);
    gScratch.push_back(dir_);
}

ScratchFolder::~ScratchFolder() {
    std::lock_guard lock(gScratchMutex);
    // One of possibly several equal entries: another owner of the same folder keeps its own.
    for (auto it = gScratch.begin(); it != gScratch.end(); ++it)
        if (*it == dir_) {
            gScratch.erase(it);
            break;
        }
}

bool inScratchFolder(const std::filesystem::path& file) {
    std::lock_guard lock(gScratchMutex);
    if (gScratch.empty()) return false;
    const std::filesystem::path p = normalised(file);
    for (const auto& dir : gScratch) {
        // Component by component: "/tmp/run-a" does not cover "/tmp/run-ab/x".
        auto d = dir.begin(), q = p.begin();
        while (d != dir.end() && q != p.end() && *d == *q) ++d, ++q;
        // A trailing separator leaves an empty last component.
        if (d != dir.end() && d->empty()) ++d;
        if (d == dir.end() && q != p.end()) return true;
    }
    return false;
}

std::filesystem::path temporaryNameFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    return target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool replaceFile(const std::filesystem::path& target, const std::string& data, std::string& error,
                 const std::filesystem::path& temp) {
    if (!targetIsReplaceable(target, error)) return false;
    const std::filesystem::path tmp = temp.empty() ? temporaryNameFor(target) : temp;
    if (!writeTemporary(tmp, data, error)) return false;
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        error = "cannot rename " + tmp.string() + " to " + target.string() + ": " + reason(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolderOf(target);
    return true;
}

bool createNewFile(const std::filesystem::path& target, const std::string& data, std::string& error,
                   bool& exists) {
    exists = false;
    const std::filesystem::path tmp = temporaryNameFor(target);
    if (!writeTemporary(tmp, data, error)) return false;
    // The rename publishes the whole file under the new name, or fails when the name is taken.
    // A file system without that kind of rename gets a hard link, which fails the same way.
    int rc = ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        rc = ::link(tmp.c_str(), target.c_str());
        if (rc == 0) ::unlink(tmp.c_str());
    }
    if (rc != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        if (err == EEXIST) {
            exists = true;
            error = target.string() + " already exists";
        } else {
            error = "cannot create " + target.string() + ": " + reason(err);
        }
        return false;
    }
    syncFolderOf(target);
    return true;
}

int removeStaleTemporaries(const std::filesystem::path& dir) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const long pid = pidOfTemporary(name);
        if (pid < 0 || processRuns(pid)) continue;
        const std::filesystem::path p = dir / name;
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) continue;
        if (::unlink(p.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

}  // namespace eng
